#!/bin/sh
# One dialog at a time in a real window, clicked with the mouse: lesson 1's set-up dialogs, then
# its level-complete dialog with the rating prompt waiting behind it. Each click waits for the
# play script to print the title of the dialog it is meant for, and for the game to take it; the
# script checks what showed.
# usage: dialogs_in_xvfb.sh TILTWING WINDOW_ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  out=$(mktemp)
  GAME_OUTPUT=$out
  start_game "$1" --prefs :memory: --set Mode=1 --set levelno=1 --set rateuscount=1 \
    --scene Level --script "$2/dialogs_in_window.play"
  trap "rm -f \"\$log\" \"\$out\"" EXIT
  # Positions in the 1280 x 720 window: the dialogs sit at its centre. Each press is held until
  # the game has pressed the dialog'"'"'s button (click, game_window.sh).
  shown "Objective"; click 640 495 Canvas/ObjectiveDialog/
  shown "Steering"; click 510 495 Canvas/ControlDialog/
  shown "Calibrate"; click 640 495 Canvas/CalibrationDialog/
  # Where the waiting prompt'"'"'s "Not now" lies, inside the level-complete panel: nothing happens.
  # Then "Next level", second of the panel'"'"'s four buttons.
  shown "Level complete"; click 800 480; click 552 530 Canvas/LevelCompleteDialog/
  shown "Enjoying the flights?"; click 750 495 Canvas/RateUsDialog/
  wait $pid
  status=$?
  cat "$out"
  exit $status
' "$(dirname "$0")/game_window.sh" "$game" "$assets"
