#!/bin/sh
# The executable without its window module beside it: a headless run plays as ever (it never
# loads the module); a window run stops with status 2 and names the module it cannot load.
# usage: no_module.sh TILTWING
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$1" "$dir/tiltwing"
"$dir/tiltwing" --headless --prefs :memory: --scene Level --frames 3 || { echo "headless failed"; exit 1; }
out=$(env LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$dir/tiltwing" --prefs :memory: --frames 1 2>&1)
status=$?
echo "$out"
if [ $status -ne 2 ]; then echo "exit status $status, not 2"; exit 1; fi
echo "$out" | grep -q "cannot load the window module $dir/tiltwing_window.so" || exit 1
exit 0
