#!/usr/bin/env python3
"""Writes bench/assets/scenes/level.json: a level-sized scene for the frame benchmark (runway,
50 rings, 200 buildings, an aircraft and the HUD), from the game's own templates."""
import json
import os
import random

random.seed(4)
here = os.path.dirname(os.path.abspath(__file__))
one = lambda o: json.dumps(o, separators=(", ", ": "))
objects = [
    {"name": "Main Camera", "position": [0, 7, -24], "rotation": [11, 0, 0],
     "components": [{"type": "Camera", "fogStart": 300, "fogEnd": 1600}]},
    {"name": "Sun", "rotation": [50, 35, 0], "components": [{"type": "DirectionalLight"}]},
    # The level's ground: four planes around the runway, so no ground is drawn under it.
    json.load(open(os.path.join(here, "..", "assets", "scenes", "level.json")))["objects"][4],
    {"template": "runway"},
    {"name": "Rings", "children": [
        {"template": "checkpoint", "name": "Ring%d" % i, "active": True,
         "position": [round(random.uniform(-40, 40), 1), round(random.uniform(15, 60), 1), 60 + 12 * i]}
        for i in range(50)]},
    {"name": "Buildings", "children": [
        {"template": "building", "name": "Block%d" % i,
         "position": [round((1 if i % 2 else -1) * random.uniform(40, 200), 1), 0,
                      round(random.uniform(-60, 900), 1)],
         "scale": [random.choice([10, 12, 16]), random.choice([8, 12, 20, 30]), random.choice([10, 14])]}
        for i in range(200)]},
    {"template": "aircraft_trainer"},
    {"name": "Canvas", "children": [
        {"name": "HUD", "children": [
            {"name": "CheckpointPanel", "position": [130, -50, 0],
             "components": [{"type": "UiRect", "anchor": [0, 1], "size": [220, 64]},
                            {"type": "Image", "color": [0, 0, 0, 0.5]}],
             "children": [{"name": "Counter", "components": [{"type": "Text", "text": "3 / 50", "size": 28}]}]},
            {"name": "GearLever", "position": [-80, 190, 0],
             "components": [{"type": "UiRect", "anchor": [1, 0], "size": [64, 300]},
                            {"type": "Slider", "value": 0.4}]},
            {"template": "button", "name": "Pause", "position": [-80, -50, 0],
             "set": {".": {"UiRect": {"anchor": [1, 1], "size": [120, 56]}}, "Label": {"Text": {"text": "Pause"}}}},
        ]}]},
]
with open(os.path.join(here, "assets", "scenes", "level.json"), "w") as f:
    f.write('{"objects": [\n' + ",\n".join("  " + one(o) for o in objects) + "\n]}\n")
