#!/bin/sh
# A link in a real window on a desktop with no opener: the game looks for xdg-open on its PATH
# (here an empty folder, so nothing can start whatever the machine has) and tells the player on
# screen; its play script checks the notice.
# usage: no_browser_in_xvfb.sh TILTWING SCRIPT
set -u
game=$1
script=$2
empty=$(mktemp -d)
trap 'rmdir "$empty"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" env PATH="$empty" LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" \
  "$game" --prefs :memory: --set GDPRPolicy=1 --script "$script"
