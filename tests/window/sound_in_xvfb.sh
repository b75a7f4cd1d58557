#!/bin/sh
# A window run loads the window module (with SDL) and SDL2_mixer when its window and audio device
# open (the executable is linked with neither, so headless runs never load them) and plays sound:
# the click of a button pressed by a play script reaches SDL's disk driver, which writes the mixed
# output to a file.
# usage: sound_in_xvfb.sh TILTWING SCRIPT
set -u
game=$1
script=$2
if readelf -d "$game" | grep -q "NEEDED.*SDL2"; then
  echo "the game is linked with SDL2 or SDL2_mixer: headless runs would load them"; exit 1
fi
file=$(mktemp)
trap 'rm -f "$file"' EXIT
out=$(env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$file" xvfb-run -a -s "-screen 0 1280x800x24" \
  env LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$game" --prefs :memory: --script "$script" 2>&1)
status=$?
echo "$out"
if [ $status -ne 0 ]; then echo "exit status $status"; exit 1; fi
if echo "$out" | grep -q "audio:"; then echo "the audio device did not open as asked"; exit 1; fi
# Anything but zero bytes: the click was mixed in.
if [ "$(tr -d '\000' <"$file" | wc -c)" -eq 0 ]; then echo "the disk driver wrote only silence"; exit 1; fi
exit 0
