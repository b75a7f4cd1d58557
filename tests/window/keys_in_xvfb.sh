#!/bin/sh
# Real key presses in the game's window, in a virtual X server: Tab, Shift+Tab and an arrow move
# the focus over a dialog's buttons and Return presses and releases the focused one; the game's
# play script then checks which bindings ran.
# usage: keys_in_xvfb.sh TILTWING ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  start_game "$1" --prefs :memory: --assets "$2" --scene Keys \
    --script "$2/keys_in_window.play"
  # With no window manager the keys go where the pointer is.
  xdotool mousemove --window "$window" 640 100
  xdotool windowfocus --sync "$window"
  # The game queues the moves: each acts on the widgets as the one before left them.
  xdotool key Tab Tab shift+Tab Right
  press_key Return Canvas/Dialog/Second
  wait_exit
' "$(dirname "$0")/game_window.sh" "$game" "$assets"
