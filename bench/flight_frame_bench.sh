#!/bin/sh
# Whole-process frame benchmark in flight: Classic level 3 with its terrain, forests and sky,
# drawn offscreen at 1280 x 720 by Mesa's software renderer with one raster thread, after the
# autopilot has flown 20 s of it (bench/level_flight.play); the benchmark frames follow the flight
# on. Prints the same figures as frame_bench.sh. LP_NUM_THREADS set in the environment gives Mesa
# that many raster threads instead.
# usage: bench/flight_frame_bench.sh [TILTWING] [FRAMES]
here=$(dirname "$0")
game=${1:-$here/../build/release/tiltwing}
frames=${2:-600}
LP_NUM_THREADS=${LP_NUM_THREADS:-1} exec "$game" --headless --prefs :memory: --scene Level --set Mode=2 \
  --set levelno=3 --script "$here/level_flight.play" --bench-frames "$frames"
