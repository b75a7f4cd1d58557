#!/bin/sh
# A real mouse press and release on a button of the game's window, in a virtual X server: the
# game's play script then checks that both the press and the release binding ran.
# usage: click_in_xvfb.sh TILTWING ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$0" --prefs :memory: --assets "$1" \
    --script "$1/click_in_window.play" &
  pid=$!
  window=$(timeout 60 xdotool search --sync --name "^Tiltwing$" | head -n 1)
  if [ -z "$window" ]; then echo "no game window appeared"; kill $pid; exit 1; fi
  sleep 2
  # The button is in the middle of the 1280 x 720 window.
  xdotool mousemove --window "$window" 640 360
  sleep 0.3
  xdotool mousedown 1
  sleep 0.5
  xdotool mouseup 1
  wait $pid
' "$game" "$assets"
