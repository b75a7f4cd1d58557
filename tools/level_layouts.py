#!/usr/bin/env python3
"""Writes the level layouts in assets/templates/levels/, checks that each Classic and Challenge
level is fair, and keeps the Challenge clock, docs/levels.md and the autopilot's play scripts in
step with them.

The Classic and Challenge levels are circuits: north off the main runway, round a course of rings
with their own heights and side steps, and onto a straight final into the parking area. The
check holds every level to what the autopilot and a player can both fly:

- the first ring some 700 or more ahead of the start and no higher than 35;
- rings 380 or more apart, each outside the turning circle (250) of a pilot passing the one
  before, seen within 70 degrees of straight on as it is flown through, no steeper than 1 in 5
  from the one before, between 18 and 130 high, over the field;
- buildings 55 clear of every leg (towers of a gate or a bridge 19), unless the leg passes 25 over
  them or, under a bridge's deck, 15 below;
- the last ring on the parking area's centre line, 800 or more before it, no higher than 45 and
  flown through within 30 degrees of the final; the area on a runway, with room to touch down
  before it and to stop on the runway;
- every course (lessons too), its turns and its final well inside the terrain's flat ground: the
  hills, mountains and woods rise only outside it (the scene's keepFlat corners with the terrain's
  margin round them), so none stands within 600 of where a pilot flies.

Each lesson has hints of its own, which speak only of what it has (no poles where there are none).

The Challenge allowance of each level is the autopilot's own time on it with a fifth on top,
rounded up to 5 s: a good player has 10 to 30 % of the clock to spare.

usage:
  tools/level_layouts.py            write the levels, the clock, docs/levels.md and the scripts
  tools/level_layouts.py --check    write nothing; fail if a level is unfair or a file is stale
  tools/level_layouts.py --time BIN fly every Classic and Challenge level with BIN --autopilot
                                    (the release build is quickest), keep the times in
                                    tools/level_times.json, then write everything as above
"""
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "templates", "levels") + "/"
TIMES = os.path.join(ROOT, "tools", "level_times.json")
DOC = os.path.join(ROOT, "docs", "levels.md")
CHALLENGE_SCENE = os.path.join(ROOT, "assets", "scenes", "challenge_level.json")
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
LEVEL_COUNT = 15

def ring(i, x, y, z, yaw=None, first=False, size=None):
    o = {"template": "checkpoint", "name": f"Ring{i}", "position": [x, y, z]}
    if yaw is not None: o["rotation"] = [0, yaw, 0]
    if size is not None: o["scale"] = [size, size, 1]
    if first: o["active"] = True
    return o

def pole(i, x, z, first=False):
    o = {"template": "pole", "name": f"Pole{i}", "position": [x, 15, z]}
    if first: o["active"] = True
    return o

def parking(z, south=False):
    o = {"template": "finish", "name": "Parking", "position": [0, 0, z]}
    if south: o["rotation"] = [0, 180, 0]
    return o

def ahead(i, z, south=False):
    o = {"template": "runway_ahead", "name": f"RunwayAhead{i}", "position": [0, 0, z]}
    if south: o["rotation"] = [0, 180, 0]
    return o

def building(name, x, z, w, h, d, y=None, yaw=None, color=None, role=None):
    o = {"template": "building", "name": name, "position": [x, 0 if y is None else y, z],
         "scale": [w, h, d]}
    if yaw is not None: o["rotation"] = [0, yaw, 0]
    if color is not None: o["set"] = {"Body": {"Mesh": {"color": color}}}
    if role is not None: o["_role"] = role  # for the check only; not written
    return o

def start(z=-50, yaw=0):
    return {"name": "PlanePosition", "position": [0, 0, z], "rotation": [0, yaw, 0]}

def level(name, checkpoints, *rest):
    return {"name": name, "active": False,
            "children": [{"name": "CheckPoints", "children": checkpoints}, start(), *rest]}

def written(o):
    """The object as it goes into the file: without the check's own notes."""
    if isinstance(o, dict): return {k: written(v) for k, v in o.items() if not k.startswith("_")}
    if isinstance(o, list): return [written(v) for v in o]
    return o

def dumps(obj):
    return json.dumps(obj, indent=2) + "\n"

# Every landing of the first levels is northbound on the main runway, stopping at z = 400.
N_FINAL = [ahead(1, -300), ahead(2, -120)]


levels = {}


# ---- Courses ----------------------------------------------------------------------------------

def direction(heading):
    h = math.radians(heading)
    return math.sin(h), math.cos(h)

def right_of(heading):
    h = math.radians(heading)
    return math.cos(h), -math.sin(h)

def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))

def wrap(degrees):
    return (degrees + 180) % 360 - 180

def circuit(W, ztop, zbot, hand=1, step=10.0):
    """Dense points of a circuit: north along x=0 from z=700, a half turn to x=hand*W, south, a
    half turn back to x=0 heading north at z=zbot."""
    pts = []
    z = 700.0
    while z < ztop: pts.append((0.0, z)); z += step
    R = W / 2.0
    n = int(math.pi * R / step)
    for i in range(n):
        a = math.pi - math.pi * i / n
        pts.append((hand * (R + R * math.cos(a)), ztop + R * math.sin(a)))
    z = ztop
    while z > zbot: pts.append((hand * W, z)); z -= step
    for i in range(n):
        a = -math.pi * i / n
        pts.append((hand * (R + R * math.cos(a)), zbot + R * math.sin(a)))
    z = zbot
    while z < zbot + 400: pts.append((0.0, z)); z += step
    return pts

def rounded(corners, radius=350.0, step=10.0):
    """Dense points of a course through `corners` (x, z[, radius]), each corner rounded into an
    arc of its radius; it ends at the last point, the centre of the area to stop in."""
    P = [(float(c[0]), float(c[1])) for c in corners]
    R = [float(c[2]) if len(c) > 2 else radius for c in corners]
    pts = [P[0]]

    def line_to(q):
        a = pts[-1]
        n = max(1, int(math.hypot(q[0] - a[0], q[1] - a[1]) // step))
        pts.extend((a[0] + (q[0] - a[0]) * k / n, a[1] + (q[1] - a[1]) * k / n) for k in range(1, n + 1))

    tangents = [0.0] * len(P)
    for i in range(1, len(P) - 1):
        a, q, b = P[i - 1], P[i], P[i + 1]
        turn = wrap(heading_of(b[0] - q[0], b[1] - q[1]) - heading_of(q[0] - a[0], q[1] - a[1]))
        tangents[i] = R[i] * math.tan(math.radians(abs(turn)) / 2)
    for i in range(len(P) - 1):
        side = math.hypot(P[i + 1][0] - P[i][0], P[i + 1][1] - P[i][1])
        if tangents[i] + tangents[i + 1] > side + 1e-6:
            raise ValueError(f"corners {P[i]} and {P[i + 1]} are too close for their radii")
    for i in range(1, len(P) - 1):
        a, q, b = P[i - 1], P[i], P[i + 1]
        hu = heading_of(q[0] - a[0], q[1] - a[1])
        turn = wrap(heading_of(b[0] - q[0], b[1] - q[1]) - hu)
        ux, uz = direction(hu)
        A = (q[0] - ux * tangents[i], q[1] - uz * tangents[i])
        line_to(A)
        sign = 1 if turn > 0 else -1
        rx, rz = right_of(hu)
        C = (A[0] + sign * R[i] * rx, A[1] + sign * R[i] * rz)
        n = max(2, int(R[i] * math.radians(abs(turn)) // step))
        for k in range(1, n + 1):
            kx, kz = right_of(hu + turn * k / n)
            pts.append((C[0] - sign * R[i] * kx, C[1] - sign * R[i] * kz))
    line_to(P[-1])
    return pts

START = (0.0, 0.0, -50.0)     # where every level starts, heading north
TURN_RADIUS = 250.0          # a turn at cruise speed with room to spare (the trainer's tightest is 125)

def pursue(x, z, heading, tx, tz, radius=TURN_RADIUS):
    """A pilot at (x, z) turning as tightly as `radius` allows until the nose points at (tx, tz):
    the heading it flies on from there, or None when the point lies inside that turning circle
    and can only be circled."""
    side = 1 if wrap(heading_of(tx - x, tz - z) - heading) > 0 else -1
    rx, rz = right_of(heading)
    if math.hypot(tx - (x + side * radius * rx), tz - (z + side * radius * rz)) < radius: return None
    arc = radius * math.radians(1.0)
    for _ in range(360):
        bearing = heading_of(tx - x, tz - z)
        if abs(wrap(bearing - heading)) <= 1.0: break
        fx, fz = direction(heading + side / 2)
        x, z, heading = x + arc * fx, z + arc * fz, heading + side
    return heading_of(tx - x, tz - z)

def flown(points):
    """The heading a pilot passes each point with, from the start on the runway; None past a
    point out of reach."""
    out, heading = [], 0.0
    for a, b in zip([START] + points, points):
        heading = pursue(a[0], a[2], heading, b[0], b[2]) if heading is not None else None
        out.append(heading)
    return out

def at(pts, s):
    """Point and unit right-normal at arc length s."""
    acc = 0.0
    for a, b in zip(pts, pts[1:]):
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        if acc + d >= s:
            t = (s - acc) / d
            x, z = a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
            fx, fz = (b[0] - a[0]) / d, (b[1] - a[1]) / d
            return (x, z), (fz, -fx), math.degrees(math.atan2(fx, fz))
        acc += d
    raise ValueError(s)

def length(pts):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))

def course(pts, marks, active_all=False, size=None):
    """marks: (arc length, lateral offset, height); rings face along the path."""
    out = []
    for i, (s, off, h) in enumerate(marks):
        (x, z), (nx, nz), heading = at(pts, s)
        x, z = x + off * nx, z + off * nz
        out.append(ring(i + 1, round(x, 1), h, round(z, 1), round(heading), first=(i == 0 or active_all),
                        size=size))
    return out

def gate(pts, s, off, name, h, gap=55):
    (x, z), (nx, nz), _ = at(pts, s)
    x, z = x + off * nx, z + off * nz
    return [building(name + "L", round(x - gap * nx, 1), round(z - gap * nz, 1), 20, h, 20, role="gate"),
            building(name + "R", round(x + gap * nx, 1), round(z + gap * nz, 1), 20, h, 20, role="gate")]

def beside(pts, s, side, name, w, h, d, dist=110):
    (x, z), (nx, nz), _ = at(pts, s)
    return building(name, round(x + side * dist * nx, 1), round(z + side * dist * nz, 1), w, h, d)

def spread(pts, n, first=0.0, last_margin=100.0):
    L = length(pts) - last_margin
    return [first + (L - first) * i / (n - 1) for i in range(n)]

# Classic 1: a wide right-hand circuit, gentle heights, and rings half as wide again as the
# others: a first level is passed on the first try.
p = circuit(800, 1600, -900)
s = spread(p, 8, 200)
levels['classic1.json'] = level("Level1",
    course(p, [(s[0], 0, 30), (s[1], 0, 45), (s[2], 0, 55), (s[3], 0, 50), (s[4], 0, 45),
               (s[5], 0, 40), (s[6], 0, 45), (s[7], 0, 40)], size=18) + [parking(400)], *N_FINAL)

# Classic 2: left-hand, an S-bend on the way out and towers to thread.
p = circuit(900, 2000, -1000, hand=-1)
s = spread(p, 10, 300)
m = [(s[0], 0, 35), (s[1], 50, 45), (s[2], -50, 60), (s[3], 0, 70), (s[4], 0, 65), (s[5], 40, 55),
     (s[6], -40, 45), (s[7], 0, 50), (s[8], 0, 45), (s[9], 0, 40)]
levels['classic2.json'] = level("Level2", course(p, m, size=15) + [parking(400)], *N_FINAL,
    *gate(p, s[0], 0, "Gate1", 40), *gate(p, s[3], 0, "Gate2", 110),
    beside(p, s[5], 1, "Block1", 50, 60, 50, 130), beside(p, s[6], -1, "Block2", 50, 50, 60, 130),
    beside(p, s[8], 1, "Mast", 12, 120, 12, 120))

# Classic 3: right-hand and long, a climb over the top and a low pass down the far side.
p = circuit(1000, 2400, -1100)
s = spread(p, 12, 300)
m = [(s[0], 0, 30), (s[1], 40, 55), (s[2], -40, 80), (s[3], 0, 95), (s[4], 0, 80), (s[5], 0, 50),
     (s[6], 50, 25), (s[7], -50, 25), (s[8], 0, 40), (s[9], 0, 55), (s[10], 0, 45), (s[11], 0, 40)]
levels['classic3.json'] = level("Level3", course(p, m) + [parking(400)], *N_FINAL,
    *gate(p, s[2], -40, "Gate1", 120), *gate(p, s[6], 50, "Gate2", 60), *gate(p, s[7], -50, "Gate3", 60),
    beside(p, s[4], -1, "TowerNorth", 40, 140, 40, 140), beside(p, s[5], 1, "Ridge1", 120, 70, 60, 150),
    beside(p, s[9], 1, "Silo", 30, 90, 30, 120), beside(p, s[10], -1, "Depot", 80, 40, 60, 140))

# Challenge 1: a short left-hand sprint.
p = circuit(700, 1400, -800, hand=-1)
s = spread(p, 6, 200)
levels['challenge1.json'] = level("Level1",
    course(p, [(x, 0, h) for x, h in zip(s, [30, 45, 55, 50, 45, 40])]) + [parking(400)], *N_FINAL)

# Challenge 2: a slalom out, then home round the right.
p = circuit(800, 2200, -900)
s = spread(p, 10, 200)
m = [(s[0], 0, 30), (s[1], -60, 40), (s[2], 60, 45), (s[3], -60, 50), (s[4], 0, 60), (s[5], 0, 55),
     (s[6], 50, 45), (s[7], -50, 40), (s[8], 0, 45), (s[9], 0, 40)]
levels['challenge2.json'] = level("Level2", course(p, m) + [parking(400)], *N_FINAL,
    beside(p, s[1], 1, "Slalom1", 20, 70, 20, 90), beside(p, s[2], -1, "Slalom2", 20, 70, 20, 90),
    beside(p, s[3], 1, "Slalom3", 20, 70, 20, 90))

# Challenge 3: the long left-hand tour with gates.
p = circuit(1100, 2300, -1100, hand=-1)
s = spread(p, 12, 300)
m = [(s[0], 0, 35), (s[1], 0, 60), (s[2], 40, 80), (s[3], -40, 70), (s[4], 0, 60), (s[5], 0, 50),
     (s[6], 40, 35), (s[7], -40, 30), (s[8], 0, 40), (s[9], 0, 50), (s[10], 0, 45), (s[11], 0, 40)]
levels['challenge3.json'] = level("Level3", course(p, m) + [parking(400)], *N_FINAL,
    *gate(p, s[1], 0, "Gate1", 100), *gate(p, s[4], 0, "Gate2", 100), *gate(p, s[8], 0, "Gate3", 80),
    beside(p, s[6], 1, "Spire1", 30, 120, 30, 130), beside(p, s[7], -1, "Spire2", 30, 120, 30, 130),
    beside(p, s[10], 1, "Hall", 80, 35, 50, 150))


# ---- The later levels: courses with corners, features along them ------------------------------

CONCRETE = [0.62, 0.62, 0.6]
BRICK = [0.66, 0.4, 0.32]
GLASS = [0.42, 0.56, 0.66]
MAST = [0.85, 0.3, 0.25]

# The evening light of the dusk levels: a low sun in the west, a warm sky.
DUSK = {"type": "SkyPalette", "camera": "Main Camera", "sun": "Sun",
        "skyColor": [0.93, 0.6, 0.42], "fogStart": 350, "fogEnd": 1800,
        "sunColor": [1.0, 0.68, 0.45], "sunIntensity": 0.75, "ambient": 0.4,
        "sunRotation": [12, 70, 0]}

def runway(name, x, z, yaw=0, length=1.0):
    """A runway of the level's own: it starts at (x, z) and runs `length` x 800 along `yaw`."""
    o = {"template": "runway", "name": name, "tag": "runway", "position": [x, 0.02, z]}
    if yaw: o["rotation"] = [0, yaw, 0]
    if length != 1.0: o["scale"] = [1, 1, length]
    return o

def area(x, z, yaw):
    o = {"template": "finish", "name": "Parking", "position": [round(x, 1), 0, round(z, 1)]}
    if round(yaw) % 360: o["rotation"] = [0, round(yaw) % 360, 0]
    return o

def approach_markers(x, z, yaw):
    """The two lights the final passes over, 700 and 520 before the area."""
    fx, fz = direction(yaw)
    out = []
    for i, back in enumerate((700, 520)):
        o = {"template": "runway_ahead", "name": f"RunwayAhead{i + 1}",
             "position": [round(x - back * fx, 1), 0, round(z - back * fz, 1)]}
        if round(yaw) % 360: o["rotation"] = [0, round(yaw) % 360, 0]
        out.append(o)
    return out

def place(pts, s, off=0.0, side=0.0, ahead_=0.0):
    """A point `off` right of the course at s, moved `side` further right and `ahead_` along."""
    (x, z), (nx, nz), heading = at(pts, s)
    fx, fz = direction(heading)
    return x + (off + side) * nx + ahead_ * fx, z + (off + side) * nz + ahead_ * fz, heading

def towers(pts, s, off, name, h, gap=55, color=MAST):
    """A ring between two towers."""
    out = []
    for side, suffix in ((-gap, "L"), (gap, "R")):
        x, z, heading = place(pts, s, off, side)
        out.append(building(name + suffix, round(x, 1), round(z, 1), 16, h, 16, yaw=round(heading),
                            color=color, role="gate"))
    return out

def bridge(pts, s, off, name, deck, gap=60):
    """A ring under a bridge: two piers and a deck from `deck` up, across the course."""
    x, z, heading = place(pts, s, off)
    out = []
    for side, suffix in ((-gap, "West"), (gap, "East")):
        px, pz, _ = place(pts, s, off, side)
        out.append(building(name + "Pier" + suffix, round(px, 1), round(pz, 1), 14, deck, 14,
                            yaw=round(heading), color=CONCRETE, role="bridge"))
    out.append(building(name + "Deck", round(x, 1), round(z, 1), 2 * gap + 14, 6, 18, y=deck,
                        yaw=round(heading), color=CONCRETE, role="bridge"))
    return out

def block(pts, s, side, name, w, h, d, dist=130, color=None):
    """A building beside the course, `dist` from it on the `side` (1 right, -1 left)."""
    x, z, heading = place(pts, s, 0, side * dist)
    return building(name, round(x, 1), round(z, 1), w, h, d, yaw=round(heading), color=color)

def ridge(pts, s, name, h, long=240, wide=90, color=BRICK):
    """A long block right under the course, to climb over."""
    x, z, heading = place(pts, s)
    return building(name, round(x, 1), round(z, 1), wide, h, long, yaw=round(heading), color=color)

def canyon(pts, s_from, s_to, name, h, gap=80, color=BRICK):
    """Two long walls either side of the straight from one ring to the next, to fly low between."""
    ax, az, _ = place(pts, s_from)
    bx, bz, _ = place(pts, s_to)
    heading = heading_of(bx - ax, bz - az)
    rx, rz = right_of(heading)
    long = math.hypot(bx - ax, bz - az) - 120
    out = []
    for side, suffix in ((-gap, "West"), (gap, "East")):
        x, z = (ax + bx) / 2 + side * rx, (az + bz) / 2 + side * rz
        out.append(building(name + suffix, round(x, 1), round(z, 1), 20, h, round(long), yaw=round(heading),
                            color=color, role="gate"))
    return out

def tour(name, corners, heights, offsets=(), radius=350, first=100, last=850, final=2,
         features=None, extra=(), palette=None):
    """A level round `corners` (the last one is the parking area, approached along the last side)
    with a ring for each height, spread evenly from `first` along the course to `last` before
    the area, the last `final` of them 500 apart on the final; `features(pts, s)` builds the
    scenery at the rings' places s."""
    pts = rounded(corners, radius)
    n = len(heights)
    L = length(pts)
    S = L - last - 500 * (final - 1)
    m = n - final + 1
    s = [first + (S - first) * i / (m - 1) for i in range(m)] + [S + 500 * k for k in range(1, final)]
    offs = list(offsets) + [0] * (n - len(offsets))
    rings = course(pts, list(zip(s, offs, heights)))
    (ax, az), (bx, bz) = pts[-2], pts[-1]
    yaw = heading_of(bx - ax, bz - az)
    for r, heading in zip(rings, flown([tuple(r["position"]) for r in rings])):
        if heading is not None: r["rotation"] = [0, round(heading) % 360, 0]
    rings[-1]["rotation"] = [0, round(yaw) % 360, 0]
    o = level(name, rings + [area(bx, bz, yaw)], *approach_markers(bx, bz, yaw),
              *(features(pts, s) if features else []), *extra)
    if palette: o["components"] = [palette]
    return o

# Where the main runway's parking area and the cross runway's lie.
MAIN = (0, 400)
CROSS_EAST = (300, 1000)   # eastbound on the cross runway
CROSS_WEST = (-260, 1000)  # westbound on it


# Classic 4: the switchback. A long right-hand circuit that climbs to 120 over the far corner and
# dips between rings all the way down the far side.
def c4(p, s):
    return [block(p, s[3], -1, "Mast1", 12, 150, 12, 140, MAST), block(p, s[6], 1, "Silo1", 30, 70, 30, 140),
            block(p, s[8], -1, "Silo2", 30, 60, 30, 140), block(p, s[10], 1, "Depot", 80, 35, 60, 150)]
levels['classic4.json'] = tour("Level4", [(0, 700), (0, 2500), (1200, 2500), (1200, -1350), (0, -1350), MAIN],
    [30, 50, 75, 100, 120, 95, 70, 45, 70, 95, 70, 55, 40],
    offsets=[0, 30, -30, 0, 0, 0, 40, -40, 0, 30, -30], features=c4)

# Classic 5: the avenue. Left-hand, and the far side is a street of office towers, each ring a gate
# between two of them. Its first completion opens Challenge.
def c5(p, s):
    out = []
    for i in (5, 6, 7, 8):
        out += towers(p, s[i], 0, f"Office{i}", 70 + 10 * (i % 2), color=GLASS)
    return out + [block(p, s[2], 1, "Hall", 80, 40, 60, 150), block(p, s[11], -1, "Warehouse", 70, 30, 90, 180)]
levels['classic5.json'] = tour("Level5", [(0, 700), (0, 2400), (-1000, 2400), (-1000, -1350), (0, -1350), MAIN],
    [30, 45, 60, 70, 60, 45, 40, 40, 45, 55, 60, 50, 40],
    offsets=[0, -30, 30, 0, 0, 0, 0, 0, 0, 40, -40], features=c5)

# Classic 6: the cross runway. Round a wide right-hand loop and land eastbound on the runway that
# crosses the main one.
def c6(p, s):
    return [*towers(p, s[4], 0, "Pylon", 80), block(p, s[7], 1, "Farm", 60, 25, 40, 140),
            block(p, s[9], -1, "Barn", 50, 30, 70, 140)]
levels['classic6.json'] = tour("Level6", [(0, 700), (0, 2200), (900, 2200), (900, -700), (-1700, -700, 300),
                                          (-1700, 1000, 300), CROSS_EAST],
    [30, 50, 65, 80, 70, 55, 45, 60, 70, 55, 45, 40, 40],
    offsets=[0, 30, -30, 0, 0, 0, 40, -40, 0, 0, 30], features=c6)

# Classic 7: the river bridges, at dusk. A right-hand circuit with two rings under road bridges.
def c7(p, s):
    return [*bridge(p, s[5], 0, "NorthBridge", 50), *bridge(p, s[9], 0, "SouthBridge", 46),
            *towers(p, s[2], 0, "Gate", 90), block(p, s[7], 1, "Mill", 60, 45, 50, 150)]
levels['classic7.json'] = tour("Level7", [(0, 700), (0, 2500), (1000, 2500), (1000, -1350), (0, -1350), MAIN],
    [30, 50, 70, 65, 45, 25, 45, 60, 45, 25, 45, 55, 45, 40],
    offsets=[0, 30, 0, -30, 0, 0, 0, 30, 0, 0, 0, -30], features=c7, palette=DUSK)

# Classic 8: the slalom. A long left-hand circuit whose two long sides weave from side to side
# between masts.
def c8(p, s):
    out = []
    for i, side in ((1, 1), (2, -1), (3, 1), (7, -1), (8, 1), (9, -1), (10, 1)):
        out.append(block(p, s[i], side, f"Mast{i}", 12, 90, 12, 150, MAST))
    return out
levels['classic8.json'] = tour("Level8", [(0, 700), (0, 2600), (-1100, 2600), (-1100, -1350), (0, -1350), MAIN],
    [30, 40, 50, 60, 75, 70, 60, 50, 45, 50, 60, 55, 50, 45, 40],
    offsets=[0, -50, 50, -50, 0, 0, 0, -50, 50, -50, 50, 0, 0], features=c8)

# Classic 9: the east field. A right-hand spiral round the whole field, out to a runway of its own
# in the east, landing southbound.
EAST_FIELD = runway("EastRunway", 1500, 1500, 180)
def c9(p, s):
    return [*towers(p, s[3], 0, "Gate1", 80), *towers(p, s[9], 0, "Gate2", 90),
            block(p, s[6], 1, "Hangar", 70, 25, 50, 150), block(p, s[11], -1, "Tank", 30, 40, 30, 140)]
levels['classic9.json'] = tour("Level9", [(0, 700), (0, 1300), (700, 1300), (700, -700), (-700, -700),
                                          (-700, 2850), (1500, 2850), (1500, 1100)],
    [30, 45, 60, 70, 55, 40, 55, 70, 80, 75, 60, 55, 50, 45, 40],
    offsets=[0, 30, -30, 0, 0, 0, 30, -30, 0, 0, 0, 30, 0], features=c9, extra=[EAST_FIELD])

# Classic 10: the tall gates, at dusk. Right-hand; rings high between radio masts, then down under a
# bridge.
def c10(p, s):
    return [*towers(p, s[2], 0, "MastGate1", 130), *towers(p, s[4], 0, "MastGate2", 150),
            *towers(p, s[6], 0, "MastGate3", 140), *bridge(p, s[10], 0, "Bridge", 44),
            block(p, s[12], 1, "Works", 70, 40, 60, 175)]
levels['classic10.json'] = tour("Level10", [(0, 700), (0, 2600), (1200, 2600), (1200, -1350), (0, -1350), MAIN],
    [30, 55, 90, 100, 110, 100, 90, 70, 50, 35, 25, 40, 55, 45, 40],
    offsets=[0, 30, 0, -30, 0, 30, 0, -30, 0, 30, 0, -30], features=c10, palette=DUSK)

# Classic 11: the short strip. Round the east and the south, then land on a short runway to the
# west: half the length of the main one.
WEST_STRIP = runway("WestStrip", -1400, 0, 0, 0.5)
def c11(p, s):
    return [*towers(p, s[3], 0, "Gate1", 85), *bridge(p, s[8], 0, "Bridge", 48),
            block(p, s[5], -1, "Block1", 60, 50, 60, 150), block(p, s[11], 1, "Block2", 60, 30, 80, 150)]
levels['classic11.json'] = tour("Level11", [(0, 700), (0, 2300), (900, 2300), (900, -1450), (-1400, -1450),
                                            (-1400, 300)],
    [30, 50, 70, 80, 70, 55, 45, 35, 25, 40, 55, 45, 40, 35, 40],
    offsets=[0, 30, -30, 0, 0, 0, 40, -40, 0, 0, 30, -30, 0, 0], features=c11, extra=[WEST_STRIP])

# Classic 12: the ridge. Left-hand; a climb over a long ridge of warehouses on the far side, a dive
# to the ground between two low sheds, then back up.
def c12(p, s):
    return [ridge(p, s[5], "Ridge1", 70), ridge(p, s[6], "Ridge2", 80), *towers(p, s[8], 0, "Sheds", 40),
            *towers(p, s[9], 0, "Sheds2", 40), block(p, s[12], 1, "Silo", 30, 80, 30, 140),
            block(p, s[3], -1, "Mast", 12, 140, 12, 140, MAST)]
levels['classic12.json'] = tour("Level12", [(0, 700), (0, 2500), (-1100, 2500), (-1100, -1350), (0, -1350), MAIN],
    [30, 50, 70, 90, 110, 120, 125, 90, 25, 22, 45, 65, 80, 65, 50, 40],
    offsets=[0, -30, 30, 0, 0, 0, 0, 0, 0, 0, 0, 30, -30], features=c12)

# Classic 13: the canyon, at dusk. Right-hand; low through two long cuttings between walls, a
# bridge at the end of the second.
def c13(p, s):
    return [*canyon(p, s[4], s[5], "Cut1", 60), *canyon(p, s[9], s[10], "Cut2", 55),
            *bridge(p, s[10], 0, "Bridge", 46), *towers(p, s[2], 0, "Gate", 90),
            block(p, s[13], -1, "Depot", 80, 35, 60, 150)]
levels['classic13.json'] = tour("Level13", [(0, 700), (0, 2600), (1100, 2600), (1100, -1350), (0, -1350), MAIN],
    [30, 50, 70, 50, 30, 30, 50, 70, 50, 30, 28, 45, 60, 50, 45, 40],
    offsets=[0, 30, 0, -30, 0, 0, 0, 30, -30, 0, 0, 0, 30, -30], features=c13, palette=DUSK)

# Classic 14: the cross runway the other way. A long left-hand loop round the whole field, gates
# and a bridge on the way, and a westbound landing on the cross runway.
def c14(p, s):
    return [*towers(p, s[3], 0, "Gate1", 90), *towers(p, s[8], 0, "Gate2", 80), *bridge(p, s[11], 0, "Bridge", 48),
            block(p, s[5], 1, "Block1", 60, 60, 60, 150), block(p, s[14], -1, "Block2", 50, 40, 70, 150)]
levels['classic14.json'] = tour("Level14", [(0, 700), (0, 2400), (-900, 2400), (-900, -900), (1700, -900),
                                            (1700, 1000), CROSS_WEST],
    [30, 50, 70, 85, 70, 55, 40, 55, 70, 60, 45, 28, 45, 60, 50, 45, 40],
    offsets=[0, -30, 30, 0, 0, -40, 40, 0, 0, 0, 0, 0, 30, -30, 0, 30], features=c14)

# Classic 15: the grand tour. Everything once more round the widest circuit: a slalom, gates, a
# climb, a bridge and a landing on a short strip to the east.
EAST_STRIP = runway("EastStrip", 1600, -600, 0, 0.5)
def c15(p, s):
    return [block(p, s[1], -1, "Mast1", 12, 90, 12, 150, MAST), block(p, s[2], 1, "Mast2", 12, 90, 12, 150, MAST),
            *towers(p, s[5], 0, "Gate1", 110), *towers(p, s[7], 0, "Gate2", 130), ridge(p, s[9], "Ridge", 75),
            *bridge(p, s[13], 0, "Bridge", 46), *towers(p, s[16], 0, "Gate3", 80),
            block(p, s[18], 1, "Works", 70, 40, 60, 150)]
levels['classic15.json'] = tour("Level15", [(0, 700), (0, 2600), (-1000, 2600), (-1000, -2000), (1600, -2000),
                                            (1600, -300)],
    [30, 40, 50, 60, 75, 90, 105, 115, 120, 125, 100, 75, 50, 28, 45, 60, 70, 60, 50, 45, 40],
    offsets=[0, -50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 30, -30, 0, 0, 30, 0, -30, 30, 0], features=c15,
    extra=[EAST_STRIP])

# Challenge 4: the sprint slalom. A tight right-hand circuit weaving between masts.
def ch4(p, s):
    return [block(p, s[i], side, f"Mast{i}", 12, 80, 12, 140, MAST) for i, side in ((1, -1), (2, 1), (5, 1), (6, -1))]
levels['challenge4.json'] = tour("Level4", [(0, 700), (0, 2000), (800, 2000), (800, -1350), (0, -1350), MAIN],
    [30, 40, 50, 55, 60, 55, 50, 45, 50, 45, 40, 40],
    offsets=[0, 50, -50, 0, 0, -50, 50, 0], features=ch4)

# Challenge 5: the tower gates. Left-hand, every other ring between two towers.
def ch5(p, s):
    out = []
    for i in (1, 3, 5, 7):
        out += towers(p, s[i], 0, f"Tower{i}", 75 + 5 * i, color=GLASS)
    return out
levels['challenge5.json'] = tour("Level5", [(0, 700), (0, 2200), (-900, 2200), (-900, -1350), (0, -1350), MAIN],
    [30, 45, 55, 60, 55, 45, 50, 55, 50, 45, 45, 40, 40], features=ch5)

# Challenge 6: the climbs. Right-hand, up to 110 and back down twice.
def ch6(p, s):
    return [block(p, s[3], 1, "Mast", 12, 150, 12, 140, MAST), block(p, s[8], -1, "Silo", 30, 80, 30, 140)]
levels['challenge6.json'] = tour("Level6", [(0, 700), (0, 2400), (1000, 2400), (1000, -1350), (0, -1350), MAIN],
    [30, 60, 90, 110, 80, 50, 80, 105, 75, 50, 55, 45, 40], offsets=[0, 0, 30, -30, 0, 0, 30, -30], features=ch6)

# Challenge 7: the cross runway westbound. A loop to the west and round the north, in along the
# cross runway.
def ch7(p, s):
    return [*towers(p, s[4], 0, "Gate", 80), block(p, s[7], 1, "Barn", 50, 30, 60, 140)]
levels['challenge7.json'] = tour("Level7", [(0, 700), (0, 1900), (-850, 1900), (-850, 2700), (1500, 2700),
                                            (1500, 1000), CROSS_WEST],
    [30, 45, 55, 65, 70, 60, 50, 55, 60, 50, 45, 45, 40, 40], offsets=[0, 0, -30, 30, 0, 0, 30, -30], features=ch7)

# Challenge 8: the bridges, at dusk. Left-hand, two rings under bridges.
def ch8(p, s):
    return [*bridge(p, s[5], 0, "Bridge1", 48), *bridge(p, s[8], 0, "Bridge2", 46),
            *towers(p, s[2], 0, "Gate", 85)]
levels['challenge8.json'] = tour("Level8", [(0, 700), (0, 2400), (-1000, 2400), (-1000, -1350), (0, -1350), MAIN],
    [30, 45, 60, 55, 40, 25, 40, 40, 25, 40, 50, 50, 45, 40], offsets=[0, -30, 0, 30, 0, 0, -30, 30], features=ch8,
    palette=DUSK)

# Challenge 9: the west field. Round the east and the south and land northbound on a runway of its
# own out west.
WEST_FIELD = runway("WestRunway", -1500, 300, 0)
def ch9(p, s):
    return [*towers(p, s[3], 0, "Gate1", 85), *towers(p, s[7], 0, "Gate2", 75),
            block(p, s[9], 1, "Hangar", 70, 25, 50, 150)]
levels['challenge9.json'] = tour("Level9", [(0, 700), (0, 2000), (800, 2000), (800, -1100), (-1500, -1100),
                                            (-1500, 700)],
    [30, 45, 60, 70, 60, 50, 55, 60, 50, 45, 50, 55, 45, 40, 40], offsets=[0, 30, -30, 0, 0, 30, -30], features=ch9,
    extra=[WEST_FIELD])

# Challenge 10: the weave. Right-hand; side steps between gates down the whole far side.
def ch10(p, s):
    return [*towers(p, s[4], 0, "Gate1", 80), *towers(p, s[6], 0, "Gate2", 80), *towers(p, s[8], 0, "Gate3", 80),
            block(p, s[5], 1, "Mast1", 12, 90, 12, 150, MAST), block(p, s[7], -1, "Mast2", 12, 90, 12, 150, MAST)]
levels['challenge10.json'] = tour("Level10", [(0, 700), (0, 2400), (1000, 2400), (1000, -1350), (0, -1350), MAIN],
    [30, 45, 60, 55, 50, 50, 50, 50, 50, 55, 60, 55, 50, 45, 40],
    offsets=[0, 40, -40, 0, 0, -40, 0, 40, 0, -40, 40, 0, 0], features=ch10)

# Challenge 11: the short strip. Left-hand round the west and the south, then down onto a short
# runway to the east.
SHORT_EAST = runway("EastStrip", 1400, -200, 0, 0.5)
def ch11(p, s):
    return [*towers(p, s[3], 0, "Gate1", 85), *bridge(p, s[7], 0, "Bridge", 48),
            block(p, s[10], -1, "Depot", 70, 30, 60, 180)]
levels['challenge11.json'] = tour("Level11", [(0, 700), (0, 2200), (-950, 2200), (-950, -1600), (1400, -1600),
                                              (1400, 100)],
    [30, 50, 65, 75, 60, 45, 35, 25, 40, 55, 50, 55, 50, 45, 40, 40],
    offsets=[0, -30, 30, 0, 0, 30, -30, 0, 0, 0, -30, 30], features=ch11, extra=[SHORT_EAST])

# Challenge 12: under the bridges, at dusk. Right-hand, three rings under bridges and a tall gate.
def ch12(p, s):
    return [*bridge(p, s[4], 0, "Bridge1", 46), *bridge(p, s[7], 0, "Bridge2", 48),
            *bridge(p, s[10], 0, "Bridge3", 46), *towers(p, s[2], 0, "Gate", 120)]
levels['challenge12.json'] = tour("Level12", [(0, 700), (0, 2500), (1100, 2500), (1100, -1350), (0, -1350), MAIN],
    [30, 55, 80, 55, 25, 45, 45, 25, 45, 45, 25, 45, 55, 50, 45, 40],
    offsets=[0, 30, 0, -30, 0, 30, -30, 0, 30, -30, 0, 0, 30], features=ch12, palette=DUSK)

# Challenge 13: the ridge. Left-hand; up over a ridge of warehouses and down between sheds.
def ch13(p, s):
    return [ridge(p, s[5], "Ridge1", 70), ridge(p, s[6], "Ridge2", 75), *towers(p, s[8], 0, "Sheds", 40),
            block(p, s[11], 1, "Silo", 30, 80, 30, 140)]
levels['challenge13.json'] = tour("Level13", [(0, 700), (0, 2500), (-1100, 2500), (-1100, -1350), (0, -1350), MAIN],
    [30, 50, 70, 90, 110, 115, 120, 80, 25, 45, 65, 55, 60, 50, 45, 45, 40],
    offsets=[0, -30, 30, 0, 0, 0, 0, 0, 0, 0, 30, -30], features=ch13)

# Challenge 14: the canyon and the cross runway. Right-hand round the south, low between walls up
# the west side, and in eastbound on the cross runway.
def ch14(p, s):
    return [*canyon(p, s[9], s[10], "Cut", 55), *towers(p, s[3], 0, "Gate", 85),
            *bridge(p, s[6], 0, "Bridge", 48), block(p, s[13], 1, "Farm", 60, 25, 40, 140)]
levels['challenge14.json'] = tour("Level14", [(0, 700), (0, 2200), (900, 2200), (900, -700), (-1700, -700, 300),
                                              (-1700, 1000, 300), CROSS_EAST],
    [30, 50, 65, 75, 60, 45, 28, 45, 40, 30, 30, 45, 55, 60, 50, 45, 40],
    offsets=[0, 30, -30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, -30], features=ch14)

# Challenge 15: the grand tour against the clock: slalom, gates, a climb over a ridge, bridges and a
# southbound landing on the east field's runway.
def ch15(p, s):
    return [block(p, s[1], -1, "Mast1", 12, 90, 12, 150, MAST), block(p, s[2], 1, "Mast2", 12, 90, 12, 150, MAST),
            *towers(p, s[4], 0, "Gate1", 100), ridge(p, s[7], "Ridge", 75), *bridge(p, s[10], 0, "Bridge1", 46),
            *towers(p, s[13], 0, "Gate2", 90), *bridge(p, s[15], 0, "Bridge2", 48)]
levels['challenge15.json'] = tour("Level15", [(0, 700), (0, 1500), (-950, 1500), (-950, -800), (800, -800),
                                              (800, 2850), (1500, 2850), (1500, 1100)],
    [30, 40, 50, 65, 80, 95, 105, 110, 95, 50, 28, 45, 60, 70, 55, 30, 45, 40, 40],
    offsets=[0, -50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 30, -30, 0, 0, 0, 0, 0], features=ch15, extra=[EAST_FIELD])

def lesson_hints(first):
    """The lesson's own words for the first Training hint, about what it has to fly through; the
    second hint, on steering, is every lesson's."""
    return {"type": "LessonHints", "hints": ["Canvas/TrainingThings/Hint1"], "texts": [first]}

# Lesson 6: free flight; every ring is lit from the start and pays a bonus, none is required. The
# rings are wider than the levels' ones: a beginner passes them without circling back.
p = circuit(900, 1800, -900)
s = spread(p, 6, 300)
levels['lesson6.json'] = {"name": "Lesson6", "active": False,
    "components": [lesson_hints("Fly through the blue rings, then land back on the runway.")], "children": [
    {"name": "CheckPoints", "children": course(p, [(x, 0, h) for x, h in zip(s, [35, 55, 60, 50, 45, 40])], active_all=True, size=20)},
    start(), *N_FINAL, {"template": "runway_park", "position": [0, 0, 400]}]}

levels['lesson1.json'] = {"name": "Lesson1", "active": False,
    "components": [lesson_hints("Climb through the white ring before the red strip.")], "children": [
    {"name": "CheckPoints", "children": []}, start(),
    {"template": "takeoff_marker", "position": [0, 20, 520]},
    {"template": "takeoff_fail", "position": [0, 0, 770]}]}

levels['lesson2.json'] = {"name": "Lesson2", "active": False,
    "components": [lesson_hints("Line up with the runway ahead and come down gently.")], "children": [
    {"name": "CheckPoints", "children": []}, start(),
    {"template": "runway", "name": "FarRunway", "position": [0, 0, 1500]},
    {"template": "runway_ahead", "name": "RunwayAhead1", "position": [0, 0, 1350]},
    {"template": "runway_ahead", "name": "RunwayAhead2", "position": [0, 0, 1480]},
    {"template": "runway_park", "position": [0, 0, 2050]}]}

levels['lesson3.json'] = {"name": "Lesson3", "active": False,
    "components": [lesson_hints("Keep the wings level and aim for the poles.")], "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, 0, 700 + 300 * i, i == 0) for i in range(6)]},
    start()]}

levels['lesson4.json'] = {"name": "Lesson4", "active": False,
    "components": [lesson_hints("Weave left and right: aim for each pole in turn.")], "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, 35 if i % 2 else -35, 800 + 350 * i, i == 0) for i in range(6)]},
    start()]}

loop = [(0, 1200)]
for k in range(1, 9):
    a = math.pi - k * math.pi / 4  # clockwise from the west point, seen from above with x east
    loop.append((round(350 + 350 * math.cos(a), 1), round(1200 + 350 * math.sin(a), 1)))
levels['lesson5.json'] = {"name": "Lesson5", "active": False,
    "components": [lesson_hints("Keep a gentle bank and follow the poles round the circle.")], "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, x, z, i == 0) for i, (x, z) in enumerate(loop)]},
    start()]}



# ---- The check --------------------------------------------------------------------------------

CLEAR = {None: 55.0, "gate": 19.0, "bridge": 19.0}  # horizontal room to a building by its kind
OVER, UNDER = 25.0, 15.0     # or this far above its roof, or below a deck
TOUCHDOWN = 200.0            # the autopilot touches down this far before the area's centre
AREA_HALF = 60.0             # half the area's length
GROUND = 2900.0              # rings and areas within this of the middle of the field (it ends at 3000)
FACING = 70.0                # a ring seen at most this far from straight on, as it is flown through
CLEARANCE = 600.0            # from a course to the nearest rising ground or tree: two turning
                             # circles' overshoot (TURN_RADIUS) past a ring and 100 to spare

def yaw_of(o):
    return o.get("rotation", [0, 0, 0])[1]

def flat_ground(scene_file):
    """The terrain's flat rectangle (min x, min z, max x, max z) in a level scene: its keepFlat
    corners with the terrain's margin round them (the scene's own scenery lies inside them: the
    ShippedLevels test holds the corners to it). The ground rises, and trees grow, only outside."""
    with open(os.path.join(ROOT, "assets", "templates", "level_world.json")) as f:
        terrain = next(c for c in json.load(f)["children"] if c["name"] == "Terrain")
    margin = next(c for c in terrain["components"] if c["type"] == "Terrain")["margin"]
    with open(os.path.join(ROOT, "assets", "scenes", scene_file)) as f:
        scene = json.load(f)
    world_ = next(o for o in scene["objects"] if o.get("template") == "level_world")
    corners = world_["set"]["Terrain"]["Terrain"]["keepFlat"]
    xs, zs = [c[0] for c in corners], [c[2] for c in corners]
    return min(xs) - margin, min(zs) - margin, max(xs) + margin, max(zs) + margin

def terrain_problems(name, o, flat):
    """Points of the course (the start, every checkpoint, the approach and the stop) that come
    within CLEARANCE of the edge of the flat ground."""
    cps = o["children"][0]["children"]
    points = [(START[0], START[2])] + [(c["position"][0], c["position"][2]) for c in cps]
    if cps and cps[-1].get("template") == "finish":
        ax, _, az = cps[-1]["position"]
        fx, fz = direction(yaw_of(cps[-1]))
        points += [(ax - 800 * fx, az - 800 * fz), (ax + 300 * fx, az + 300 * fz)]  # final, stop
    lo_x, lo_z, hi_x, hi_z = flat
    out = []
    for x, z in points:
        room = min(x - lo_x, z - lo_z, hi_x - x, hi_z - z)
        if room < CLEARANCE:
            out.append(f"{name}: ({x:.0f}, {z:.0f}) is only {room:.0f} from the hills and woods")
    return out

def world():
    with open(os.path.join(ROOT, "assets", "templates", "level_world.json")) as f:
        w = json.load(f)
    groups = {c["name"]: c for c in w["children"]}
    runways = [c for c in w["children"] if c.get("template") == "runway"]
    return groups["Buildings"]["children"], runways

def runway_span(r):
    """Start, direction and length of a runway's surface (its template runs from -80 to 720)."""
    x, _, z = r.get("position", [0, 0, 0])
    scale = r.get("scale", [1, 1, 1])[2]
    fx, fz = direction(yaw_of(r))
    return (x - 80 * scale * fx, z - 80 * scale * fz), (fx, fz), 800 * scale

def footprint_distance(b, x, z):
    bx, _, bz = b["position"]
    w, _, d = b.get("scale", [1, 1, 1])
    fx, fz = direction(yaw_of(b))
    rx, rz = right_of(yaw_of(b))
    dx, dz = x - bx, z - bz
    along, across = dx * fx + dz * fz, dx * rx + dz * rz
    return math.hypot(max(abs(across) - w / 2, 0), max(abs(along) - d / 2, 0))

def leg_problems(a, b, blds, label):
    """Buildings too close to the straight leg from a to b (x, y, z)."""
    out = []
    n = max(2, int(math.hypot(b[0] - a[0], b[2] - a[2]) // 5))
    for bl in blds:
        bottom = bl["position"][1]
        top = bottom + bl.get("scale", [1, 1, 1])[1]
        closest = None
        for k in range(n + 1):
            x, y, z = (a[i] + k / n * (b[i] - a[i]) for i in range(3))
            d = footprint_distance(bl, x, z)
            if y > top + OVER or y < bottom - UNDER: continue
            if closest is None or d < closest[0]: closest = (d, y)
        if closest and closest[0] < CLEAR[bl.get("_role")]:
            out.append(f"{label}: {bl['name']} {closest[0]:.0f} from the course at height {closest[1]:.0f}")
    return out

def check(name, o, world_blds, world_runways):
    """What is unfair about a Classic or Challenge level, and its circuit length."""
    problems = []
    kids = o["children"]
    cps = kids[0]["children"]
    rings = [c for c in cps if c.get("template") == "checkpoint"]
    if not cps or cps[-1].get("template") != "finish":
        return [f"{name}: the last checkpoint is not the parking area"], 0
    area_o = cps[-1]
    blds = [c for c in kids if c.get("template") == "building"]
    runways = world_runways + [c for c in kids if c.get("template") == "runway"]
    pts = [START] + [tuple(r["position"]) for r in rings]
    ax, _, az = area_o["position"]
    ayaw = yaw_of(area_o)
    fx, fz = direction(ayaw)

    first = pts[1]
    if first[2] - START[2] < 700 or abs(first[0]) > 60 or first[1] > 35:
        problems.append(f"{name}: the first ring {first} is not some 700 ahead and low")
    headings = flown(pts[1:])
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        label = f"{name} ring {i + 1}"
        d = math.hypot(b[0] - a[0], b[2] - a[2])
        if i > 0 and d < 380: problems.append(f"{label}: only {d:.0f} from the one before")
        if i > 0 and abs(b[1] - a[1]) > 0.2 * d:
            problems.append(f"{label}: {b[1] - a[1]:+.0f} in {d:.0f} is too steep")
        if headings[i] is None:
            problems.append(f"{label}: out of reach of a turn from the one before")
        elif abs(wrap(yaw_of(rings[i]) - headings[i])) > FACING:
            problems.append(f"{label}: faces {yaw_of(rings[i])}, flown through at {headings[i]:.0f}")
        if not 18 <= b[1] <= 130: problems.append(f"{label}: {b[1]} high")
        if max(abs(b[0]), abs(b[2])) > GROUND: problems.append(f"{label}: off the field")
        problems += leg_problems(a, b, blds, label)
        if i > 0: problems += leg_problems(a, b, world_blds, label)

    last = pts[-1]
    along = (last[0] - ax) * fx + (last[2] - az) * fz
    across = (last[0] - ax) * fz - (last[2] - az) * fx
    if headings[-1] is not None and abs(wrap(headings[-1] - ayaw)) > 30:
        problems.append(f"{name}: the last ring is flown through at {headings[-1]:.0f}, "
                        f"too far off the final at {ayaw}")
    if abs(across) > 2 or along > -800 or last[1] > 45 or abs(wrap(yaw_of(rings[-1]) - ayaw)) > 2:
        problems.append(f"{name}: the last ring is not on a straight final 800 before the area "
                        f"({along:.0f} along, {across:.0f} across, {last[1]} high)")
    touchdown = (ax - TOUCHDOWN * fx, 0.0, az - TOUCHDOWN * fz)
    problems += leg_problems(last, touchdown, blds, f"{name} final")
    if max(abs(ax), abs(az)) > GROUND: problems.append(f"{name}: the area is off the field")
    on_runway = False
    for r in runways:
        (sx, sz), (rx, rz), L = runway_span(r)
        if abs(abs(rx * fx + rz * fz) - 1) > 1e-3: continue
        pos = (ax - sx) * rx + (az - sz) * rz
        off = (ax - sx) * rz - (az - sz) * rx
        if abs(off) > 2: continue
        forward = rx * fx + rz * fz > 0
        end = pos + AREA_HALF if forward else L - pos + AREA_HALF
        down = pos - TOUCHDOWN if forward else L - pos - TOUCHDOWN
        if end <= L and down >= 0: on_runway = True
    if not on_runway:
        problems.append(f"{name}: the area is not on a runway with room to touch down before it")
    markers = [c for c in kids if c.get("template") == "runway_ahead"]
    if len(markers) != 2: problems.append(f"{name}: {len(markers)} approach markers, not 2")
    circuit_length = sum(math.hypot(b[0] - a[0], b[2] - a[2]) for a, b in zip(pts, pts[1:]))
    circuit_length += math.hypot(ax - last[0], az - last[2])
    return problems, circuit_length


# ---- The autopilot's times, the Challenge clock, the table and the play scripts ----------------

# What each level has of its own, for the table.
ABOUT = {
    "classic1": "a wide right-hand circuit, gentle heights",
    "classic2": "left-hand: an S-bend out, towers to thread",
    "classic3": "long: a climb over the top, a low pass down the far side",
    "classic4": "the switchback: up to 120 and dips all down the far side",
    "classic5": "the avenue: gates between office towers; opens Challenge",
    "classic6": "the cross runway: a wide loop, landing eastbound across the main runway",
    "classic7": "dusk: two rings under road bridges",
    "classic8": "the slalom: both long sides weave between masts",
    "classic9": "the east field: a spiral round the field onto a runway of its own, southbound",
    "classic10": "dusk: high gates between radio masts, then under a bridge",
    "classic11": "the short strip: a landing on a runway half the main one's length",
    "classic12": "the ridge: over a ridge of warehouses at 125, down to 22 between sheds",
    "classic13": "dusk: low through two cuttings between walls, a bridge at the end",
    "classic14": "the cross runway westbound, round the whole field, gates and a bridge",
    "classic15": "the grand tour: slalom, gates, a climb, a bridge, the east short strip",
    "challenge1": "a short left-hand sprint",
    "challenge2": "a slalom out, home round the right",
    "challenge3": "the long left-hand tour with gates",
    "challenge4": "a sprint slalom between masts",
    "challenge5": "tower gates at every other ring",
    "challenge6": "two climbs to 110 and back down",
    "challenge7": "a loop to the north-west, in along the cross runway westbound",
    "challenge8": "dusk: two rings under bridges",
    "challenge9": "the west field: a runway of its own, northbound",
    "challenge10": "the weave: side steps between gates down the far side",
    "challenge11": "the short strip in the east",
    "challenge12": "dusk: three rings under bridges and a tall gate",
    "challenge13": "the ridge: over warehouses at 120, down between sheds",
    "challenge14": "a cutting, a bridge and the cross runway eastbound",
    "challenge15": "the grand tour against the clock, onto the east field",
}

MODES = (("classic", 2, "Classic", "Level"), ("challenge", 3, "Challenge", "ChallengeLevel"))
CHAINS = ((4, 7), (8, 11), (12, 15))  # the later levels, in scripts ctest runs side by side

def fly(binary, mode, number):
    prefix, m, _, scene = next(x for x in MODES if x[1] == mode)
    run = subprocess.run([binary, "--headless", "--prefs", ":memory:", "--scene", scene,
                          "--set", f"Mode={m}", "--set", f"levelno={number}", "--autopilot"],
                         capture_output=True, text=True)
    found = re.search(r"completed the level in ([0-9.]+) s", run.stdout)
    if not found:
        sys.exit(f"{prefix}{number}: the autopilot did not complete it: {run.stdout.strip()}")
    return f"{prefix}{number}", float(found.group(1))

def measure(binary):
    # Time the levels with room on the clock; the real allowances follow from the times.
    write_clock({f"challenge{n}": 600.0 for n in range(1, LEVEL_COUNT + 1)})
    jobs = [(m, n) for _, m, _, _ in MODES for n in range(1, LEVEL_COUNT + 1)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        times = dict(pool.map(lambda j: fly(binary, *j), jobs))
    with open(TIMES, "w") as f:
        f.write(dumps(dict(sorted(times.items(), key=lambda kv: (kv[0][:5], int(re.sub(r"\D", "", kv[0])))))))
    return times

def allowance(seconds):
    """The autopilot's time and a fifth, rounded up to 5 s."""
    return 5 * math.ceil(seconds * 1.2 / 5)

def clock_lists(times):
    total = [allowance(times[f"challenge{n}"]) for n in range(1, LEVEL_COUNT + 1)]
    return [t // 60 for t in total], [t % 60 for t in total]

def clock_text(scene, times):
    mins, secs = clock_lists(times)
    scene = re.sub(r'"levelMin": \[[^\]]*\]', '"levelMin": ' + json.dumps(mins), scene)
    return re.sub(r'"levelSec": \[[^\]]*\]', '"levelSec": ' + json.dumps(secs), scene)

def write_clock(times):
    with open(CHALLENGE_SCENE) as f: scene = f.read()
    with open(CHALLENGE_SCENE, "w") as f: f.write(clock_text(scene, times))

def rings_of(prefix, n):
    return len(levels[f"{prefix}{n}.json"]["children"][0]["children"]) - 1

def doc_text(times, lengths):
    lines = ["# The levels", "",
             "Written by `tools/level_layouts.py` (with `--time build/release/tiltwing` to fly them",
             "again); do not edit by hand. Circuit: the straight legs from the start through every",
             "ring to the parking area. Autopilot: its game time from the start of the clock to",
             "standing still in the area. The Challenge allowance is that time and a fifth, rounded",
             "up to 5 s; spare is the share of the clock the autopilot leaves unused.", ""]
    for prefix, _, title, _ in MODES:
        lines += [f"## {title}", ""]
        if prefix == "challenge":
            lines += ["| Level | Rings | Circuit (m) | Autopilot (s) | Allowance | Spare | Of its own |",
                      "|---:|---:|---:|---:|---:|---:|---|"]
        else:
            lines += ["| Level | Rings | Circuit (m) | Autopilot (s) | Of its own |", "|---:|---:|---:|---:|---|"]
        for n in range(1, LEVEL_COUNT + 1):
            key = f"{prefix}{n}"
            row = f"| {n} | {rings_of(prefix, n)} | {lengths[key]:,.0f} | {times[key]:.1f} |"
            if prefix == "challenge":
                a = allowance(times[key])
                row += f" {a // 60}:{a % 60:02d} | {100 * (a - times[key]) / a:.0f} % |"
            lines.append(row + f" {ABOUT[key]} |")
        lines.append("")
    return "\n".join(lines)

def chain_script(prefix, mode, title, scene, first, last, times):
    key = f"Mode{mode}unlocklevelno"
    out = ["# args: --fps 50",
           f"# Written by tools/level_layouts.py. The autopilot flies {title} {first} to {last} one after",
           "# another through the result dialog's next button: every ring pays 500, parking pays",
           "# \"levelno\" x 3300, and each completion opens the next level."
           + (" The clock never runs out." if mode == 3 else ""),
           f"set Mode {mode}", f"set {key} {first}", f"set levelno {first}", "set cash 0",
           "set rateuscount -1"]
    if prefix == "classic" and first <= 5 <= last: out.append("set unlockChallenge 0")
    out += [f"load {scene}", "frames 1", "autopilot on"]
    cash = 0
    for n in range(first, last + 1):
        rings = rings_of(prefix, n)
        cash += rings * 500 + n * 3300
        wait = math.ceil(times.get(f"{prefix}{n}", 300) + 60)
        out += ["", f"# Level {n}: {rings} rings.", f"expect active Levels/{title}/Level{n} true",
                f"wait active Canvas/LevelCompleteDialog true {wait}"]
        if mode == 3: out.append("expect active Canvas/TimeUpDialog false")
        out.append(f"expect pref cash {cash}")
        if n == LEVEL_COUNT:
            out += ["# The last level: back to level 1, the unlock key stays.", "expect pref levelno 1",
                    f"expect pref {key} {LEVEL_COUNT}"]
        else:
            out += [f"expect pref levelno {n + 1}", f"expect pref {key} {n + 1}"]
        if prefix == "classic" and n == 5: out.append("expect pref unlockChallenge 1")
        out += ["click Canvas/LevelCompleteDialog/NextButton", "frames 1"]
    nxt = 1 if last == LEVEL_COUNT else last + 1
    out += [f"expect active Levels/{title}/Level{nxt} true", "expect active Canvas/ObjectiveDialog true", ""]
    return "\n".join(out)

def chain_scripts(times):
    out = {}
    for prefix, mode, title, scene in MODES:
        for first, last in CHAINS:
            name = os.path.join(SCENARIOS, f"autopilot_{prefix}_{first}_{last}.play")
            out[name] = chain_script(prefix, mode, title, scene, first, last, times)
    return out

# A lesson's hints speak only of what the lesson has: a word, and the templates that show it.
HINT_WORDS = {"pole": {"pole"}, "ring": {"checkpoint", "takeoff_marker"}, "strip": {"takeoff_fail"},
              "green area": {"runway_park"}}

def hint_problems(name, o):
    def templates(x):
        return {x.get("template")} | {t for c in x.get("children", []) for t in templates(c)}
    have = templates(o)
    texts = [t for c in o.get("components", []) if c["type"] == "LessonHints" for t in c["texts"]]
    out = [] if texts else [f"{name}: no hints of its own"]
    for text in texts:
        for word, shown_by in HINT_WORDS.items():
            if word in text.lower() and not have & shown_by:
                out.append(f"{name}: its hint speaks of a {word} it does not have: {text!r}")
    return out

def scene_problems():
    """The level containers must list the levels in order, one per number."""
    out = []
    for file, container, prefix in (("level.json", "Classic", "classic"),
                                    ("challenge_level.json", "Challenge", "challenge")):
        with open(os.path.join(ROOT, "assets", "scenes", file)) as f:
            scene = json.load(f)
        found = [c for o in scene["objects"] for c in o.get("children", []) if c.get("name") == container]
        listed = [c.get("template") for c in found[0]["children"]] if found else []
        wanted = [f"levels/{prefix}{n}" for n in range(1, LEVEL_COUNT + 1)]
        if listed != wanted: out.append(f"{file}: {container} lists {listed}, not {wanted}")
    return out


if __name__ == "__main__":
    checking = "--check" in sys.argv[1:]
    times = measure(sys.argv[sys.argv.index("--time") + 1]) if "--time" in sys.argv else None
    if times is None:
        with open(TIMES) as f: times = json.load(f)
    world_blds, world_runways = world()
    problems, lengths = scene_problems(), {}
    flat = {"classic": flat_ground("level.json"), "lesson": flat_ground("level.json"),
            "challenge": flat_ground("challenge_level.json")}
    files = {OUT + f: dumps(written(o)) for f, o in levels.items()}
    for f, o in levels.items():
        key = f[:-len(".json")]
        problems += terrain_problems(key, o, flat[re.sub(r"\d+$", "", key)])
        if key.startswith(("classic", "challenge")):
            found, lengths[key] = check(key, o, world_blds, world_runways)
            problems += found
        else:
            problems += hint_problems(key, o)
    missing = [f"{p}{n}" for p, _, _, _ in MODES for n in range(1, LEVEL_COUNT + 1) if f"{p}{n}" not in times]
    if missing:
        problems.append(f"no autopilot time for {', '.join(missing)}: run with --time")
    else:
        for n in range(1, LEVEL_COUNT + 1):
            a, t = allowance(times[f"challenge{n}"]), times[f"challenge{n}"]
            if not 0.10 <= (a - t) / a <= 0.30: problems.append(f"challenge{n}: {a - t:.0f} s spare of {a}")
        with open(CHALLENGE_SCENE) as f: files[CHALLENGE_SCENE] = clock_text(f.read(), times)
        files[DOC] = doc_text(times, lengths)
        files.update(chain_scripts(times))
    for path, text in files.items():
        old = open(path).read() if os.path.exists(path) else None
        if old == text: continue
        if checking:
            problems.append(f"{os.path.relpath(path, ROOT)} is not what the tool writes: run it")
        else:
            with open(path, "w") as f: f.write(text)
    for p in problems: print(p)
    sys.exit(1 if problems else 0)
