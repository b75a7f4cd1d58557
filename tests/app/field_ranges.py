#!/usr/bin/env python3
"""Every size, length and count scene data can set has a range in its one declaration.

Walks `tiltwing --types`: a whole-number field (a count, an index, a price: `int` or a list of
them) or a number field whose name says it is a size or a length must show its range, as in
"  hillSize: float (200 to 24000)". A value outside any sensible range can hang a level (a
collider grid of a billion cells) or overflow a conversion (a hill of size 0).

Usage: field_ranges.py TILTWING
"""
import re
import subprocess
import sys

# Words in a field's name that make a number a size or a length.
SIZE_WORDS = ("size", "length", "count", "extent", "cell", "radius", "distance", "height",
              "width", "depth", "margin", "ramp", "inset", "thickness", "clip", "range", "views",
              "flat", "spacing", "start", "line")

# Fields that match the rules above and legitimately take any value, each with its reason.
NO_RANGE = {
    "Terrain.seed": "any whole number is a landscape of its own",
}

NUMERIC = re.compile(r"^(list of )?(int|float|vector \[x, y(, z)?\])")
RANGED = re.compile(r" \(-?[0-9.e+]+ to -?[0-9.e+]+\)$")


def is_size_length_or_count(name, kind):
    if kind.removeprefix("list of ").startswith("int"):
        return True
    lowered = name.lower()
    return any(word in lowered for word in SIZE_WORDS)


def main():
    listing = subprocess.run([sys.argv[1], "--types"], check=True, capture_output=True,
                             text=True).stdout
    missing = []
    allowed_seen = set()
    component = None
    for line in listing.splitlines():
        if not line.startswith(" "):
            component = line
            continue
        field = re.match(r"^  ([A-Za-z_0-9]+): (.*)$", line)
        if not field:
            continue  # an operation
        name, kind = field.groups()
        if not NUMERIC.match(kind) or not is_size_length_or_count(name, kind):
            continue
        full = component + "." + name
        if full in NO_RANGE:
            allowed_seen.add(full)
            if RANGED.search(kind):
                missing.append(full + ": has a range, so take it off the list of fields without")
            continue
        if not RANGED.search(kind):
            missing.append(full + ": " + kind + " has no range")
    for gone in sorted(set(NO_RANGE) - allowed_seen):
        missing.append(gone + ": listed as needing no range, but there is no such number field")
    for problem in missing:
        print("field_ranges: " + problem)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
