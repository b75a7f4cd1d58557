#!/bin/sh
# Side-by-side frame benchmark against gl-117 (the desktop flight game in Debian), both measured
# the same way from outside: each runs in a real 1280 x 720 window in a private Xvfb, under Mesa's
# llvmpipe, pinned alike, with the shim bench/swap_timer.c preloaded to time every buffer swap.
# After a settle time in flight, a stretch of flight (20 s) gives the frame rate, the process CPU
# (user + sys) per frame and the 99th percentile frame time; the first frame is timed from exec to
# the first swap and the peak memory is the process's VmHWM at the end of the stretch. A run counts
# only when the screenshots before and after its stretch both show sky above and green ground
# below; gl-117 gets up to four tries a run for that (its flight differs from one start to the
# next).
#
# Each run measures, in turn:
#   tiltwing-classic3-1   Classic 3 as the autopilot's demo (--autopilot --uncapped), 1 raster thread
#   gl117-best-1          gl-117 at its best picture (quality 5, view 100), 1 raster thread
#   gl117-default-1       gl-117 at its own defaults (quality 2, view 50), 1 raster thread
#   tiltwing-shuttle-1    the airport shuttle driven by the autopilot, 1 raster thread
#   tiltwing-classic3-4   Classic 3 with 4 raster threads
#   gl117-best-4          gl-117 at its best picture with 4 raster threads
# one raster thread pinned to two CPUs (PROGRAM_CPUS, 10-11), four to five (WIDE_CPUS, 7-11).
# Tiltwing is measured from 20 s after its first frame, gl-117 from 10 s after its mission starts:
# it gets a fresh home whose conf asks for the quality (dithering, antialiasing, special effects
# and dynamic lighting on, 1280 x 720 in a window, keyboard controls so the pointer does not steer)
# and is steered with xdotool from its intro through Training > Tutorial: piloting > Start
# mission: it then flies straight and level, heading north over tree-covered hills under clouds,
# the tutorial's hints on screen. Mesa's shader cache is off for all of these (cold starts).
# Then Tiltwing's first frame of Classic 3 is timed RUNS times with no shader cache and RUNS times
# with a warm one, and bench/autopilot_bench.sh flies Classic 1 headless. Neither program has a
# sound device here: Tiltwing mixes into SDL's dummy driver, gl-117 plays nothing.
#
# Prints each run, then the medians with their spread (min-max), then the figures against their
# goals (bench/goals.py --side-by-side). gl-117 is installed with apt-get if missing (as root or
# with sudo); if it cannot be, only Tiltwing is measured. The screenshots (read back by the shim:
# NAME-RUN.TRY-1.png before the stretch, -2.png after it), swap times and output are left in the
# work folder printed first. Uses CPUs 7-14 only: the programs 7-11, Xvfb 12, this script and
# xdotool 13-14 (PROGRAM_CPUS, WIDE_CPUS, XVFB_CPU and SCRIPT_CPUS in the environment choose
# others). Needs an idle machine for figures worth comparing.
# usage: bench/peer_frame_bench.sh [TILTWING] [RUNS]
#   SETTLE=s, GL117_SETTLE=s, STRETCH=s in the environment change the times (20, 10, 20).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/tiltwing}
runs=${2:-3}
settle=${SETTLE:-20}
gl117_settle=${GL117_SETTLE:-10}
stretch=${STRETCH:-20}
gl117=/usr/games/gl-117
program_cpus=${PROGRAM_CPUS:-10,11}
wide_cpus=${WIDE_CPUS:-7-11}
xvfb_cpu=${XVFB_CPU:-12}
taskset -cp "${SCRIPT_CPUS:-13,14}" $$ >/dev/null
work=$(mktemp -d /tmp/peer_frame_bench.XXXXXX)
echo "work folder (logs, swap times, screenshots): $work"

# --- gl-117, from Debian if it is missing ---
if [ ! -x "$gl117" ]; then
  echo "gl-117 is missing: installing it from Debian"
  sudo=
  [ "$(id -u)" = 0 ] || sudo="sudo -n"
  { $sudo apt-get install -y gl-117 || { $sudo apt-get update && $sudo apt-get install -y gl-117; }; } \
    >"$work/apt.log" 2>&1 || true
fi
if [ ! -x "$gl117" ]; then
  echo "gl-117 could not be installed (see $work/apt.log): measuring Tiltwing alone"
  gl117=
fi

cc -shared -fPIC -O2 -o "$work/swap_timer.so" "$here/swap_timer.c" -ldl

# --- a private X server: Xvfb picks a free display and writes its number to fd 3 ---
taskset -c "$xvfb_cpu" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start (see $work/xvfb.log)"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

now_ns() { date +%s%N; }

# launch NAME THREADS CPUS COMMAND...: starts the program pinned to CPUS with THREADS raster
# threads and the shim, in a fresh home; waits for its first swap (up to 60 s). Sets pid, t0 (exec
# time, ns) and at (the prefix of its files: swap times, output, screenshots), which names the run
# and the try. CACHE in the environment, when set, is Mesa's shader cache folder (else none).
launch() {
  name=$1 threads=$2 cpus=$3
  shift 3
  at=$work/$name-$run.$try
  mkdir -p "$at.home"
  case $name in
  gl117-best-*) write_gl117_conf "$at.home" 5 100 ;;
  gl117-default-*) write_gl117_conf "$at.home" 2 50 ;;
  esac
  cache_off=true
  [ -z "${CACHE:-}" ] || cache_off=false
  t0=$(now_ns)
  HOME=$at.home LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=$threads \
    MESA_SHADER_CACHE_DISABLE=$cache_off MESA_SHADER_CACHE_DIR=${CACHE:-$at.home/cache} \
    SWAP_TIMER_LOG=$at.swaps SWAP_TIMER_SHOT=$at-%d.png \
    LD_PRELOAD=$work/swap_timer.so taskset -c "$cpus" "$@" >"$at.out" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    [ -s "$at.swaps" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  return 1
}

# first_frame NAME: exec to first swap of Tiltwing's Classic 3, in ms, appended to the results as
# "NAME ms"; the program is ended at once.
first_frame() {
  launch "$1" 1 "$program_cpus" "$game" --prefs :memory: --scene Level --set Mode=2 --set levelno=3 \
    --autopilot --uncapped || { echo "  $1: no frame (see $at.out)"; return 0; }
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  ms=$(awk -v t0="$t0" 'NR == 1 { printf "%.0f", ($1 - t0) / 1e6 }' "$at.swaps")
  echo "  $1: first frame $ms ms"
  echo "$1 $ms" >>"$work/first"
}

# shoot N: the program's next frame as $at-N.png
shoot() {
  kill -USR1 "$pid"
  for _ in $(seq 50); do
    [ -s "$at-$1.png" ] && break
    sleep 0.1
  done
  sleep 0.5 # the PNG is written in one go, but give it time to close
}

# measure: screenshots before and after the stretch, the peak memory at its end; ends the program.
# When both pictures are of a flight, appends "NAME fps cpu_ms p99_ms first_ms peak_mb" to the
# results; otherwise the run is rejected (status 1).
measure() {
  shoot 1
  start=$(now_ns)
  sleep "$stretch"
  end=$(now_ns)
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "  $name ended before the stretch did (see $at.out)"
    wait "$pid" 2>/dev/null || true
    pid=
    return 1
  fi
  peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  shoot 2
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  # frame times within the stretch, sorted, for the 99th percentile
  p99=$(awk -v s="$start" -v e="$end" '$1 >= s && $1 <= e { if (n++) print ($1 - t) / 1e6; t = $1 }' \
    "$at.swaps" | sort -n | awk '{ d[NR] = $1 } END { i = int(NR * 0.99 + 0.999); print NR ? d[i] : 0 }')
  figures=$(awk -v s="$start" -v e="$end" -v t0="$t0" -v name="$name" -v peak="$peak_kb" -v p99="$p99" '
    NR == 1 { first = ($1 - t0) / 1e6 }
    $1 >= s && $1 <= e { if (!n++) { t1 = $1; c1 = $2 } t2 = $1; c2 = $2 }
    END {
      if (n < 2) { print name ": no frames in the stretch" > "/dev/stderr"; exit 1 }
      printf "%s %.2f %.2f %.2f %.0f %.1f\n", name, (n - 1) / ((t2 - t1) / 1e9),
        (c2 - c1) / 1000 / (n - 1), p99, first, peak / 1024 }' "$at.swaps")
  echo "$figures" | awk '{ printf "  %-9s %6.2f fps  %6.2f ms CPU/frame  p99 %6.2f ms  first frame %5.0f ms  peak %6.1f MB\n", $1, $2, $3, $4, $5, $6 }'
  flying=1
  case $name in
  tiltwing-shuttle-*) ;; # on the airfield's roads: grey below, not a flight
  *)
    check_in_flight "$at-1.png" || flying=
    check_in_flight "$at-2.png" || flying=
    ;;
  esac
  if [ -z "$flying" ]; then
    echo "  rejected: not in flight over the ground all through the stretch"
    return 1
  fi
  echo "$figures" >>"$work/results"
}

# check_in_flight PNG: sky above (blue over red in the top eighth) and green ground below (green
# over red and blue in the bottom quarter); status 1 when the picture is not of a flight.
check_in_flight() {
  [ -s "$1" ] || { echo "  no screenshot $1"; return 1; }
  command -v python3 >/dev/null || { echo "  screenshot (not checked): $1"; return 0; }
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack(">II", data[16:24])
at, idat = 8, b""
while at < len(data):
    n, kind = struct.unpack(">I4s", data[at : at + 8])
    if kind == b"IDAT":
        idat += data[at + 8 : at + 8 + n]
    at += 12 + n
raw = zlib.decompress(idat)
def mean(y0, y1):
    sums, count = [0, 0, 0], 0
    for y in range(y0, y1, 4):
        row = raw[y * (width * 3 + 1) + 1 : (y + 1) * (width * 3 + 1)]
        for x in range(0, width * 3, 12):
            for c in range(3):
                sums[c] += row[x + c]
            count += 1
    return [s / count for s in sums]
top, bottom = mean(0, height // 8), mean(height * 3 // 4, height)
flying = top[2] > top[0] + 20 and bottom[1] > bottom[0] and bottom[1] > bottom[2]
print("  screenshot %s: %s" % (sys.argv[1], "sky above, green ground below" if flying
      else "NOT sky over green ground"))
sys.exit(0 if flying else 1)
PY
}

# write_gl117_conf HOME QUALITY VIEW: 1280 x 720 in a window, every effect on, keyboard controls.
write_gl117_conf() {
  mkdir -p "$1/.gl-117"
  cat >"$1/.gl-117/conf" <<EOF
 width = 1280
 height = 720
 bpp = 32
 fullscreen = 0
 quality = $2
 view = $3
 dithering = 1
 antialiasing = 1
 specialeffects = 1
 dynamiclighting = 1
 sound = 100
 music = 100
 controls = 0
 difficulty = 1
 brightness = 0
 physics = 0
EOF
}

x() { xdotool "$@" >/dev/null; }

# From the first frame to flight: its intro waits for a key, the main menu opens on the pilots,
# Training lists the missions, the piloting tutorial opens its briefing with Start mission.
fly_gl117() {
  sleep 4
  x mousemove 640 360 key Return # past the intro
  sleep 3
  x mousemove 200 133 click 1 # Training
  sleep 2
  x mousemove 760 152 click 1 # Tutorial: piloting
  sleep 3
  x mousemove 865 525 click 1 # Start mission
  x mousemove 640 360
}

# tiltwing NAME THREADS CPUS ARGS...: one measured run of Tiltwing
tiltwing() {
  name=$1 threads=$2 cpus=$3
  shift 3
  try=1
  if launch "$name" "$threads" "$cpus" "$game" --prefs :memory: "$@" --autopilot --uncapped; then
    sleep "$settle"
    measure || true
  else
    echo "  $name did not draw a frame (see $at.out)"
  fi
}

# gl117 NAME THREADS CPUS: one measured run of gl-117, up to four tries. Its flight is not the
# same twice: now and then it climbs into empty sky or its state breaks down (a black screen),
# and now and then it cannot open the display.
gl117() {
  [ -n "$gl117" ] || return 0
  for try in 1 2 3 4; do
    if ! launch "$1" "$2" "$3" "$gl117" -d3; then
      echo "  $1 did not draw a frame (see $at.out)"
      continue
    fi
    fly_gl117
    sleep "$gl117_settle"
    ! measure || break
  done
}

for run in $(seq "$runs"); do
  echo "run $run of $runs"
  tiltwing tiltwing-classic3-1 1 "$program_cpus" --scene Level --set Mode=2 --set levelno=3
  gl117 gl117-best-1 1 "$program_cpus"
  gl117 gl117-default-1 1 "$program_cpus"
  tiltwing tiltwing-shuttle-1 1 "$program_cpus" --scene Shuttle
  tiltwing tiltwing-classic3-4 4 "$wide_cpus" --scene Level --set Mode=2 --set levelno=3
  gl117 gl117-best-4 4 "$wide_cpus"
done

echo "first frames of Classic 3, in a window, 1 raster thread:"
try=1
for run in $(seq "$runs"); do first_frame first-cold; done
CACHE=$work/shader-cache
export CACHE
run=0
first_frame first-primer # fills the cache
for run in $(seq "$runs"); do first_frame first-warm; done
unset CACHE

echo "headless Classic 1 by the autopilot:"
taskset -c "$program_cpus" sh "$here/autopilot_bench.sh" "$game" 1 9 | tee "$work/headless"

[ -s "$work/results" ] || { echo "nothing measured"; exit 1; }
# median and spread of one figure: column COLUMN of NAME's rows
stat() {
  awk -v name="$1" -v col="$2" '$1 == name { print $col }' "$work/results" | sort -n |
    awk '{ v[NR] = $1 } END { if (!NR) { print "- - -"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      print m, v[1], v[NR] }'
}
echo
echo "medians (min-max) of the runs in flight, ${stretch} s of flight each, 1280 x 720, llvmpipe:"
printf "  %-22s %-24s %-24s %-24s %s\n" "" "frames per second" "CPU ms per frame" "p99 frame ms" "peak MB"
for name in tiltwing-classic3-1 tiltwing-classic3-4 tiltwing-shuttle-1 gl117-best-1 gl117-best-4 \
  gl117-default-1; do
  n=$(awk -v name="$name" '$1 == name { n++ } END { print n + 0 }' "$work/results")
  echo "$name $n $(stat "$name" 2) $(stat "$name" 3) $(stat "$name" 4) $(stat "$name" 6)" |
    awk '{ printf "  %-18s (%s) %8s (%s-%s)  %8s (%s-%s)  %8s (%s-%s)  %8s\n",
      $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12 }'
done
python3 "$here/goals.py" --side-by-side "$work"
