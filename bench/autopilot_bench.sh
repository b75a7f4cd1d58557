#!/bin/sh
# Whole-process benchmark: a Classic level flown headless by the autopilot, from its objective
# dialog to the level-complete dialog. Prints the game time covered against the wall time of the
# flight (the frames alone) and of the whole process (start-up, scene load and exit too), each as
# a multiple of real time, and the process's peak memory (maximum resident set).
# usage: bench/autopilot_bench.sh [TILTWING] [LEVEL] [RUNS]
here=$(dirname "$0")
game=${1:-$here/../build/release/tiltwing}
level=${2:-1}
runs=${3:-5}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
best_flight=""
best_wall=""
for i in $(seq "$runs"); do
  /usr/bin/time -f "wall %e peak %M" "$game" --headless --prefs :memory: --scene Level \
    --set Mode=2 --set "levelno=$level" --autopilot >"$out" 2>&1 || { cat "$out"; exit 1; }
  line=$(grep "autopilot completed" "$out")
  game_s=$(echo "$line" | sed 's/.* in \([0-9.]*\) s of game time.*/\1/')
  flight_ms=$(echo "$line" | sed 's/.*frames, \([0-9.]*\) ms of wall time.*/\1/')
  wall_s=$(grep "^wall" "$out" | awk '{print $2}')
  peak_kb=$(grep "^wall" "$out" | awk '{print $4}')
  best_flight=$(echo "$flight_ms $best_flight" | awk '{print ($2 == "" || $1 < $2) ? $1 : $2}')
  best_wall=$(echo "$wall_s $best_wall" | awk '{print ($2 == "" || $1 < $2) ? $1 : $2}')
done
echo "Classic level $level flown by the autopilot, best of $runs runs:"
echo "$game_s $best_flight $best_wall $peak_kb" | awk '{
  printf "  game time      %8.2f s\n", $1
  printf "  flight         %8.2f ms wall  = %6.0f x real time\n", $2, $1 / ($2 / 1000)
  printf "  whole process  %8.2f ms wall  = %6.0f x real time\n", $3 * 1000, $1 / $3
  printf "  peak memory    %8.1f MB (maximum resident set)\n", $4 / 1024 }'
