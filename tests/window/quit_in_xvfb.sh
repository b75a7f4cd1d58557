#!/bin/sh
# Leaving the game the way a player does: the main menu's exit button, then yes in the dialog.
# Free play (no script) must end by itself with status 0.
# usage: quit_in_xvfb.sh TILTWING
set -u
game=$1
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  start_game "$1" --prefs :memory: --scene MainMenu
  # The exit button sits bottom right of the 1280 x 720 window, yes left of the dialog centre.
  for at in "1090 660" "500 460"; do
    xdotool mousemove --window "$window" $at
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
  done
  for i in $(seq 1 50); do
    if ! kill -0 $pid 2>/dev/null; then wait $pid; exit $?; fi
    sleep 0.2
  done
  echo "the game did not quit"; kill $pid; exit 1
' "$(dirname "$0")/game_window.sh" "$game"
