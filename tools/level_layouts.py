#!/usr/bin/env python3
"""Writes the level layouts in assets/templates/levels/ and prints, for each, the length and the
turn of every leg from one ring or pole to the next, and any building closer than 90 to a leg.

The Classic and Challenge levels and lesson 6 are circuits: north off the main runway, a half turn
to the far leg, south, a half turn back onto the final and in to land northbound, the rings spread
along the way with their own heights and side steps. Keep the turns within about 90 degrees (the
autopilot and a player both fly them) and buildings clear of the legs, except gates built on
purpose. usage: tools/level_layouts.py [--check]
With --check nothing is written: it fails (status 1) when a level file differs from what it would
write, so the shipped levels cannot drift from their layouts unseen.
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "levels") + "/"

def ring(i, x, y, z, yaw=None, first=False):
    o = {"template": "checkpoint", "name": f"Ring{i}", "position": [x, y, z]}
    if yaw is not None: o["rotation"] = [0, yaw, 0]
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

def building(name, x, z, w, h, d):
    return {"template": "building", "name": name, "position": [x, 0, z], "scale": [w, h, d]}

def start(z=-50, yaw=0):
    return {"name": "PlanePosition", "position": [0, 0, z], "rotation": [0, yaw, 0]}

def level(name, checkpoints, *rest):
    return {"name": name, "active": False,
            "children": [{"name": "CheckPoints", "children": checkpoints}, start(), *rest]}

def write(file, obj):
    with open(OUT + file, 'w') as f:
        json.dump(obj, f, indent=2)
        f.write('\n')

# Every landing is northbound on the main runway, stopping at z = 400.
N_FINAL = [ahead(1, -300), ahead(2, -120)]


levels = {}

def check(name, o):
    kids = o["children"]
    pts = [(0, 0, -50)]
    for c in kids[0]["children"]:
        if c.get("template") in ("checkpoint", "pole"): pts.append(tuple(c["position"]))
    blds = [c for c in kids if c.get("template") == "building"]
    prev = None
    msg = []
    for a, b in zip(pts, pts[1:]):
        h = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        d = math.hypot(b[0] - a[0], b[2] - a[2])
        turn = 0 if prev is None else (h - prev + 180) % 360 - 180
        msg.append(f"{d:.0f}/{turn:+.0f}")
        prev = h
        for bl in blds:
            px, pz = bl["position"][0], bl["position"][2]
            vx, vz = b[0] - a[0], b[2] - a[2]
            t = max(0, min(1, ((px - a[0]) * vx + (pz - a[2]) * vz) / (vx * vx + vz * vz)))
            dist = math.hypot(a[0] + t * vx - px, a[2] + t * vz - pz)
            if dist < 90: msg.append(f"!{bl['name']}@{dist:.0f}")
    print(name, " ".join(msg))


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

def course(pts, marks, active_all=False):
    """marks: (arc length, lateral offset, height); rings face along the path."""
    out = []
    for i, (s, off, h) in enumerate(marks):
        (x, z), (nx, nz), heading = at(pts, s)
        x, z = x + off * nx, z + off * nz
        out.append(ring(i + 1, round(x, 1), h, round(z, 1), round(heading), first=(i == 0 or active_all)))
    return out

def gate(pts, s, off, name, h, gap=55):
    (x, z), (nx, nz), _ = at(pts, s)
    x, z = x + off * nx, z + off * nz
    return [building(name + "L", round(x - gap * nx, 1), round(z - gap * nz, 1), 20, h, 20),
            building(name + "R", round(x + gap * nx, 1), round(z + gap * nz, 1), 20, h, 20)]

def beside(pts, s, side, name, w, h, d, dist=110):
    (x, z), (nx, nz), _ = at(pts, s)
    return building(name, round(x + side * dist * nx, 1), round(z + side * dist * nz, 1), w, h, d)

def spread(pts, n, first=0.0, last_margin=100.0):
    L = length(pts) - last_margin
    return [first + (L - first) * i / (n - 1) for i in range(n)]

# Classic 1: a wide right-hand circuit, gentle heights.
p = circuit(800, 1600, -900)
s = spread(p, 8, 200)
levels['classic1.json'] = level("Level1",
    course(p, [(s[0], 0, 30), (s[1], 0, 45), (s[2], 0, 55), (s[3], 0, 50), (s[4], 0, 45),
               (s[5], 0, 40), (s[6], 0, 45), (s[7], 0, 40)]) + [parking(400)], *N_FINAL)

# Classic 2: left-hand, an S-bend on the way out and towers to thread.
p = circuit(900, 2000, -1000, hand=-1)
s = spread(p, 10, 300)
m = [(s[0], 0, 35), (s[1], 50, 45), (s[2], -50, 60), (s[3], 0, 70), (s[4], 0, 65), (s[5], 40, 55),
     (s[6], -40, 45), (s[7], 0, 50), (s[8], 0, 45), (s[9], 0, 40)]
levels['classic2.json'] = level("Level2", course(p, m) + [parking(400)], *N_FINAL,
    *gate(p, s[0], 0, "Gate1", 70), *gate(p, s[3], 0, "Gate2", 110),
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
p = circuit(1100, 2600, -1100, hand=-1)
s = spread(p, 12, 300)
m = [(s[0], 0, 35), (s[1], 0, 60), (s[2], 40, 80), (s[3], -40, 70), (s[4], 0, 60), (s[5], 0, 50),
     (s[6], 40, 35), (s[7], -40, 30), (s[8], 0, 40), (s[9], 0, 50), (s[10], 0, 45), (s[11], 0, 40)]
levels['challenge3.json'] = level("Level3", course(p, m) + [parking(400)], *N_FINAL,
    *gate(p, s[1], 0, "Gate1", 100), *gate(p, s[4], 0, "Gate2", 100), *gate(p, s[8], 0, "Gate3", 80),
    beside(p, s[6], 1, "Spire1", 30, 120, 30, 130), beside(p, s[7], -1, "Spire2", 30, 120, 30, 130),
    beside(p, s[10], 1, "Hall", 80, 35, 50, 150))

# Lesson 6: free flight; every ring is lit from the start and pays a bonus, none is required.
p = circuit(900, 1800, -900)
s = spread(p, 6, 300)
levels['lesson6.json'] = {"name": "Lesson6", "active": False, "children": [
    {"name": "CheckPoints", "children": course(p, [(x, 0, h) for x, h in zip(s, [35, 55, 60, 50, 45, 40])], active_all=True)},
    start(), *N_FINAL, {"template": "runway_park", "position": [0, 0, 400]}]}

levels['lesson1.json'] = {"name": "Lesson1", "active": False, "children": [
    {"name": "CheckPoints", "children": []}, start(),
    {"template": "takeoff_marker", "position": [0, 20, 520]},
    {"template": "takeoff_fail", "position": [0, 0, 770]}]}

levels['lesson2.json'] = {"name": "Lesson2", "active": False, "children": [
    {"name": "CheckPoints", "children": []}, start(),
    {"template": "runway", "name": "FarRunway", "position": [0, 0, 1500]},
    {"template": "runway_ahead", "name": "RunwayAhead1", "position": [0, 0, 1350]},
    {"template": "runway_ahead", "name": "RunwayAhead2", "position": [0, 0, 1480]},
    {"template": "runway_park", "position": [0, 0, 2050]}]}

levels['lesson3.json'] = {"name": "Lesson3", "active": False, "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, 0, 700 + 300 * i, i == 0) for i in range(6)]},
    start()]}

levels['lesson4.json'] = {"name": "Lesson4", "active": False, "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, 35 if i % 2 else -35, 800 + 350 * i, i == 0) for i in range(6)]},
    start()]}

loop = [(0, 1200)]
for k in range(1, 9):
    a = math.pi - k * math.pi / 4  # clockwise from the west point, seen from above with x east
    loop.append((round(350 + 350 * math.cos(a), 1), round(1200 + 350 * math.sin(a), 1)))
levels['lesson5.json'] = {"name": "Lesson5", "active": False, "children": [
    {"name": "CheckPoints", "children": [pole(i + 1, x, z, i == 0) for i, (x, z) in enumerate(loop)]},
    start()]}


def stale(file, obj):
    try:
        with open(OUT + file) as f:
            return json.load(f) != json.loads(json.dumps(obj))
    except (OSError, ValueError):
        return True


if __name__ == "__main__":
    checking = len(sys.argv) > 1 and sys.argv[1] == "--check"
    differ = []
    for f, o in levels.items():
        if not checking:
            write(f, o)
        elif stale(f, o):
            differ.append(f)
        check(f, o)
    for f in differ:
        print(f"{f}: differs from its layout here; run tools/level_layouts.py to write it again")
    sys.exit(1 if differ else 0)
