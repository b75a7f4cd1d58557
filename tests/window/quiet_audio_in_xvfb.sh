#!/bin/sh
# A window run on a machine without a sound card says so in one line of the game's own; the
# sound libraries' own error lines do not reach the output.
# usage: quiet_audio_in_xvfb.sh TILTWING
set -u
out=$(env -u SDL_AUDIODRIVER xvfb-run -a -s "-screen 0 1280x800x24" \
  env LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$1" --prefs :memory: --scene MainMenu --frames 3 2>&1)
status=$?
echo "$out"
if [ $status -ne 0 ]; then echo "exit status $status"; exit 1; fi
if echo "$out" | grep -q "^ALSA lib"; then echo "the sound library's own errors were printed"; exit 1; fi
exit 0
