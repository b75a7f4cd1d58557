#!/usr/bin/env python3
"""Real keys in the shuttle's window, in a virtual X server: Return answers the set-up dialogs,
then the test drives the bus to the bay the HUD's marker brackets and stops in it, with the
arrow keys, R and Space held as a player holds them, and the passengers board.

The game's play script (written here) checks the dialogs and the marker, and prints the bus and
the two cars whose lanes the way crosses every tenth of a second of game time; the test steers by
what it prints, waiting for each line, never for a fixed time. The way: east along the start's
road, north across the grass west of the middle road, across the terminal road when no car is
coming, east along the lay-bys and onto bay 1's axis, to a stop on its centre.
usage: shuttle_keys_in_xvfb.py TILTWING  (inside xvfb-run)"""
import math
import os
import queue
import re
import subprocess
import sys
import tempfile
import threading

GAME = sys.argv[1]
DRIVE_SECONDS = 75  # of game time the script prints the bus for
BAY = (40.0, 89.0)  # bay 1's centre; the bus comes in eastbound along z = 89
# The turn east is aimed short of the lay-bys: the wheels turn at a rate, so the bus swings wide,
# and a swing onto bay 2's axis at a walking pace would stop it there.
WAY = [(-28.0, -2.5), (-25.0, 10.0), (-25.0, 66.0), (-21.0, 83.0), (16.0, 85.5), (26.0, 89.0)]
# Lanes the way crosses, where service cars come: (the lane's z, the way's x there, the cars'
# direction of travel along x).
CROSSINGS = [(2.5, -25.0, -1.0), (77.5, -25.0, 1.0)]
BODY = re.compile(r"^(\S+): position \(([-\d.e+]+), [-\d.e+]+, ([-\d.e+]+)\) velocity "
                  r"\(([-\d.e+]+), [-\d.e+]+, ([-\d.e+]+)\)")


def script():
    lines = [
        "frames 1",
        "expect active Canvas/ObjectiveDialog true",
        "seconds 1.2",
        'print line "answer the objective"',
        "wait active Canvas/ObjectiveDialog false 60",
        "seconds 0.5",
        'print line "answer the steering choice"',
        "wait active Canvas/ControlDialog false 60",
        "seconds 0.5",
        'print line "answer the calibration"',
        "wait active Canvas/CalibrationDialog false 60",
        "expect timescale 1",
        "expect marker Canvas/Guide/Marker Bays/Bay1/Floor 0.01",
        'print line "drive"',
    ]
    for _ in range(DRIVE_SECONDS * 10):
        lines += ["seconds 0.1", "print body Bus", "print body Traffic/CarA1",
                  "print body Traffic/CarA2"]
    lines += [
        'print line "stand"',
        # The bay boarded and let the bus go: its passengers paid, and the marker moved on.
        "wait active Canvas/Panel true 30",
        "expect pref cash 1500",
        "expect active Bays/Bay1/passenger/Passenger2 false",
        "expect marker Canvas/Guide/Marker Bays/Bay2/Floor 0.01",
        'expect lines "error" 0',
    ]
    return "\n".join(lines) + "\n"


class Keys:
    """Keys held in the window, pressed and let go only on a change."""

    def __init__(self):
        self.down = set()

    def hold(self, wanted):
        for key in self.down - wanted:
            subprocess.run(["xdotool", "keyup", key], check=True)
        for key in wanted - self.down:
            subprocess.run(["xdotool", "keydown", key], check=True)
        self.down = set(wanted)

    def tap(self, key):
        subprocess.run(["xdotool", "key", key], check=True)


class Driver:
    """Steers for the next point of the way, then onto the bay's axis; keeps to a walking pace
    and waits before a lane a car is coming along."""

    def __init__(self):
        self.next = 0
        self.heading = 90.0
        self.stopped = False

    def keys(self, bus, cars):
        (x, z), (vx, vz) = bus
        speed = math.hypot(vx, vz)
        if speed > 0.5:
            self.heading = math.degrees(math.atan2(vx, vz))
        while self.next < len(WAY) and math.dist((x, z), WAY[self.next]) < 4.0:
            self.next += 1
        if self.next < len(WAY):
            aim, pace = WAY[self.next], 4.5
        else:
            aim, pace = (max(x, BAY[0] - 20) + 8.0, BAY[1]), 2.5
            to_go = BAY[0] - x
            pace = min(pace, max(0.6, math.sqrt(2.0 * 0.8 * max(0.0, to_go))))
            # At rest this close to the centre the bus is inside the bay's markers: on a busy
            # machine the keys come late and the bay may take the bus a little short of it.
            if to_go < 0.4 or self.stopped or (speed < 0.05 and to_go < 3.0):
                self.stopped = True
                return {"space"}
        if self.car_coming(x, z, cars):
            return {"space"}
        error = (math.degrees(math.atan2(aim[0] - x, aim[1] - z)) - self.heading + 180) % 360 - 180
        pace = min(pace, 2.5) if abs(error) > 25 else pace
        held = set()
        if error > 4:
            held.add("Right")
        elif error < -4:
            held.add("Left")
        if speed < pace - 0.3:
            held.add("r")
        elif speed > pace + 1.0:
            held.add("space")
        return held

    def car_coming(self, x, z, cars):
        for lane_z, lane_x, direction in CROSSINGS:
            if not (0.0 < lane_z - z < 9.0 and abs(x - lane_x) < 4.0):
                continue
            for cx, cz in cars:
                # Still to come past the way, and closer than 30.
                if abs(cz - lane_z) < 1.5 and 0.0 < (lane_x - cx) * direction < 30.0:
                    return True
        return False


def main():
    folder = tempfile.mkdtemp()
    play, log = (os.path.join(folder, n) for n in ("drive.play", "log.txt"))
    with open(play, "w") as f:
        f.write(script())
    env = dict(os.environ, LD_PRELOAD=os.environ.get("TILTWING_TEST_PRELOAD", ""))
    game = subprocess.Popen([GAME, "--prefs", ":memory:", "--scene", "Shuttle", "--fps", "20",
                             "--size", "960x540", "--log", log, "--script", play],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    try:
        return drive(game, Output(game))
    finally:
        if game.poll() is None:
            game.kill()


class Output:
    """The game's output line by line as it comes (a thread reads the pipe), kept for the end."""

    DEADLINE = 120  # seconds of real time for any one line to come, on a machine under load

    def __init__(self, game):
        self.lines, self.queue = [], queue.Queue()
        threading.Thread(target=self.read, args=(game.stdout,), daemon=True).start()

    def read(self, pipe):
        for line in pipe:
            self.lines.append(line.rstrip("\n"))
            self.queue.put(self.lines[-1])
        self.queue.put(None)  # the game has ended

    def next(self):
        try:
            return self.queue.get(timeout=self.DEADLINE)
        except queue.Empty:
            return None

    def wait_for(self, text):
        while (line := self.next()) is not None:
            if text in line:
                return True
        return False


def drive(game, out):
    window = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--name",
                             "^Tiltwing$"], capture_output=True, text=True).stdout.split()
    if not window:
        print("no game window")
        return 1
    # With no window manager the keys go where the pointer is.
    subprocess.run(["xdotool", "mousemove", "--window", window[0], "480", "60"], check=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    keys = Keys()
    for step in ("answer the objective", "answer the steering choice", "answer the calibration"):
        if not out.wait_for(step):
            print("the script never asked to " + step)
            return 1
        keys.tap("Return")
    if not out.wait_for("drive"):
        print("the game never started the drive")
        return 1
    driver, bus, cars, prints, stopped_at = Driver(), None, {}, 0, None
    while (line := out.next()) is not None and line != "stand":
        m = BODY.match(line)
        if not m:
            continue
        name, x, z, vx, vz = m.group(1), *map(float, m.groups()[1:])
        if name == "Bus":
            bus = ((x, z), (vx, vz))
            prints += 1
        else:
            cars[name] = (x, z)
            if bus and name == "Traffic/CarA2":
                keys.hold(driver.keys(bus, cars.values()))
                if driver.stopped and stopped_at is None:
                    stopped_at = prints / 10.0
    keys.hold({"space"})
    while out.next() is not None:  # the script's last checks, to the game's end
        pass
    status = game.wait()
    keys.hold(set())
    print("\n".join(out.lines)[-2000:])
    if stopped_at is None:
        print("the bus never reached the bay")
        return 1
    print(f"stopped in bay 1 after {stopped_at:.1f} s of driving")
    return status


if __name__ == "__main__":
    sys.exit(main())
