#!/bin/sh
# A real mouse press and release on a button of the game's window, in a virtual X server: the
# game's play script then checks that both the press and the release binding ran.
# usage: click_in_xvfb.sh TILTWING ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  start_game "$1" --prefs :memory: --assets "$2" \
    --script "$2/click_in_window.play"
  # The button is in the middle of the 1280 x 720 window.
  click 640 360 Canvas/Dialog/Push
  wait_exit
' "$(dirname "$0")/game_window.sh" "$game" "$assets"
