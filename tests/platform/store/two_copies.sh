#!/bin/sh
# Two copies of the game on one progress store: while the first flies a level, the second is
# refused with status 2 and nothing it was asked to write reaches the store.
game=$1
dir=$(mktemp -d)
trap 'kill -KILL "$first" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir" || exit 1

"$game" --headless --prefs progress.db --scene Level --set Mode=2 --set levelno=1 --autopilot \
  >first.log 2>&1 &
first=$!
# Until the first copy holds the store; then it is held still so it cannot finish early.
tries=0
while flock -n progress.db.lock true; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ]; then
    echo "the first copy never took the store"
    exit 1
  fi
  sleep 0.05
done
kill -STOP "$first"

"$game" --headless --prefs progress.db --set cash=1 --set levelno=9 --frames 1 >second.log 2>&1
second=$?
kill -CONT "$first"
wait "$first"
firstStatus=$?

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
if [ "$firstStatus" -ne 0 ]; then
  echo "first copy: exit status $firstStatus"
  cat first.log
  fail=1
fi
printf 'print prefs\n' >print.play
"$game" --headless --prefs progress.db --script print.play >after.log 2>&1
if ! grep -q "^levelno = 2$" after.log || grep -q "^cash = 1$" after.log; then
  echo "the store does not hold the first copy's progress:"
  cat after.log
  fail=1
fi
exit $fail
