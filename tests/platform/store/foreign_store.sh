#!/bin/sh
# A --prefs file that is another program's SQLite database: refused with status 2, left as it was.
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
python3 -c "import sqlite3; c = sqlite3.connect('other.db'); c.execute('CREATE TABLE scores(name, points)'); c.commit()" || exit 1
cp other.db before.db

"$game" --headless --prefs other.db --set cash=1 --frames 1 >game.log 2>&1
status=$?
fail=0
if [ "$status" -ne 2 ]; then
  echo "exit status $status, expected 2"
  fail=1
fi
if ! grep -q "tiltwing: other.db is a database of another program" game.log; then
  echo "the game did not say why:"
  cat game.log
  fail=1
fi
if ! cmp -s other.db before.db || [ -e other.db-wal ] || [ -e other.db.lock ]; then
  echo "the other program's database was changed"
  fail=1
fi
exit $fail
