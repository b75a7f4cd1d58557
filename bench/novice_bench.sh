#!/bin/sh
# How a beginner fares: the autopilot's novice (a keyboard player who steers by the HUD's goal
# marker, reacts 0.3 s late and misjudges angles by about 20 %) flies each Training lesson and
# Classic levels 1 to 3, RUNS times each with its own seeds, with up to TRIES tries a run. Prints,
# per level, how many runs completed within three tries and at all, and the retries they took.
# With --unaided the HUD's marker and the approach lights are taken out of a copy of the game
# data first: the novice then goes only by a goal it can see on screen, as before they existed.
# usage: bench/novice_bench.sh [TILTWING] [--unaided] [RUNS] [TRIES]
here=$(dirname "$0")
game=${1:-$here/../build/release/tiltwing}
assets=$here/../assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${2:-}" = "--unaided" ]; then
  shift
  cp -r "$assets" "$work/assets"
  assets=$work/assets
  python3 - "$assets" <<'PY'
import json, sys
root = sys.argv[1] + "/templates/"
canvas = json.load(open(root + "level_canvas.json"))
canvas["children"] = [c for c in canvas["children"] if c.get("template") != "level_guide"]
json.dump(canvas, open(root + "level_canvas.json", "w"))
for name in ("finish", "runway_park"):
    area = json.load(open(root + name + ".json"))
    area["children"] = [c for c in area.get("children", []) if c.get("name") != "ApproachLights"]
    json.dump(area, open(root + name + ".json", "w"))
PY
fi
runs=${2:-10}
tries=${3:-5}
jobs=${JOBS:-4}
export game assets tries

for level in 1.1 1.2 1.3 1.4 1.5 1.6 2.1 2.2 2.3; do
  for run in $(seq "$runs"); do echo "$level $run"; done
done | xargs -P "$jobs" -n 2 sh -c '
  mode=${0%.*} level=${0#*.} run=$1
  for try in $(seq "$tries"); do
    if "$game" --headless --prefs :memory: --assets "$assets" --scene Level --set "Mode=$mode" \
      --set "levelno=$level" --set Mode1unlocklevelno=6 --autopilot novice \
      --seed $((run * 100 + try)) >/dev/null 2>&1; then
      echo "$0 $run $try"; exit 0
    fi
  done
  echo "$0 $run 0"' >"$work/results"
echo "novice, $runs runs a level, up to $tries tries a run$( [ "$assets" = "$here/../assets" ] || echo ', unaided')"
echo "level        within 3 tries   completed   retries (of the completed runs)"
sort -n "$work/results" | awk -v runs="$runs" '
  { key = $1; t = $3; seen[key] = 1
    if (t > 0) { done[key]++; retries[key] += t - 1; if (t <= 3) within[key]++ } }
  END {
    n = split("1.1 1.2 1.3 1.4 1.5 1.6 2.1 2.2 2.3", order, " ")
    for (i = 1; i <= n; i++) { k = order[i]
      name = (substr(k, 1, 1) == "1" ? "Lesson " : "Classic ") substr(k, 3)
      printf "%-12s %5d / %-8d %5d / %-4d %d\n", name, within[k], runs, done[k], runs, retries[k] }
  }'
