#!/bin/sh
# Recorded flights fly again the same: for a Classic level, a Challenge level, a lesson and a
# Shuttle shift, each flown once (by the autopilot, the novice or a script, at one frame rate) and
# kept in a progress store, the flight is exported as a replay script and flown again headless at
# the frame rate it was flown at and at two others. Each replay checks (`expect replay`) that the
# vehicle's pose is the same to the last bit every 250 physics steps, and the outcome and the
# cash are the recorded ones; the table of what each replay came to is printed.
# usage: determinism_table.sh TILTWING
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/fly.play" <<'PLAY'
frames 1
autopilot on
wait active Canvas/LevelCompleteDialog true 400
PLAY
status=0
# NAME LEVEL FLOWN_AT REPLAYED_AT... -- how it is flown
row() {
  name=$1 level=$2 flown=$3 again=$4
  shift 5
  store="$dir/$name.db"
  if ! "$game" --headless --prefs "$store" "$@" >"$dir/$name.out" 2>&1; then
    cat "$dir/$name.out"
    echo "$name: the flight to record did not go as it should"
    status=1
    return
  fi
  "$game" --headless --prefs "$store" --export-replay "$level" last "$dir/$name.play" >/dev/null ||
    { echo "$name: no flight to export"; status=1; return; }
  for fps in $flown $again; do
    if out=$("$game" --headless --prefs :memory: --fps "$fps" --script "$dir/$name.play" 2>&1); then
      echo "$name, flown at $flown fps, replayed at $fps fps: $(echo "$out" | grep '^replay:')"
    else
      echo "$out"
      echo "$name, flown at $flown fps, replayed at $fps fps: FAILED"
      status=1
    fi
  done
}
row classic1 classic1 50 "60 30" -- --scene Level --set Mode=2 --set levelno=1 --autopilot
row challenge1 challenge1 60 "50 30" -- --scene ChallengeLevel --set Mode=3 --set levelno=1 \
  --fps 60 --script "$dir/fly.play"
row lesson3 lesson3 50 "60 144" -- --scene Level --set Mode=1 --set levelno=3 --autopilot novice
row shuttle shuttle 50 "60 30" -- --scene Shuttle --autopilot
exit $status
