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
  click 1090 660 Canvas/Bar/ExitButton
  # Yes quits on its press: the game is gone before it could see the release.
  xdotool mousemove --window "$window" 500 460
  xdotool mousedown 1
  wait_log "ui: pressed Canvas/ExitDialog/Panel/Yes"
  xdotool mouseup 1 2>/dev/null
  wait_exit
' "$(dirname "$0")/game_window.sh" "$game"
