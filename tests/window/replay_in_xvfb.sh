#!/bin/sh
# A flight in a real window, its crash's instant replay and "Watch replay", clicked with the
# mouse; then the flight kept in the progress store, exported as a replay script and flown again
# headless: a window's frames come as they come, and the replay still comes out the same.
# usage: replay_in_xvfb.sh TILTWING SCRIPT
set -u
game=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  out=$(mktemp)
  GAME_OUTPUT=$out
  start_game "$1" --prefs "$3/store.db" --scene Level --set Mode=2 --set levelno=1 --script "$2"
  trap "rm -f \"\$log\" \"\$out\"" EXIT
  # The failed dialog sits at the window'"'"'s centre, Watch replay in the middle of its buttons;
  # the replay panel lies along the bottom, Back near its left end. Each press is held until the
  # game has pressed a button of the panel it is meant for (click, game_window.sh).
  shown "Level failed"; click 640 495 Canvas/LevelFailDialog/
  shown "Replay"; click 310 626 Canvas/Replay/Panel/
  wait $pid
  status=$?
  cat "$out"
  exit $status
' "$(dirname "$0")/game_window.sh" "$game" "$script" "$dir" || exit 1
"$game" --headless --prefs "$dir/store.db" --export-replay classic1 last "$dir/flight.play" || exit 1
exec "$game" --headless --prefs :memory: --fps 50 --script "$dir/flight.play"
