#!/bin/sh
# The README's test command on a machine under load: busy loops keep every core working while the
# whole suite (or the part of it asked for) runs several times in a row; it stops at the first run
# that fails. Not run by CI. A quiet machine is best for it: the loads it makes are its own.
#
#   tools/stress_tests.sh [--runs R] [--loops N] [--jobs J] [CTEST_ARGS...]
#
#   --runs R    runs of the suite in a row (default 5)
#   --loops N   busy loops, loop i pinned to core i modulo the cores when taskset is there
#               (default: one per core)
#   --jobs J    tests at a time, as `make test` runs them (default: the number of cores)
#   CTEST_ARGS  passed to ctest, e.g. -R 'window\.|SqlitePrefs' for a short check of the script
#
# It builds the asan preset first (as `make test` does), then prints each run's result and time.
set -u
cd "$(dirname "$0")/.." || exit 2
cores=$(nproc)
runs=5
loops=$cores
jobs=$cores
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --loops) loops=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done

cmake --preset asan >/dev/null && cmake --build --preset asan -j "$jobs" >/dev/null || {
  echo "stress: the build failed"; exit 2; }

pids=""
stop_loops() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  pids=""
}
trap stop_loops EXIT
trap 'stop_loops; exit 130' INT TERM
i=0
while [ $i -lt "$loops" ]; do
  if command -v taskset >/dev/null; then
    taskset -c $((i % cores)) sh -c 'while :; do :; done' &
  else
    sh -c 'while :; do :; done' &
  fi
  pids="$pids $!"
  i=$((i + 1))
done
echo "stress: $loops busy loops on $cores cores; $runs runs of ctest -j $jobs $*"

run=1
while [ $run -le "$runs" ]; do
  start=$(date +%s)
  out=$(mktemp)
  ctest --preset asan -j "$jobs" --output-on-failure "$@" >"$out" 2>&1
  status=$?
  load=$(cut -d ' ' -f 1 /proc/loadavg)
  echo "stress: run $run of $runs: $(grep -E 'tests passed|No tests were found' "$out" | tail -n 1)" \
    "in $(( $(date +%s) - start )) s, load average $load"
  if [ $status -ne 0 ]; then
    grep -A 100 "The following tests FAILED" "$out"
    # Each failed test's own output, which --output-on-failure kept.
    grep -E -A 40 '\*\*\*(Failed|Timeout|Exception)' "$out" | head -n 200
    echo "stress: run $run failed; its whole output is in $out"
    exit 1
  fi
  rm -f "$out"
  run=$((run + 1))
done
echo "stress: all $runs runs passed"
