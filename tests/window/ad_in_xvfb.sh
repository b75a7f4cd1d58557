#!/bin/sh
# A full-screen ad in a real window: a real click on a button that lies under the interstitial
# does nothing; the interstitial's own close button closes it and the game goes on. The shipped
# ad test screen shows it; its play script checks what happened.
# usage: ad_in_xvfb.sh TILTWING WINDOW_ASSETS_DIR
set -u
game=$1
assets=$2
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  . "$0"
  start_game "$1" --prefs :memory: --set GDPRPolicy=1 --scene AdsTest --ads pacing=0 \
    --script "$2/ad_in_window.play"
  wait_log "ads: admob interstitial on screen"
  # "Previous scene", bottom left of the panel, under the interstitial.
  click 175 540
  # The close button, top right, up two seconds after the ad.
  wait_log "ads: admob interstitial close button shown"
  click 1166 56
  wait_exit
' "$(dirname "$0")/game_window.sh" "$game" "$assets"
