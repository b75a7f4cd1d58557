#!/bin/sh
# Whole-process frame benchmark: a level-sized scene (runway, 50 rings, 200 buildings, an
# aircraft, the HUD) drawn offscreen at 1280 x 720 by Mesa's software renderer with one raster
# thread. Prints the median and 99th percentile time per frame (process CPU and wall clock, the
# frame's rendering finished), the frame rate as played (frames not waited for one by one, so
# the game's thread and the raster thread overlap), when the first frame was drawn, and the peak
# memory (maximum resident set).
# usage: bench/frame_bench.sh [TILTWING] [FRAMES]
here=$(dirname "$0")
game=${1:-$here/../build/release/tiltwing}
frames=${2:-1000}
LP_NUM_THREADS=1 exec "$game" --headless --prefs :memory: --assets "$here/assets" --frames 0 \
  --bench-frames "$frames"
