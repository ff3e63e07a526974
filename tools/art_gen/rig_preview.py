#!/usr/bin/env python3
"""Contact sheet of the rigs for checking them by eye: every rig assembled
from its rig.json at its real pixel size, posed a few ways (rest, strike
wind-up, strike, walk extremes, cast), on a ground line. Writes an SVG; turn
it into a PNG with rsvg-convert.

    python3 tools/art_gen/rig_preview.py OUT.svg [rig_id ...] [--poses | --strike] [--pivots]

--strike lays out a strike frame by frame at 60 frames per second, lunge
included, to check that it reads.
"""

import json
import math
import os
import re
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RIGS = os.path.join(ROOT, "content", "art", "rigs")
PPU = 120

# Rotations (degrees, counter-clockwise) a pose gives each motion, with the
# facing F applied where the game applies it.
POSES = {
    "rest": lambda n, F: 0,
    "windup": lambda n, F: {"arm_front": -55 * F}.get(n, 0),
    "strike": lambda n, F: {"arm_front": 45 * F, "body": -6 * F, "rider": -6 * F, "head": -9 * F}.get(n, 0),
    "walk+": lambda n, F: {"legs": 5, "leg_front": 10, "leg_back": -10, "arm_front": 12, "arm_back": -12,
                           "horse_front": 16, "horse_back": -16, "cape": -6 * F, "wing_front": 14,
                           "wing_back": 14, "tail": 7}.get(n, 0),
    "walk-": lambda n, F: {"legs": -5, "leg_front": -10, "leg_back": 10, "arm_front": -12, "arm_back": 12,
                           "horse_front": -16, "horse_back": 16, "cape": -6 * F, "wing_front": -14,
                           "wing_back": -14, "tail": -7}.get(n, 0),
    "cast": lambda n, F: 0,
}


def smooth(x):
    x = min(max(x, 0.0), 1.0)
    return x * x * (3 - 2 * x)


def strike_curve(t):
    """The game's strike: 0, -55 (wind-up), +45 (swing), back to 0 over 0.34 s."""
    if t >= 1:
        return 0
    if t < 0.35:
        return -55 * smooth(t / 0.35)
    if t < 0.55:
        return -55 + 100 * smooth((t - 0.35) / 0.2)
    return 45 - 45 * smooth((t - 0.55) / 0.45)


def strike_frame(frame):
    """The pose of the strike `frame` 60ths of a second after it starts: the
    front arm's angle, the lean, and the lunge's sideways offset in world units."""
    t = frame / 60.0
    c = strike_curve(t / 0.34)
    lean = -6 * max(c, 0) / 45
    lunge = math.sin(min(t / 0.16, 1.0) * math.pi) * 0.18 if t < 0.16 else 0.0
    return c, lean, lunge


def load(rig_id):
    with open(os.path.join(RIGS, rig_id, "rig.json")) as fh:
        rig = json.load(fh)
    parts = []
    for p in rig["parts"]:
        text = open(os.path.join(RIGS, rig_id, p["name"] + ".svg")).read()
        m = re.match(r'\s*<svg([^>]*)>(.*)</svg>\s*$', text, re.S)
        attrs, inner = m.group(1), m.group(2)
        w = int(re.search(r'width="(\d+)"', attrs).group(1))
        h = int(re.search(r'height="(\d+)"', attrs).group(1))
        pv = [float(v) for v in re.search(r'data-pivot="([^"]+)"', attrs).group(1).split()]
        parts.append(dict(p, w=w, h=h, pivot=pv, inner=inner))
    return rig, parts


def draw(rig, parts, fx, fy, pose, facing):
    out = []
    cast = pose == "cast"
    for p in sorted(parts, key=lambda q: q["order"]):
        if cast and p["name"] == "arm_front" and any(q["name"] == "arm_front_cast" for q in parts):
            continue
        if not cast and p["name"] == "arm_front_cast":
            continue
        x = fx + p["position"]["x"] * PPU
        y = fy - p["position"]["y"] * PPU
        left, top = x - p["pivot"][0] * p["w"], y - (1 - p["pivot"][1]) * p["h"]
        a = POSES[pose](p["name"], facing)
        out.append('<g transform="rotate(%.2f %.2f %.2f)"><svg x="%.2f" y="%.2f" width="%d" height="%d" '
                   'viewBox="0 0 %d %d">%s</svg></g>' % (-a, x, y, left, top, p["w"], p["h"], p["w"], p["h"], p["inner"]))
        out.append('<circle cx="%.1f" cy="%.1f" r="2" fill="#ff2d6f"/>' % (x, y)) if SHOW_PIVOTS else None
    b = rig["bounds"]
    out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#ffffff" stroke-opacity="0.25"/>'
               % (fx + b["x"] * PPU, fy - (b["y"] + b["height"]) * PPU, b["width"] * PPU, b["height"] * PPU))
    return [o for o in out if o]


SHOW_PIVOTS = False
OFFSETS = {}


def main(argv):
    global SHOW_PIVOTS
    out_path = argv[1]
    poses = "--poses" in argv
    SHOW_PIVOTS = "--pivots" in argv
    ids = [a for a in argv[2:] if not a.startswith("--")] or sorted(os.listdir(RIGS))
    ids = [i for i in ids if os.path.isfile(os.path.join(RIGS, i, "rig.json"))]
    cells = []
    strike = "--strike" in argv
    if strike:
        # One row per rig: every 60th of a second of a strike, lunge included.
        for k in range(21):
            c, lean, lunge = strike_frame(k)
            POSES["s%02d" % k] = (lambda c, lean: lambda n, F: {"arm_front": c * F, "body": lean * F, "rider": lean * F,
                                                                "head": 1.5 * lean * F, "neck": lean * F}.get(n, 0))(c, lean)
            OFFSETS["s%02d" % k] = lunge
        poses = True
    pose_list = [p for p in POSES if p.startswith("s")] if strike else (
        [p for p in POSES if not p.startswith("s")] if poses else ["rest"])
    for rid in ids:
        rig, parts = load(rid)
        b = rig["bounds"]
        facing = 1 if rid.startswith(("unit_", "hero", "prop_coffin")) else -1
        cells.append((rid, rig, parts, b, facing))
    cols = 1 if poses else 6
    cw = max(int((c[3]["width"] + 0.6) * PPU) for c in cells) * (len(pose_list) if poses else 1)
    if strike:
        cw = max(int((c[3]["width"] + 0.3) * PPU * 0.55) for c in cells) * len(pose_list) + 200
    cw = max(cw, 260)
    rows = []
    for i in range(0, len(cells), cols):
        rows.append(cells[i:i + cols])
    y = 0
    body = []
    for row in rows:
        hmax = max(int((c[3]["y"] + c[3]["height"] + 0.5) * PPU) for c in row)
        for j, (rid, rig, parts, b, facing) in enumerate(row):
            if poses:
                step = int((b["width"] + 0.6) * PPU)
                if strike:
                    step = int((b["width"] + 0.3) * PPU * 0.55)
                for k, pose in enumerate(pose_list):
                    fx = 30 + k * step - b["x"] * PPU + OFFSETS.get(pose, 0) * facing * PPU
                    body.extend(draw(rig, parts, fx, y + hmax, pose, facing))
            else:
                fx = j * cw + cw / 2 - (b["x"] + b["width"] / 2) * PPU
                body.extend(draw(rig, parts, fx, y + hmax, "rest", facing))
        body.append('<rect x="0" y="%d" width="100%%" height="3" fill="#5a4a36"/>' % (y + hmax))
        y += hmax + 24
    width = cw * (1 if poses else cols) + 60
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (width, y, width, y),
           '<rect width="100%" height="100%" fill="#6f8a4e"/>'] + body + ['</svg>']
    with open(out_path, "w") as fh:
        fh.write("\n".join(svg))


if __name__ == "__main__":
    main(sys.argv)
