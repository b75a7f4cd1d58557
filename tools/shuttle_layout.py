#!/usr/bin/env python3
"""Writes assets/scenes/shuttle.json: the airport shuttle's service roads.

The roads are a grid: an east-west road at z = 0 and another at z = 80 (the terminal road), with
north-south roads at x = -120, 0, 80 and 120 and a southern road at z = -80 west of x = 0. Traffic
drives on the right, 2.5 either side of a road's centre line. The junction at (0, 0) has four signal
heads, the one at (80, 0) three. Four service-car loops run round the blocks next to the junctions,
two cars each, every loop passing one or both signals. The bays are lay-bys on the north side of
the terminal road, served westbound; their passengers wait in front of the terminal.

The bus starts eastbound on z = -2.5 west of the four-way junction, crosses it, turns left at the
three-way one onto x = 82.5 and left again onto the terminal road, and serves the bays from east
to west. "Route" holds the autopilot's waypoints along that way; a waypoint named "Stop..." is a
bay to stop in. The dialogs are those of the flying levels (level_canvas), with the shuttle's own
texts. usage: tools/shuttle_layout.py
"""
import copy
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
LANE = 2.5
ROAD_WIDTH = 10.0
BAYS = [40.0, -10.0, -60.0]  # bay centres (x) on the terminal road, served in this order
BAY_Z = 89.0
PASSENGER_Z = 95.0


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, size, color, **extra):
    m = {"type": "Mesh", "shape": shape, "size": size, "color": color}
    m.update(extra)
    return m


def yaw_of(dx, dz):
    return round(math.degrees(math.atan2(dx, dz)) % 360.0, 3)


def right_of(dx, dz):
    return dz, -dx


# ---- the world ----

def road(name, x0, z0, x1, z1):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx = abs(x1 - x0) + ROAD_WIDTH
    sz = abs(z1 - z0) + ROAD_WIDTH
    return obj(name, [cx, 0.02, cz], [mesh("box", [sx, 0.04, sz], [0.24, 0.25, 0.27])])


ROADS = [
    ("RoadSouthEastWest", -120, 0, 120, 0),
    ("RoadTerminal", -120, 80, 120, 80),
    ("RoadFarSouth", -120, -80, 0, -80),
    ("RoadWest", -120, -80, -120, 80),
    ("RoadMiddle", 0, -80, 0, 80),
    ("RoadEast", 80, 0, 80, 80),
    ("RoadFarEast", 120, 0, 120, 80),
]


def building(name, x, z, w, h, d, color):
    return {"template": "building", "name": name, "position": [x, 0, z], "scale": [w, h, d],
            "set": {"Body": {"Mesh": {"color": color}}}}


# The drivable area: a fence with a kerb all round it, well clear of the roads and buildings.
FENCE = (-150.0, -110.0, 150.0, 145.0)  # x0, z0, x1, z1
# Beyond it the flying levels' terrain: flat under the airfield, hills past it, mountains
# further out. The ground's samples (and the hills' collider, which follows them) lie 96 apart: a
# margin of two of them keeps every slope between a flat sample and a raised one outside the
# fence, where the bus never goes.
TERRAIN = {"type": "Terrain", "seed": 11, "hillHeight": 140, "hillSize": 1200, "margin": 220,
           "ramp": 600, "colliderExtent": 1500}


def fence_side(name, x0, z0, x1, z1):
    """A kerb the bus stops against (a solid box, not a building: no crash), with posts and a
    rail on it."""
    length = math.hypot(x1 - x0, z1 - z0)
    posts = int(length // 12)
    return obj(name, [(x0 + x1) / 2, 0, (z0 + z1) / 2], [
        {"type": "Collider", "size": [length, 3.0, 0.6], "center": [0, 1.5, 0]},
    ], [
        obj("Kerb", [0, 0.15, 0], [mesh("box", [length, 0.3, 0.6], [0.7, 0.7, 0.68])]),
        obj("Rail", [0, 1.15, 0], [mesh("box", [length, 0.1, 0.1], [0.92, 0.92, 0.9])]),
    ] + [obj(f"Post{i}", [-length / 2 + length * i / posts, 0.7, 0],
             [mesh("cylinder", [0.15, 1.2, 0.15], [0.5, 0.5, 0.52])]) for i in range(posts + 1)],
        rotation=[0, yaw_of(x1 - x0, z1 - z0) - 90, 0])


def fence():
    x0, z0, x1, z1 = FENCE
    return obj("Fence", children=[
        fence_side("South", x0, z0, x1, z0), fence_side("North", x0, z1, x1, z1),
        fence_side("West", x0, z0, x0, z1), fence_side("East", x1, z0, x1, z1)])


def world():
    ground = obj("Ground", [0, 0, 0], [{"type": "Collider", "shape": "plane"}])
    terrain = obj("Terrain", [0, 0, 0], [TERRAIN])
    roads = obj("Roads", children=[road(*r) for r in ROADS] + [
        # Long enough to pull in from the lane and stand straight between the markers.
        obj(f"LayBy{i + 1}", [x + 2, 0.03, BAY_Z], [mesh("box", [36, 0.04, 8], [0.3, 0.31, 0.33])])
        for i, x in enumerate(BAYS)])
    buildings = obj("Buildings", children=[
        building("Terminal", -20, 118, 170, 16, 22, [0.78, 0.8, 0.84]),
        building("HangarWest", -60, -42, 34, 12, 26, [0.7, 0.66, 0.58]),
        building("HangarEast", 40, -45, 40, 14, 30, [0.66, 0.68, 0.7]),
        building("CargoShed", -60, 40, 40, 8, 30, [0.75, 0.6, 0.45]),
        building("FuelDepot", 40, 40, 30, 6, 24, [0.8, 0.78, 0.7]),
        building("Tower", 100, 40, 10, 26, 10, [0.85, 0.85, 0.88]),
    ])
    return [ground, terrain, roads, buildings, fence()]


# ---- junctions ----

def head(name, cx, cz, dx, dz):
    """A signal head for traffic arriving along (dx, dz), on its right-hand roadside, facing it,
    with the stop line across the approach lane as its fourth child."""
    rx, rz = right_of(dx, dz)
    hx, hz = cx - 8.0 * dx + 6.0 * rx, cz - 8.0 * dz + 6.0 * rz
    lamp = lambda n, y, c: obj(n, [0, y, 0.3], [mesh("sphere", [0.5, 0.5, 0.5], c)])
    return obj(name, [hx, 0, hz], None, [
        lamp("Red", 4.8, [1, 0.12, 0.1]),
        lamp("Yellow", 4.2, [1, 0.8, 0.1]),
        lamp("Green", 3.6, [0.15, 0.95, 0.3]),
        # Local x is the head's right, which is the approaching driver's left: the lane is 3.5
        # towards the road's centre from the pole.
        obj("StopLine", [3.5, 0, -0.5], [
            {"type": "Collider", "raysOnly": True, "size": [5, 1.6, 0.4], "center": [0, 0.9, 0]}],
            [obj("Paint", [0, 0.05, 0], [mesh("box", [5, 0.04, 0.5], [0.95, 0.95, 0.95])])],
            tag="sigstop"),
        obj("Pole", [0, 2.6, 0], [mesh("cylinder", [0.25, 5.2, 0.25], [0.2, 0.2, 0.22])]),
        obj("Housing", [0, 4.2, 0], [mesh("box", [0.7, 2.0, 0.5], [0.08, 0.08, 0.09])]),
    ], rotation=[0, yaw_of(-dx, -dz), 0])


def junctions():
    four = obj("Chowk4", [0, 0, 0], [{"type": "ChowkSignalManager", "signalChowkType": 4,
                                      "greenLightDelay": 8, "YellowLightDelay": 2,
                                      "RedLightDelay": 6}],
               [head("Head0", 0, 0, 0, 1), head("Head1", 0, 0, -1, 0),
                head("Head2", 0, 0, 0, -1), head("Head3", 0, 0, 1, 0)])
    # The heads are placed in world coordinates: the junction object stays at the origin.
    three = obj("Chowk3", [0, 0, 0], [{"type": "ChowkSignalManager", "signalChowkType": 3,
                                       "greenLightDelay": 10, "YellowLightDelay": 2,
                                       "RedLightDelay": 8}],
                [head("Head0", 80, 0, 1, 0), head("Head1", 80, 0, 0, -1),
                 head("Head2", 80, 0, -1, 0)])
    return obj("Junctions", children=[four, three])


# ---- traffic ----

def block_loop(x0, z0, x1, z1):
    """The right-hand lane round a block, the block on the cars' right, corners rounded."""
    corners = [(x0 + LANE, z0 + LANE), (x0 + LANE, z1 - LANE), (x1 - LANE, z1 - LANE),
               (x1 - LANE, z0 + LANE)]
    points = []
    r = 5.0
    for i, (cx, cz) in enumerate(corners):
        px, pz = corners[i - 1]
        nx, nz = corners[(i + 1) % 4]
        a = math.hypot(cx - px, cz - pz)
        b = math.hypot(nx - cx, nz - cz)
        points.append((cx + (px - cx) * r / a, cz + (pz - cz) * r / a))
        points.append((cx + (px - cx) * r * 0.3 / a + (nx - cx) * r * 0.3 / b,
                       cz + (pz - cz) * r * 0.3 / a + (nz - cz) * r * 0.3 / b))
        points.append((cx + (nx - cx) * r / b, cz + (nz - cz) * r / b))
    return points


LOOPS = {
    "LoopA": (-120, 0, 0, 80),
    "LoopB": (0, 0, 80, 80),
    "LoopC": (80, 0, 120, 80),
    "LoopD": (-120, -80, 0, 0),
}
CAR_COLORS = [[0.95, 0.75, 0.1], [0.9, 0.92, 0.95], [0.2, 0.5, 0.85], [0.85, 0.3, 0.25],
              [0.3, 0.7, 0.4], [0.95, 0.55, 0.15], [0.55, 0.35, 0.75], [0.75, 0.75, 0.78]]


CAR_HOLD = 4.6  # from a car's middle: it waits 2.5 behind the bus


def car(name, loop, start, speed, color):
    points = block_loop(*LOOPS[loop])
    x, z = points[start]
    nx, nz = points[(start + 1) % len(points)]
    wheel = lambda n, px, pz: obj(n, [px, 0.4, pz], [{"type": "rotateTyres", "speed": 8}], [
        obj("Tyre", [0, 0, 0], [mesh("cylinder", [0.8, 0.3, 0.8], [0.1, 0.1, 0.1])],
            rotation=[0, 0, 90])])
    # The rays start inside the car, so a bus right at its nose is still seen.
    ray = lambda n, px: obj(n, [px, 0.8, 0])
    return obj(name, [x, 0, z], [
        {"type": "RigidBody", "mass": 1, "isKinematic": True, "useGravity": False},
        {"type": "Collider", "size": [2, 1.4, 4.2], "center": [0, 0.85, 0]},
        {"type": "NavAgent", "speed": speed},
        {"type": "TrafficMover", "path": f"Traffic/{loop}", "next": (start + 1) % len(points)},
        {"type": "DetectPlayerAhead", "left": "./RayLeft", "right": "./RayRight",
         "center": "./RayCenter", "holdDistance": CAR_HOLD},
        {"type": "checkSignals", "eye": "./RayCenter", "holdDistance": 3},
        {"type": "TraficCarManager"},
    ], [
        obj("Body", [0, 0.75, 0], [mesh("box", [1.9, 0.8, 4.1], color)]),
        obj("Cabin", [0, 1.45, -0.3], [mesh("box", [1.7, 0.6, 2.2], [0.25, 0.3, 0.35])]),
        wheel("WheelFL", -0.95, 1.3), wheel("WheelFR", 0.95, 1.3),
        wheel("WheelRL", -0.95, -1.3), wheel("WheelRR", 0.95, -1.3),
        ray("RayCenter", 0), ray("RayLeft", -0.8), ray("RayRight", 0.8),
    ], tag="trafic", rotation=[0, yaw_of(nx - x, nz - z), 0])


def traffic():
    paths = [obj(n, children=[obj(f"P{i}", [x, 0, z]) for i, (x, z) in enumerate(block_loop(*b))])
             for n, b in LOOPS.items()]
    cars = [
        car("CarA1", "LoopA", 4, 7, CAR_COLORS[0]), car("CarA2", "LoopA", 10, 6, CAR_COLORS[1]),
        car("CarB1", "LoopB", 1, 7, CAR_COLORS[2]), car("CarB2", "LoopB", 7, 6.5, CAR_COLORS[3]),
        car("CarC1", "LoopC", 1, 6, CAR_COLORS[4]), car("CarC2", "LoopC", 7, 7, CAR_COLORS[5]),
        car("CarD1", "LoopD", 1, 7, CAR_COLORS[6]), car("CarD2", "LoopD", 7, 6, CAR_COLORS[7]),
    ]
    return obj("Traffic", children=paths + cars)


# ---- bays and passengers ----

def passenger(name, x, color):
    limb = lambda n, px, py, length, c: obj(n, [px, py, 0], None, [
        obj("Mesh", [0, -length / 2, 0], [mesh("box", [0.18, length, 0.2], c)])])
    return obj(name, [x, 0.9, 0], [
        {"type": "characterMovement", "enabled": False, "dollar": "Canvas/Dash/Fare", "cashtext": "Canvas/Dash/Cash"},
        {"type": "Animator", "legs": ["./LegLeft", "./LegRight", "./ArmRight", "./ArmLeft"],
         "swingDegrees": 28, "stridesPerSecond": 1.8},
    ], [
        obj("Torso", [0, 0.35, 0], [mesh("box", [0.5, 0.7, 0.3], color)]),
        obj("Head", [0, 0.9, 0], [mesh("sphere", [0.3, 0.3, 0.3], [0.9, 0.75, 0.6])]),
        limb("LegLeft", -0.13, 0, 0.85, [0.2, 0.22, 0.3]),
        limb("LegRight", 0.13, 0, 0.85, [0.2, 0.22, 0.3]),
        limb("ArmLeft", -0.34, 0.65, 0.6, color),
        limb("ArmRight", 0.34, 0.65, 0.6, color),
    ], rotation=[0, 0, 0])


def bay(index, x):
    """A bay for a westbound bus: its local +z points west (the bus's way), +x north."""
    arrows = [obj(f"Arrow{i}", [0, 7.2 - 0.8 * i, 0], [mesh("cone", [1.0, 0.7, 1.0],
                                                             [1, 0.85, 0.1])], rotation=[180, 0, 0])
              for i in range(3)]
    coins = [obj(f"Coin{i}", [0, 1.4, -3 + 3 * i], [{"type": "RotateCoin", "rotationvalue": 3}],
                 [obj("Disc", [0, 0, 0], [mesh("cylinder", [1.0, 0.12, 1.0], [1, 0.8, 0.15])])],
                 rotation=[-90, 0, 0])
             for i in range(3)]
    marker = lambda n, px, pz: obj(n, [px, 0.6, pz], [
        {"type": "Collider", "isTrigger": True, "size": [1.0, 1.2, 2.0]}], tag=n)
    colors = [[0.85, 0.25, 0.25], [0.25, 0.45, 0.85], [0.3, 0.7, 0.35]]
    # Passengers stand north of the bay facing south, which in the bay's axes is -x.
    group = obj("passenger", [PASSENGER_Z - BAY_Z, 0, 0], None,
                [passenger(f"Passenger{i}", 0, colors[i]) for i in range(3)])
    for i, p in enumerate(group["children"]):
        p["position"] = [0, 0.9, 0.9 + 1.6 * i]
        p["rotation"] = [0, 270, 0]
    paint = obj("Paint", [0, 0.06, 0], None, [
        obj("SideNorth", [1.9, 0, 0], [mesh("box", [0.2, 0.04, 12], [1, 1, 1])]),
        obj("SideSouth", [-1.9, 0, 0], [mesh("box", [0.2, 0.04, 12], [1, 1, 1])]),
        obj("End", [0, 0, 6], [mesh("box", [4, 0.04, 0.2], [1, 1, 1])]),
    ])
    return obj(f"Bay{index + 1}", [x, 0, BAY_Z], None, [
        obj("Sign", [0, 0, 0], [{"type": "ParkingAnimScript"}], arrows),
        obj("Coins", [0, 0, 0], None, coins),
        obj("Markers", [0, 0, 0], None, [
            marker("park1", 1.0, 3.5), marker("park2", -1.0, 3.5),
            marker("park3", 1.0, -3.5), marker("park4", -1.0, -3.5)]),
        group,
        paint,
        # The painted floor the bus stops on: the HUD's marker frames it.
        obj("Floor", [0, 0.055, 0], [mesh("box", [3.6, 0.01, 12], [0.52, 0.46, 0.22])]),
    ], rotation=[0, 270, 0])


# ---- the terminal exit ----

EXIT_X = -100.0


def terminal_exit():
    """Where the shift ends once every bay has boarded: a gate over the terminal road's west end,
    its westbound lane painted green."""
    green = [0.2, 0.7, 0.35]
    post = lambda n, z: obj(n, [0, 3, z], [mesh("cylinder", [0.4, 6, 0.4], [0.85, 0.85, 0.88])])
    return obj("TerminalExit", [EXIT_X, 0, 80], children=[
        obj("Floor", [0, 0.055, LANE], [mesh("box", [8, 0.01, 5], green)]),
        post("PostSouth", -6.5), post("PostNorth", 6.5),
        obj("Beam", [0, 6.2, 0], [mesh("box", [0.5, 0.5, 13.4], [0.85, 0.85, 0.88])]),
        obj("Sign", [0, 7.3, 0], [mesh("box", [0.3, 1.6, 6], green)]),
    ])


# ---- the bus ----

BUS_START = [-60.0, 0.7, -2.5]


def bus():
    wheel = lambda n, px, pz: obj(n, [px, 0.0, pz], [
        {"type": "WheelCollider", "radius": 0.55, "suspensionDistance": 0.35,
         "suspensionStiffness": 40, "dampingCompression": 3, "dampingRelaxation": 4,
         "frictionSlip": 3, "wheelDampingRate": 0.02, "rollingResistance": 0.02}],
        [obj("Tyre", [0, 0, 0], [mesh("cylinder", [1.1, 0.4, 1.1], [0.1, 0.1, 0.1])],
             rotation=[0, 0, 90])])
    lamp = lambda n, px, pz: obj(n, [px, 0.4, pz], [mesh("box", [0.3, 0.25, 0.15], [1, 0.6, 0.05])])
    return obj("Bus", BUS_START, [
        {"type": "RigidBody", "mass": 1, "drag": 0.02, "angularDrag": 0.8},
        {"type": "Collider", "size": [2.6, 2.8, 10.5], "center": [0, 1.25, 0]},
        {"type": "Collider", "isTrigger": True, "size": [3.4, 2.4, 13], "center": [0, 1.2, 1.0]},
        {"type": "BusUserControl", "throtleInput": "Canvas/Panel/Throttle"},
        {"type": "checkparking", "parkingbar": "Canvas/ParkingBar/Fill", "controls": "Canvas/Panel",
         "sound": "SoundManager", "gamecond": "Gameplay", "campos": "Gameplay",
         "heliSound": "./EngineSound", "SchoolLastParking": None},
        {"type": "checkSignalForPlayer", "distance": 20, "distance1": 6.5},
        {"type": "RedLightCue", "monitor": ".", "cue": "Canvas/RedLight"},
        {"type": "SpeedoMeterWorking", "sppedText": "Canvas/Dash/Speed/Value"},
        {"type": "GearReadout", "gearText": "Canvas/Dash/Gear/Value"},
    ], [
        obj("BodyShell", [0, 1.3, 0], [mesh("box", [2.55, 2.7, 10.4], [0.95, 0.95, 0.97])]),
        obj("Stripe", [0, 0.8, 0], [mesh("box", [2.6, 0.35, 10.45], [0.1, 0.45, 0.8])]),
        obj("Windscreen", [0, 1.9, 5.21], [mesh("box", [2.3, 1.2, 0.04], [0.2, 0.3, 0.4])]),
        obj("Windows", [0, 1.95, -0.3], [mesh("box", [2.62, 0.9, 8.6], [0.25, 0.35, 0.45])]),
        wheel("WheelFL", -1.1, 3.6), wheel("WheelFR", 1.1, 3.6),
        wheel("WheelRL", -1.1, -3.4), wheel("WheelRR", 1.1, -3.4),
        obj("door", [1.55, 0.2, 2.5], tag="door"),
        obj("Indicators", [0, 0, 0], None, [
            obj("Right", [0, 0, 0], None, [lamp("Front", 1.2, 5.25), lamp("Rear", 1.2, -5.25)],
                active=False),
            obj("Left", [0, 0, 0], None, [lamp("Front", -1.2, 5.25), lamp("Rear", -1.2, -5.25)],
                active=False),
        ]),
        obj("campos", [0, 0, 0], None, [obj("Pivot", [0, 3, 0]), obj("Rear", [0, 4, -14])]),
        # Ahead of the nose: the camera behind the bus looks down the road, the bus in the lower
        # half of the picture, clear of the dialogs in the middle.
        obj("CameraTarget", [0, 1.5, 7]),
        obj("EngineSound"),
    ], tag="Player", rotation=[0, 90, 0])


def arc(cx, cz, r, a0, a1, n):
    """Points on a circle round (cx, cz), angles in degrees from +x toward +z, ends excluded."""
    return [("P", cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cz + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(1, n)]


def route():
    """The autopilot's way: lane points, rounded through the two left turns, and an S into and
    out of each bay with a "Stop" point on the bay's centre."""
    points = [("P", -30, -2.5), ("P", 40, -2.5), ("P", 68, -2.5)]
    points += arc(68, 11.5, 14, -90, 0, 4)  # left at the three-way junction, onto x = 82.5
    points += [("P", 82.5, 20), ("P", 82.5, 62)]
    points += arc(62, 62, 20.5, 0, 90, 5)  # left onto the terminal road, westbound
    for x in BAYS:
        # From the lane straight onto the bay's axis; the stop faces the way the bay is driven.
        if x + 30 < points[-1][1]:  # a point on the lane to come in from, if it lies ahead
            points.append(("P", x + 30, 82.5))
        points += [("Stop", x, BAY_Z), ("P", x - 10, 88.5), ("P", x - 22, 85.0)]
    points.append(("P", -110, 82.5))
    return obj("Route", children=[
        obj(f"{kind}{i}", [x, 0, z], **({"rotation": [0, 270, 0]} if kind == "Stop" else {}))
        for i, (kind, x, z) in enumerate(points)])


# ---- canvas ----

def button(name, position, anchor, size, color, label, press, release=None, extra=None):
    o = {"template": "button", "name": name, "position": position,
         "set": {".": {"Button": {"press": press, "release": release or []},
                       "UiRect": {"size": size, "anchor": anchor}, "Image": {"color": color}},
                 "Label": {"Text": {"text": label}}}}
    if extra:
        o.update(extra)
    return o


def call(target, component, op, arg=None):
    c = {"target": target, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def lit(color):
    return {"name": "Lit", "active": False, "position": [0, -24, 0],
            "components": [{"type": "UiRect", "size": [80, 8]}, {"type": "Image", "color": color}]}


def readout(name, position, size, text, caption=None):
    """A dark box on the right-hand side with a figure in it, and a caption to its right."""
    children = [obj("Value", [0, 0, 0], [{"type": "UiRect", "size": size},
                                         {"type": "Text", "text": text, "size": 34}])]
    if caption:
        children[0]["position"] = [-22, 0, 0]
        children.append(obj("Unit", [size[0] / 2 - 30, -4, 0], [
            {"type": "UiRect", "size": [56, 30]},
            {"type": "Text", "text": caption, "size": 18, "color": [0.8, 0.85, 0.9, 1]}]))
    return obj(name, position, [{"type": "UiRect", "anchor": [1, 0], "size": size},
                                {"type": "Image", "color": [0, 0, 0, 0.5]}], children)


def dash(panel):
    """What the driver reads while the controls are away for a boarding: the speed, the gear,
    the cash and the fare each passenger pays as they board."""
    cash = copy.deepcopy(panel["Cash"])
    # Wider than the flight's, so that a shift's four or five figures keep clear of the caption.
    cash["position"] = [145, -45, 0]
    cash["components"][0]["size"] = [190, 40]
    cash["components"].append({"type": "Animation", "duration": 0.4, "swell": 0.3})
    # Under the cash it adds to, clear of the objective along the top.
    fare = obj("Fare", [145, -100, 0], [
        {"type": "UiRect", "anchor": [0, 1], "size": [150, 50]},
        {"type": "Text", "text": "+ 500", "size": 32, "color": [1.0, 0.85, 0.3, 1]},
        {"type": "Animation", "swell": 0.5, "hold": 0.8, "fade": 0.5}], active=False)
    return obj("Dash", children=[
        cash, fare,
        readout("Speed", [-235, 150, 0], [130, 64], "0", "km/h"),
        readout("Gear", [-135, 150, 0], [50, 64], "N"),
    ])


def minimap():
    """The map in the bottom left corner, over the indicators, where the ground close to the bus
    shows and goals seldom do: drawn from the roads, bays, junctions and the bus themselves."""
    return obj("Map", [120, 215, 0], [
        {"type": "UiRect", "anchor": [0, 0], "size": [200, 200]},
        {"type": "Image", "color": [0.12, 0.2, 0.12, 0.8]},
        {"type": "MiniMap", "centre": [0, 15], "span": 290, "vehicleColor": [1, 1, 1, 1]},
        {"type": "ShuttleMap", "map": ".", "roads": "Roads", "junctions": "Junctions",
         "shift": "Gameplay", "bus": "Bus"}])


def guide():
    """The flight HUD's goal marker, pointed at the shuttle's bays and exit: over the panels (it
    keeps clear of those drawn before it), under the dialogs."""
    flight = json.load(open(os.path.join(ROOT, "templates", "level_guide.json")))
    marker = next(c for c in flight["components"] if c["type"] == "GoalMarker")
    marker = dict(marker, goals="Gameplay")
    marker.pop("turnBack", None)  # the fence keeps the bus in: never far from its goals
    kept = [copy.deepcopy(c) for c in flight["children"] if c["name"] == "Marker"]
    return obj("Guide", components=[marker], children=kept)


def canvas():
    level = json.load(open(os.path.join(ROOT, "templates", "level_canvas.json")))
    dialogs = {o.get("name", o.get("template")): o for o in level["children"]}
    panel = {o["name"]: o for o in dialogs["Panel"]["children"]}
    gc = "Gameplay"
    throttle = copy.deepcopy(panel["Throttle"])
    caption = throttle["children"][1]["components"]
    caption[1]["text"] = "Drive"
    # Narrower than the flight lever's "Throttle", so the lever's caption stays on screen.
    caption[0]["size"] = [90, caption[0]["size"][1]]
    # The drive lever is the accelerator itself: no throttle setting to show beside it.
    throttle["children"] = [c for c in throttle["children"] if c["name"] != "Value"]
    brake = button("AirBrake", [-200, 60, 0], [1, 0], [170, 70], [0.7, 0.3, 0.2, 0.9], "Brake",
                   [call("Bus", "BusUserControl", "AirBrake", {"bool": True})],
                   [call("Bus", "BusUserControl", "AirBrake", {"bool": False})],
                   {"components": [{"type": "ActionButton", "action": "airBrake"}]})
    def signal(name, x, label, op, size=None):
        b = button(name, [x, 50, 0], [0, 0], [120, 64], [0.25, 0.3, 0.35, 0.9], label,
                   [call(gc, "GameControl", op, {"object": "."})], None,
                   {"children": [lit([1, 0.65, 0.1, 1])]})
        if size:
            b["set"]["Label"]["Text"]["size"] = size
        return b
    horn = button("Horn", [490, 50, 0], [0, 0], [120, 64], [0.25, 0.3, 0.35, 0.9], "Horn",
                  [call(gc, "GameControl", "HornBtnClick", {"object": "."})],
                  [call(gc, "GameControl", "HornBtnOff", {"object": "."})])
    radio = button("Radio", [630, 50, 0], [0, 0], [120, 64], [0.25, 0.3, 0.35, 0.9], "Radio",
                   [call(gc, "GameControl", "radiobtn")])
    camera = copy.deepcopy(panel["CameraSwitch"])
    controls = obj("Panel", children=[
        throttle, brake, copy.deepcopy(panel["PauseButton"]), camera,
        signal("LeftSignal", 70, "<", "leftSignal"),
        signal("Hazard", 210, "\u25b3", "ParkingSignal", 36),
        signal("RightSignal", 350, ">", "rightSignal"), horn, radio,
    ])
    objective = obj("Objective", [0, -40, 0], [
        {"type": "UiRect", "anchor": [0.5, 1], "size": [740, 40]},
        {"type": "Text", "text": "", "size": 22, "color": [1, 1, 1, 1]},
        {"type": "TextTyping", "text": ".", "textSpeed": 0.04}])
    bar = obj("ParkingBar", [0, 120, 0], [
        {"type": "UiRect", "anchor": [0.5, 0], "size": [420, 26]},
        {"type": "Image", "color": [0, 0, 0, 0.55]}], [
        obj("Fill", [0, 0, 0], [{"type": "UiRect", "size": [410, 18]},
                                {"type": "Image", "color": [0.2, 0.85, 0.35, 1], "fill": 0}])])

    def texts(dialog, title, message, with_keys=None):
        """A flying level's dialog with the shuttle's words; `with_keys` says them with the
        player's own keys and buttons ({tilt}, {airBrake}, ...) while they play with those."""
        d = copy.deepcopy(dialogs[dialog])
        own = d.get("set", {}).get(".", {})
        d["set"] = {"Title": {"Text": {"text": title}}, "Message": {"Text": {"text": message}}}
        if with_keys:
            d["set"]["Message"]["ControlWords"] = {"withKeys": with_keys}
        # A dialog's own settings carry over: opening over the others (pause, calibration), the
        # button it opens focused on, how long keys wait.
        if "Dialog" in own:
            d["set"]["."] = {"Dialog": own["Dialog"]}
        return d

    objective_dialog = texts("ObjectiveDialog", "Airport shuttle",
                             "Drive the shuttle to each marked bay at the terminal and stop inside "
                             "its markers: the passengers walk to the door and board.")
    objective_dialog["active"] = True
    control = texts("ControlDialog", "Steering",
                    "Tilt the device left and right to steer. The Drive lever drives, below its "
                    "mark it reverses; Brake stops.",
                    "Steer with {tilt}: a tap nudges the bus. {throttleUp} drives, {throttleDown} "
                    "reverses, {airBrake} brakes.")
    # The bus has no yaw buttons: both choices steer by the tilt, which on a desktop the arrow
    # keys give. They say so, on buttons wide enough for it.
    for choice, label, x in zip(control["children"], ["Steer with the device", "Steer with the keys"],
                                [-165, 165]):
        choice["set"]["Label"]["Text"]["text"] = label
        choice["set"]["."]["UiRect"]["size"] = [310, 64]
        choice["position"][0] = x
    calibration = texts("CalibrationDialog", "Calibrate",
                        "Hold the device the way you will drive, then confirm.",
                        "Let go of {tilt} so the bus goes straight, then confirm.")
    crashed = texts("CrashedDialog", "Crashed", "Watch a short video to drive on from here?")
    failed = texts("LevelFailDialog", "Shift over", "The shuttle is out of service. Try again?")
    pause = texts("PauseDialog", "Paused", "The shuttle is on hold.")
    star = lambda i: obj(f"Star{i}", [-60 + 60 * i, 100, 0], [
        {"type": "UiRect", "size": [34, 34]}, {"type": "Image", "color": [1, 0.85, 0.2, 1]},
        {"type": "starRotation", "speed": 90}])

    def row(name, y, caption, value, gold=False):
        return [obj(name + "Caption", [-110, y, 0], [{"type": "UiRect", "size": [300, 34]},
                                                     {"type": "Text", "text": caption, "size": 24}]),
                obj(name, [150, y, 0], [{"type": "UiRect", "size": [200, 34]},
                                        {"type": "Text", "text": value, "size": 28,
                                         "color": [1, 0.85, 0.3, 1] if gold else [1, 1, 1, 1]}])]

    done = {"template": "message_box", "name": "ShiftCompleteDialog", "active": False,
            "set": {".": {"Dialog": {"defaultButton": "./RestartButton"}},
                    "Title": {"Text": {"text": "Shift complete"}},
                    "Message": {"Text": {"text": ""}}},
            "children": [
                star(0), star(1), star(2),
                *row("Passengers", 55, "Passengers carried", "0"),
                *row("Time", 20, "Time taken", "0:00"),
                *row("RedLights", -15, "Red lights run", "0"),
                *row("Earned", -50, "Cash earned", "0", gold=True),
                obj("Best", [0, -90, 0], [{"type": "UiRect", "size": [640, 34]},
                                          {"type": "Text", "text": "", "size": 22,
                                           "color": [0.6, 0.9, 1.0, 1]}]),
                button("RestartButton", [-230, -150, 0], [0.5, 0.5], [200, 64],
                       [0.18, 0.45, 0.85], "Restart",
                       [call(gc, "GameControl", "RestartButtonClicked", {"object": "."})]),
                button("WatchReplayButton", [0, -150, 0], [0.5, 0.5], [200, 64],
                       [0.18, 0.45, 0.85], "Watch replay",
                       [call(gc, "RunRecorder", "WatchReplay")]),
                button("MainMenuButton", [230, -150, 0], [0.5, 0.5], [200, 64],
                       [0.18, 0.45, 0.85], "Main menu",
                       [call(gc, "GameControl", "MainMenuClicked", {"object": "."})]),
            ]}
    # Over the road ahead, below the objective line; the dialogs cover it.
    red_light = obj("RedLight", [0, 150, 0], [
        {"type": "UiRect", "size": [920, 56]},
        {"type": "Text", "text": "Red light: stop and wait for green", "size": 40,
         "color": [1.0, 0.4, 0.3, 1]}], active=False)
    # While a shift is watched again, the replay panel stands in front of the dialogs.
    children = [controls, dash(panel), minimap(), objective, bar, red_light, guide(), objective_dialog,
                control, calibration, failed, crashed, done, pause, {"template": "replay_panel"}]
    # The pause dialog's settings screen, as the flying levels have it.
    if "settings_dialog" in dialogs:
        children.append(copy.deepcopy(dialogs["settings_dialog"]))
    return obj("Canvas", children=children)


def gameplay():
    return obj("Gameplay", None, [
        {"type": "GameControl", "sound": "SoundManager", "pauseDialoge": "Canvas/PauseDialog",
         "CrashedDialoge": "Canvas/CrashedDialog", "noVideoNote": "Canvas/LevelFailDialog/NoVideo",
         "gamecond": ".", "HeliSound": "Bus/EngineSound",
         "ObjectiveDialoge": "Canvas/ObjectiveDialog", "controldialoge": "Canvas/ControlDialog",
         "carsignals": "Bus/Indicators", "leftSignalActiveBtn": "Canvas/Panel/LeftSignal/Lit",
         "rightSignalActiveBtn": "Canvas/Panel/RightSignal/Lit",
         "parkingSignalActiveBtn": "Canvas/Panel/Hazard/Lit"},
        {"type": "GameCompleteScript", "LevelFailDialog": "Canvas/LevelFailDialog",
         "CrashedDialoge": "Canvas/CrashedDialog", "planeUiControls": "Canvas/Panel",
         "failMessage": "Canvas/LevelFailDialog/Message", "hitBuildingMessage": "You hit a building",
         "hitCarMessage": "You hit a car"},
        {"type": "CameraController"},
        {"type": "RunRecorder", "levels": False},
        {"type": "ShuttleShift", "bays": [f"Bays/Bay{i + 1}" for i in range(len(BAYS))],
         "exit": "TerminalExit/Floor", "bus": "Bus", "signals": "Bus",
         "resultDialog": "Canvas/ShiftCompleteDialog",
         "cashEarned": "Canvas/ShiftCompleteDialog/Earned",
         "passengersText": "Canvas/ShiftCompleteDialog/Passengers",
         "timeText": "Canvas/ShiftCompleteDialog/Time",
         "redLightsText": "Canvas/ShiftCompleteDialog/RedLights",
         "bestText": "Canvas/ShiftCompleteDialog/Best",
         "cashtext": "Canvas/Dash/Cash", "controls": "Canvas/Panel", "objective": "Canvas/Objective",
         "objectiveText": "Pick up the passengers at the three bays, then leave by the exit."},
    ])


def scene():
    return {"objects": [
        obj("Constants", None, [{"type": "Constants"}]),
        {"template": "sound_board"},
        obj("Main Camera", [BUS_START[0] - 16, 8, BUS_START[2]], [
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 2500,
             "skyColor": [0.58, 0.76, 0.93], "fogStart": 300, "fogEnd": 1800},
            {"type": "FollowCamera", "target": "Bus/CameraTarget", "distance": 23, "height": 6.5,
             "views": [[23, 6.5], [36, 12], [14, 3.5]]},
            # A replay's cameras: the tower stands high over the bus's start, the driver sits at
            # the front.
            {"type": "ReplayCamera", "follow": ".", "view": ".", "towerOffset": [40, 28, 20],
             "pilotEye": [-0.6, 2.4, 4.4]}]),
        obj("Sun", None, [{"type": "DirectionalLight", "color": [1, 0.96, 0.88], "intensity": 0.8,
                           "ambient": 0.45}], rotation=[50, 35, 0]),
        *world(),
        junctions(),
        traffic(),
        obj("Bays", children=[bay(i, x) for i, x in enumerate(BAYS)]),
        terminal_exit(),
        bus(),
        route(),
        gameplay(),
        canvas(),
    ]}


def main():
    path = os.path.join(ROOT, "scenes", "shuttle.json")
    data = scene()
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
