#!/usr/bin/env python3
"""The frame and headless figures that matter, in one table against their goals.

Runs bench/flight_frame_bench.sh (in flight over Classic 3 with its terrain, forests and sky,
1280 x 720 offscreen under Mesa's software renderer) with one raster thread and with one per core,
a cold start of Classic 3 to its first frame, and bench/autopilot_bench.sh (Classic 1 flown
headless by the autopilot), then prints each figure
beside its goal. The goals were set side by side with the desktop flight game gl-117 on the same
kind of machine; bench/peer_frame_bench.sh measures both programs in one sitting.

usage: bench/goals.py [TILTWING]
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release", "tiltwing")


def run(script, *args, threads=None):
    env = dict(os.environ)
    if threads:
        env["LP_NUM_THREADS"] = str(threads)
    result = subprocess.run(["sh", os.path.join(HERE, script), GAME, *args], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit(f"{script} failed:\n{result.stdout}")
    return result.stdout


def number(pattern, text):
    found = re.search(pattern, text)
    if not found:
        sys.exit(f"no figure matching {pattern!r} in:\n{text}")
    return float(found.group(1))


def frame_figures(text):
    return {
        "fps": number(r"frames as played.*\(([0-9.]+) per second\)", text),
        "cpu": number(r"cpu ms per frame: median ([0-9.]+)", text),
        "p99": number(r"wall ms per frame: median [0-9.]+, p99 ([0-9.]+)", text),
        "peak": number(r"peak memory \(maximum resident set\): ([0-9.]+) MB", text),
    }


def first_frame_seconds(runs=5):
    """Process age when the first frame of Classic 3 is drawn, from a cold start; the median."""
    ages = []
    for _ in range(runs):
        result = subprocess.run(
            [GAME, "--headless", "--prefs", ":memory:", "--scene", "Level", "--set", "Mode=2",
             "--set", "levelno=3", "--bench-frames", "1"],
            env=dict(os.environ, LP_NUM_THREADS="1"), stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True)
        ages.append(number(r"process age ([0-9.]+) ms", result.stdout) / 1000)
    return sorted(ages)[len(ages) // 2]


def main():
    one = frame_figures(run("flight_frame_bench.sh", "600"))
    cores = os.cpu_count() or 1
    every = frame_figures(run("flight_frame_bench.sh", "600", threads=cores))
    headless = run("autopilot_bench.sh", "1", "9")
    game_s = number(r"game time\s+([0-9.]+) s", headless)
    flight_ms = number(r"flight\s+([0-9.]+) ms", headless)
    whole_ms = number(r"whole process\s+([0-9.]+) ms", headless)

    rows = [
        # figure, measured, goal, unit, True when higher is better
        ("frames per second, 1 raster thread", one["fps"], 137, "", True),
        ("cpu per frame, 1 raster thread", one["cpu"], 1000 / 137, "ms", False),
        ("p99 frame time, 1 raster thread", one["p99"], 8, "ms", False),
        (f"frames per second, {cores} raster threads", every["fps"], None, "", True),
        (f"cpu per frame, {cores} raster threads", every["cpu"], None, "ms", False),
        (f"p99 frame time, {cores} raster threads", every["p99"], None, "ms", False),
        ("first frame of Classic 3 (process age)", first_frame_seconds(), 0.15, "s", False),
        ("peak memory while flying, 1 raster thread", one["peak"], 120, "MB", False),
        ("headless Classic 1, whole process", whole_ms, game_s / 3000 * 1000, "ms", False),
        ("  as a multiple of real time", game_s / (whole_ms / 1000), 3000, "x", True),
        ("headless Classic 1, the flight", flight_ms, game_s / 6000 * 1000, "ms", False),
        ("  as a multiple of real time", game_s / (flight_ms / 1000), 6000, "x", True),
    ]
    print("\nFigures against their goals (1280 x 720, Mesa's software renderer):")
    print(f"  {'figure':42} {'measured':>10} {'goal':>12}")
    for name, value, goal, unit, higher in rows:
        if goal is None:
            print(f"  {name:42} {value:10.2f} {'':>12}  {unit}")
            continue
        met = value >= goal if higher else value <= goal
        bound = ">=" if higher else "<="
        print(f"  {name:42} {value:10.2f} {bound:>3} {goal:8.2f}  {unit:2} "
              f"{'met' if met else 'NOT met'}")
    print("  The frame goals are twice gl-117's frame rate over its hills as it was measured when they"
          " were set\n  (68.5 fps: what it makes here at its own default quality)."
          " bench/peer_frame_bench.sh measures both games\n  in one sitting, gl-117 at its best picture"
          " unless GL117_QUALITY=2 GL117_VIEW=50 ask for its defaults.")


if __name__ == "__main__":
    main()
