#!/bin/sh
# Two copies of the game on one progress store: while the first runs, the second is refused with
# status 2 and nothing it was asked to write reaches the store. The first copy then dies by
# SIGKILL, and its lock must not outlive it.
game=$1
dir=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -KILL "$first" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir" || exit 1

# Runs until it is killed: its only progress is what --set writes at the start.
"$game" --headless --prefs progress.db --set cash=4242 --frames 100000000 >first.log 2>&1 &
first=$!
# Until the first copy's value is in the store (it holds the store's lock before it writes).
saved="import sqlite3, sys
db = sqlite3.connect('file:progress.db?mode=ro', uri=True)
sys.exit(db.execute(\"SELECT value FROM prefs WHERE key = 'cash'\").fetchone() != (4242,))"
tries=0
until python3 -c "$saved" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 1200 ] || ! kill -0 "$first" 2>/dev/null; then
    echo "the first copy never saved its progress:"
    cat first.log
    exit 1
  fi
  sleep 0.05
done

"$game" --headless --prefs progress.db --set cash=1 --frames 1 >second.log 2>&1
second=$?
kill -KILL "$first"
wait "$first" 2>/dev/null
first=

fail=0
if [ "$second" -ne 2 ]; then
  echo "second copy: exit status $second, expected 2"
  fail=1
fi
if ! grep -q "tiltwing: the game is already running on the progress store progress.db" second.log; then
  echo "second copy did not say why:"
  cat second.log
  fail=1
fi
printf 'expect pref cash 4242\n' >check.play
if ! "$game" --headless --prefs progress.db --script check.play >after.log 2>&1; then
  echo "after the first copy was killed, the store does not open with its progress:"
  cat after.log
  fail=1
fi
exit $fail
