#!/usr/bin/env python3
"""Checks every #include under src/ against the game's layers.

The table below is the architecture: a folder may include its own headers and those of the
folders it names, nothing else. The README's architecture section shows the same table.
Besides the table:
  - no game folder includes a backend header (src/platform/*/backend/) or a library the engine
    keeps private (SDL, Bullet, SQLite, ImGui, GL);
  - the engine (src/platform/ without the window) includes no window header and no game folder;
  - only the hosts (app, play) include engine_host.h: behaviours see the Engine alone;
  - no two parts of the platform (src/platform/core, ui, input, render, ...) include each other,
    but for the pairs in PLATFORM_CYCLES, which are to go.
Usage: check_layers.py SRC_DIR [WINDOW_SOURCE ...]
"""
import os
import re
import sys

ALLOWED = {
    "state": {"platform"},
    "presentation": {"platform"},
    "ads": {"platform", "state"},
    "level": {"platform", "state", "ads", "presentation", "controls"},
    "controls": {"platform", "level", "state", "presentation", "ads"},
    "menus": {"platform", "state", "ads", "presentation"},
    "traffic": {"platform", "state", "presentation", "level"},
    "autopilot": {"platform", "level", "controls"},
    "play": {"platform", "autopilot", "level", "state", "traffic"},
    "app": {"platform", "state", "level", "controls", "menus", "presentation", "ads",
            "autopilot", "play", "traffic"},
    "platform": set(),
}
# Parts of the platform that still include each other: the engine core owns the physics world and
# the ad networks, which are built on it. Nothing may be added here.
PLATFORM_CYCLES = {frozenset({"core", "ads"}), frozenset({"core", "physics"})}
# Folders that run the engine rather than run in it.
HOSTS = {"app", "play", "platform"}
ENGINE_HOST = "platform/core/engine_host.h"
# Libraries only the engine and the window may name.
PRIVATE_LIBRARIES = re.compile(
    r"^(SDL[^/]*\.h|SDL2/|bt[A-Z]\w*\.h|Bullet|LinearMath/|sqlite3\.h|imgui|backends/|epoxy/|"
    r"GL/|GLES|stb_)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def includes(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def problems(src, window_headers):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            folder = rel.split(os.sep)[0]
            if folder not in ALLOWED:
                yield f"{rel}: folder '{folder}' is not in the layer table of tools/check_layers.py"
                continue
            in_window = os.path.splitext(rel)[0] + ".h" in window_headers
            for number, system, target in includes(path):
                where = f"{rel}:{number}: #include {target}"
                if system:
                    if folder not in ("platform", "app") and PRIVATE_LIBRARIES.match(target):
                        yield f"{where}: game code reaches the engine's libraries through the engine's API"
                    continue
                top = target.split("/")[0]
                if top == folder:
                    continue
                if top not in ALLOWED:
                    continue  # a header next to the file, or a tests/ path
                if top not in ALLOWED[folder]:
                    yield f"{where}: '{folder}' may not include '{top}' (see the layer table)"
                elif top == "platform" and folder != "app" and "/backend/" in target:
                    yield f"{where}: backend headers are the engine's own; use the part's API header"
                elif target == ENGINE_HOST and folder not in HOSTS:
                    yield f"{where}: behaviours get the Engine (engine.h); the host's side is not theirs"
            if folder == "platform" and not in_window:
                for number, system, target in includes(path):
                    if not system and target in window_headers:
                        yield f"{rel}:{number}: #include {target}: the engine may not include the window"


def platform_part(rel):
    parts = rel.split(os.sep)
    return parts[1] if len(parts) > 2 and parts[0] == "platform" else None


def platform_cycles(src):
    """Pairs of platform parts that include each other, with one include of each way."""
    seen = {}
    for root, _, files in os.walk(os.path.join(src, "platform")):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(root, name), src)
            part = platform_part(rel)
            if not part:
                continue
            for number, system, target in includes(os.path.join(src, rel)):
                target_part = platform_part(target.replace("/", os.sep))
                if not system and target_part and target_part != part:
                    seen.setdefault((part, target_part), f"{rel}:{number}: #include {target}")
    for (a, b), where in sorted(seen.items()):
        if a < b and (b, a) in seen and frozenset({a, b}) not in PLATFORM_CYCLES:
            yield (f"{where} and {seen[(b, a)]}: platform parts '{a}' and '{b}' include each "
                   "other; one of them must not know the other")


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    src = argv[1]
    window_headers = {os.path.splitext(os.path.relpath(s, src))[0] + ".h" for s in argv[2:]}
    found = list(problems(src, window_headers)) + list(platform_cycles(src))
    for p in found:
        print(p)
    print(f"layers: {len(found)} include(s) against the layer table")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
