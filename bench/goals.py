#!/usr/bin/env python3
"""The frame and headless figures that matter, in one table against their goals.

With no option (make bench): runs bench/flight_frame_bench.sh (in flight over Classic 3 with its
mountains, woods, lakes and clouds, 1280 x 720 offscreen under Mesa's software renderer) with one
raster thread and with four, cold and warm starts of Classic 3 to its first frame and
bench/autopilot_bench.sh (Classic 1 flown headless by the autopilot), and prints each figure
beside its goal. Offscreen figures stand in for the window's: the goals themselves are for a
window, side by side with gl-117.

With --side-by-side WORK: prints the same goals against what bench/peer_frame_bench.sh measured
in a window beside gl-117, from its work folder (it runs this itself when it is done).

usage: bench/goals.py [TILTWING]
       bench/goals.py --side-by-side WORK
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "..", "build", "release", "tiltwing")

# figure, goal, unit, True when higher is better
GOALS = {
    "best1": ("Tiltwing / gl-117 best picture, 1 raster thread", 2.0, "x", True),
    "best4": ("Tiltwing / gl-117 best picture, 4 raster threads", 2.0, "x", True),
    "default1": ("Tiltwing / gl-117 defaults, 1 raster thread", 1.5, "x", True),
    "fps1": ("frames per second, 1 raster thread", 55, "", True),
    "fps4": ("frames per second, 4 raster threads", 100, "", True),
    "steady1": ("p99 / median frame, 1 raster thread", 1.3, "x", False),
    "steady4": ("p99 / median frame, 4 raster threads", 1.3, "x", False),
    "shuttle": ("Shuttle / Classic 3 frame rate, 1 thread", 1.0, "x", True),
    "peak": ("peak memory in flight", 115, "MB", False),
    "warm": ("first frame, warm shader cache", 0.15, "s", False),
    "cold": ("first frame, no shader cache", 0.5, "s", False),
    # 3000 times real time: 34 ms for Classic 1 as it was when the goal was set (102 s)
    "headless": ("headless Classic 1, whole process", 34, "ms", False),
}


def headless_goal(text):
    """The whole-process goal for the Classic 1 the run flew: 3000 times its game time."""
    name, _, unit, higher = GOALS["headless"]
    GOALS["headless"] = (name, number(r"game time\s+([0-9.]+) s", text) / 3000 * 1000, unit, higher)


def number(pattern, text):
    found = re.search(pattern, text)
    if not found:
        sys.exit(f"no figure matching {pattern!r} in:\n{text}")
    return float(found.group(1))


def show(title, figures, notes=()):
    """figures: key -> measured value (None: not measured), in GOALS' order."""
    print(f"\n{title}")
    print(f"  {'figure':48} {'measured':>10} {'goal':>10}")
    for key, (name, goal, unit, higher) in GOALS.items():
        if key not in figures:
            continue
        value = figures[key]
        bound = ">=" if higher else "<="
        if value is None:
            print(f"  {name:48} {'-':>10} {bound:>3} {goal:6.2f} {unit:2} not measured")
            continue
        met = value >= goal if higher else value <= goal
        print(f"  {name:48} {value:10.2f} {bound:>3} {goal:6.2f} {unit:2} "
              f"{'met' if met else 'NOT met'}")
    for extra in notes:
        print(f"  {extra}")


def headless_ms(text):
    return number(r"whole process\s+([0-9.]+) ms", text)


# ---- in a window, beside gl-117 (bench/peer_frame_bench.sh's work folder) ---------------------

def side_by_side(work):
    rows = {}
    with open(os.path.join(work, "results")) as f:
        for line in f:
            name, *values = line.split()
            rows.setdefault(name, []).append([float(v) for v in values])

    def median(name, column):  # columns: fps, cpu ms, p99 ms, first ms, peak MB
        values = [r[column] for r in rows.get(name, [])]
        return statistics.median(values) if values else None

    def ratio(a, b):
        return a / b if a is not None and b else None

    def steadiness(name):
        fps, p99 = median(name, 0), median(name, 2)
        return p99 / (1000 / fps) if fps and p99 else None

    firsts = {}
    path = os.path.join(work, "first")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                name, ms = line.split()
                firsts.setdefault(name, []).append(float(ms) / 1000)
    headless = None
    path = os.path.join(work, "headless")
    if os.path.exists(path):
        with open(path) as f:
            text = f.read()
        headless = headless_ms(text)
        headless_goal(text)
    level1, level4 = median("tiltwing-classic3-1", 0), median("tiltwing-classic3-4", 0)
    figures = {
        "best1": ratio(level1, median("gl117-best-1", 0)),
        "best4": ratio(level4, median("gl117-best-4", 0)),
        "default1": ratio(level1, median("gl117-default-1", 0)),
        "fps1": level1,
        "fps4": level4,
        "steady1": steadiness("tiltwing-classic3-1"),
        "steady4": steadiness("tiltwing-classic3-4"),
        "shuttle": ratio(median("tiltwing-shuttle-1", 0), level1),
        "peak": median("tiltwing-classic3-1", 4),
        "warm": statistics.median(firsts["first-warm"]) if "first-warm" in firsts else None,
        "cold": statistics.median(firsts["first-cold"]) if "first-cold" in firsts else None,
        "headless": headless,
    }
    show("Side by side with gl-117 in a window (1280 x 720, llvmpipe), medians:", figures,
         ["peak memory: Tiltwing's 1-thread runs in flight, no shader cache;"
          " first frames: exec to first swap"])


# ---- offscreen (make bench) ---------------------------------------------------------------------

def run(script, *args, threads=1):
    env = dict(os.environ, LP_NUM_THREADS=str(threads))
    result = subprocess.run(["sh", os.path.join(HERE, script), GAME, *args], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit(f"{script} failed:\n{result.stdout}")
    return result.stdout


def frame_figures(text):
    return {
        "fps": number(r"frames as played.*\(([0-9.]+) per second\)", text),
        "wall": number(r"wall ms per frame: median ([0-9.]+)", text),
        "p99": number(r"wall ms per frame: median [0-9.]+, p99 ([0-9.]+)", text),
        "peak": number(r"peak memory \(maximum resident set\): ([0-9.]+) MB", text),
    }


def first_frame_seconds(cache, runs=5):
    """Process age when the first frame of Classic 3 is drawn: the median of a few starts, with
    no shader cache, or with a warm one in `cache` (filled by a first start that is not counted)."""
    env = dict(os.environ, LP_NUM_THREADS="1")
    if cache:
        env.update(MESA_SHADER_CACHE_DISABLE="false", MESA_SHADER_CACHE_DIR=cache)
    else:
        env.update(MESA_SHADER_CACHE_DISABLE="true")
    ages = []
    for i in range(runs + (1 if cache else 0)):
        result = subprocess.run(
            [GAME, "--headless", "--prefs", ":memory:", "--scene", "Level", "--set", "Mode=2",
             "--set", "levelno=3", "--bench-frames", "1"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if cache and i == 0:
            continue
        ages.append(number(r"process age ([0-9.]+) ms", result.stdout) / 1000)
    return statistics.median(ages)


def offscreen():
    one = frame_figures(run("flight_frame_bench.sh", "600"))
    four = frame_figures(run("flight_frame_bench.sh", "600", threads=4))
    with tempfile.TemporaryDirectory() as cache:
        warm = first_frame_seconds(cache)
    cold = first_frame_seconds(None)
    headless = run("autopilot_bench.sh", "1", "9")
    flight_ms = number(r"flight\s+([0-9.]+) ms", headless)
    headless_goal(headless)
    figures = {
        "fps1": one["fps"],
        "fps4": four["fps"],
        "steady1": one["p99"] / one["wall"],
        "steady4": four["p99"] / four["wall"],
        "peak": one["peak"],
        "warm": warm,
        "cold": cold,
        "headless": headless_ms(headless),
    }
    show("Figures against their goals (1280 x 720 offscreen, Mesa's software renderer):", figures,
         [f"headless Classic 1, the flight alone: {flight_ms:.2f} ms",
          "The goals are for a window beside gl-117: bench/peer_frame_bench.sh measures both games"
          " in one sitting\n  and prints the whole table (on an idle machine)."])


def main():
    global GAME
    if len(sys.argv) > 2 and sys.argv[1] == "--side-by-side":
        side_by_side(sys.argv[2])
        return
    if len(sys.argv) > 1:
        GAME = sys.argv[1]
    offscreen()


if __name__ == "__main__":
    main()
