#!/bin/sh
# How a beginner fares: the autopilot's novice (a keyboard player who steers by the HUD's goal
# marker, reacts 0.3 s late and misjudges angles by about 20 %) flies each Training lesson and
# Classic level, RUNS times each with its own seeds, with up to TRIES tries a run. Prints, per
# level, how many runs completed within three tries and at all, and the retries they took; then,
# per level, why the failed tries failed, as the autopilot tells it (what it hit, the goal it was
# on when the level failed or 15 minutes of game time ran out, the rings it flew past).
# With --unaided the HUD's marker and the approach lights are taken out of a copy of the game
# data first: the novice then goes only by a goal it can see on screen, as before they existed.
# --levels picks some of them: MODE.LEVEL words, a range of levels as MODE.FIRST-LAST
# (1 Training, 2 Classic), e.g. --levels "1.2 2.1-5". JOBS runs that many tries side by side
# (default 4; the machine is shared). --log DIR keeps every try's own line there; --assets DIR
# flies another copy of the game data.
# usage: bench/novice_bench.sh [TILTWING] [--unaided] [--levels LIST] [--log DIR] [--assets DIR]
#                              [RUNS] [TRIES]
here=$(dirname "$0")
game=$here/../build/release/tiltwing
assets=$here/../assets
levels="1.1-6 2.1-15"
unaided=
keep=
runs=
tries=
while [ $# -gt 0 ]; do
  case $1 in
    --unaided) unaided=1 ;;
    --levels) levels=$2; shift ;;
    --log) keep=$2; shift ;;
    --assets) assets=$2; shift ;;
    *[!0-9]*) game=$1 ;;
    *) if [ -z "$runs" ]; then runs=$1; else tries=$1; fi ;;
  esac
  shift
done
runs=${runs:-10}
tries=${tries:-5}
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$unaided" ]; then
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
# The words as single levels, in order: "2.1-3" is 2.1 2.2 2.3.
order=$(for word in $levels; do
  mode=${word%%.*} span=${word#*.}
  first=${span%-*} last=${span#*-}
  seq "$first" "$last" | sed "s/^/$mode./"
done)
mkdir -p "$work/tries"
export game assets tries work

for level in $order; do
  for run in $(seq "$runs"); do echo "$level $run"; done
done | xargs -P "$jobs" -n 2 sh -c '
  mode=${0%.*} level=${0#*.} run=$1
  for try in $(seq "$tries"); do
    seed=$((run * 100 + try))
    if "$game" --headless --prefs :memory: --assets "$assets" --scene Level --set "Mode=$mode" \
      --set "levelno=$level" --set Mode1unlocklevelno=6 --autopilot novice --seed $seed \
      >"$work/tries/$0.$seed" 2>/dev/null; then
      echo "$0 $run $try"; exit 0
    fi
  done
  echo "$0 $run 0"' >"$work/results"
[ -n "$keep" ] && mkdir -p "$keep" && cp "$work/tries/"* "$keep/"
echo "novice, $runs runs a level, up to $tries tries a run$( [ -n "$unaided" ] && echo ', unaided')"
echo "level        within 3 tries   completed   retries (of the completed runs)"
sort -n "$work/results" | awk -v runs="$runs" -v order="$order" '
  { key = $1; t = $3
    if (t > 0) { done[key]++; retries[key] += t - 1; if (t <= 3) within[key]++ } }
  END {
    n = split(order, list, "\n")
    for (i = 1; i <= n; i++) { k = list[i]
      name = (substr(k, 1, 1) == "1" ? "Lesson " : "Classic ") substr(k, 3)
      w += within[k]; c += done[k]
      printf "%-12s %5d / %-8d %5d / %-4d %d\n", name, within[k], runs, done[k], runs, retries[k] }
    printf "%-12s %5d / %-8d %5d / %-4d\n", "all", w, n * runs, c, n * runs }'
# Why the tries failed: the thing hit, or the goal the try ended on; then the rings flown past.
echo
echo "failed tries by level: what ended them; rings flown past without passing (all tries)"
for level in $order; do
  for f in "$work/tries/$level".*; do [ -e "$f" ] && cat "$f"; done | awk -v level="$level" '
    function goal(s) { return match(s, /on the way to [A-Za-z0-9]+/) ? substr(s, RSTART + 14, RLENGTH - 14) : "?" }
    # Keys by count, most first.
    function ranked(counts, sep,   out, k, best, n) {
      out = ""
      for (;;) { best = ""; for (k in counts) if (best == "" || counts[k] > counts[best]) best = k
        if (best == "") return out
        out = out (out == "" ? "" : sep) counts[best] " x " best; delete counts[best] } }
    /completed the level/ { s = $0 }
    /autopilot (failed|ran out|saw no)/ {
      failed++
      s = $0; sub(/^[^:]*: [^:]*: ?/, "", s)
      if (s ~ /^hit /) why = "hit " substr(s, 5, index(s, " at ") - 5) " before " goal(s)
      else if ($0 ~ /ran out of time/) why = "time up before " goal(s)
      else if ($0 ~ /saw no result/) why = "15 min, still before " goal(s) (s ~ /standing still/ ? ", standing" : "")
      else why = "failed before " goal(s)
      reasons[why]++
    }
    { s = $0
      while (match(s, /(Ring|Pole)[0-9]+ x[0-9]+/)) {
        item = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
        split(item, q, " x"); miss[q[1]] += q[2] } }
    END {
      name = (substr(level, 1, 1) == "1" ? "Lesson " : "Classic ") substr(level, 3)
      printf "%-11s %d failed%s\n", name, failed, failed ? ": " ranked(reasons, "; ") : ""
      if (length(miss)) printf "%-11s flown past: %s\n", "", ranked(miss, ", ") }'
done
