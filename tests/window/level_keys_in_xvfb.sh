#!/bin/sh
# Real keys in a level's window, in a virtual X server: keys mashed while the level loads do not
# answer its objective, one Return answers each set-up dialog, and a 0.3 s tap of R opens the
# throttle a little and leaves it there. The game's play script checks the dialogs; this checks
# the throttle it prints. Each key waits for the script's line asking for it.
# usage: level_keys_in_xvfb.sh TILTWING WINDOW_ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  out=$(mktemp)
  GAME_OUTPUT=$out
  start_game "$1" --prefs :memory: --scene Level --set Mode=1 --set levelno=1 \
    --script "$2/level_keys_in_window.play"
  trap "rm -f \"\$log\" \"\$out\"" EXIT
  # waits for the script to print $1, to the deadline or the game ending
  wait_for() {
    follow "$out" | grep -q -- "$1" && return 0
    echo "the script never asked to $1"; cat "$out"; kill $pid 2>/dev/null; exit 1
  }
  # With no window manager the keys go where the pointer is.
  xdotool mousemove --window "$window" 640 100
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  until grep -q "stop mashing" "$out" || ! kill -0 $pid 2>/dev/null; do
    xdotool key Return space Down
  done
  xdotool key Escape
  for step in "answer the objective" "answer the steering choice" "answer the calibration"; do
    wait_for "$step"
    xdotool key Return
  done
  wait_for "tap the throttle"
  # The tap itself lasts 0.3 s: its length is what the throttle is checked against below.
  xdotool keydown r
  sleep 0.3
  xdotool keyup r
  xdotool key Escape
  wait $pid
  status=$?
  cat "$out"
  [ $status -eq 0 ] || exit $status
  # About 5 % for 0.3 s. The tap may take longer on a busy machine, never all the way; and a
  # machine too busy for the frame rate runs fewer seconds of game time in it, never none.
  awk "/throttle/ { for (i = 1; i < NF; i++) if (\$i == \"throttle\") t = \$(i + 1) }
       END { if (t > 0 && t < 0.3) exit 0; print \"throttle after the tap: \" t; exit 1 }" "$out"
' "$(dirname "$0")/game_window.sh" "$game" "$assets"
