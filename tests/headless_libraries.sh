#!/bin/sh
# A headless run of a level loads neither SDL nor SDL2_mixer nor the window module: the
# executable is linked with none of them, and nothing on the headless path asks for them.
# usage: headless_libraries.sh TILTWING
set -u
out=$(LD_DEBUG=files "$1" --headless --prefs :memory: --scene Level --set Mode=2 --set levelno=1 \
  --frames 30 2>&1)
status=$?
if [ $status -ne 0 ]; then echo "$out" | grep -v "^ *[0-9]*:"; echo "exit status $status"; exit 1; fi
# What the loader initialised (a look with RTLD_NOLOAD, whether SDL is there, loads nothing).
loaded=$(echo "$out" | grep "calling init:" | grep -o "[^ /]*\(SDL\|tiltwing_window\)[^ ]*" | sort -u)
if [ -n "$loaded" ]; then echo "a headless run loaded: $loaded"; exit 1; fi
echo "no SDL, SDL2_mixer or window module loaded"
exit 0
