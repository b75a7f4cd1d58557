#!/bin/sh
# Stores the game must refuse from the command line, with status 2 and the reason, changing
# nothing in them. Usage: refused_stores.sh GAME two-copies|foreign
#   two-copies: a second copy of the game on a store the first one is running on; the first copy
#               then dies by SIGKILL, and its lock must not outlive it.
#   foreign:    a --prefs file that is another program's SQLite database.
game=$1
dir=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -KILL "$first" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail=0

# Runs the game on `store` and expects it to refuse with `message`.
expect_refused() {
  store=$1
  message=$2
  "$game" --headless --prefs "$store" --set cash=1 --frames 1 >refused.log 2>&1
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "exit status $status, expected 2"
    fail=1
  fi
  if ! grep -q "tiltwing: $message" refused.log; then
    echo "the game did not say \"$message\":"
    cat refused.log
    fail=1
  fi
}

two_copies() {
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
  expect_refused progress.db "the game is already running on the progress store progress.db"
  kill -KILL "$first"
  wait "$first" 2>/dev/null
  first=
  printf 'expect pref cash 4242\n' >check.play
  if ! "$game" --headless --prefs progress.db --script check.play >after.log 2>&1; then
    echo "after the first copy was killed, the store does not open with its progress:"
    cat after.log
    fail=1
  fi
}

foreign() {
  python3 -c "import sqlite3; c = sqlite3.connect('other.db'); c.execute('CREATE TABLE scores(name, points)'); c.commit()" || exit 1
  cp other.db before.db
  expect_refused other.db "other.db is a database of another program"
  if ! cmp -s other.db before.db || [ -e other.db-wal ] || [ -e other.db.lock ]; then
    echo "the other program's database was changed"
    fail=1
  fi
}

case $2 in
  two-copies) two_copies ;;
  foreign) foreign ;;
  *) echo "usage: refused_stores.sh GAME two-copies|foreign"; exit 2 ;;
esac
exit $fail
