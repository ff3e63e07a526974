"""Backdrops (bg_*): the menu and title pictures, the five chapter maps and
the battle's parallax layers (sky, far, middle, ground) for night, day and
sunset. Battle layers are drawn at 120 px per world unit, the scale a
1920x1080 screen shows the battlefield at, and repeat seamlessly sideways."""

import math
import random

import svgkit as K
from palette import *  # noqa: F403
from svgkit import Svg, circle, ellipse, poly, rrect, write

FOLDER = "backdrops"
BATTLE_PPU = 120
# The full-screen menu pictures and maps are drawn for 1920x1080; lower this
# to rasterise them smaller (the game scales them to cover the screen).
MENU_SCALE = 1.0


def ridge(w, base, amp, waves, step=16, phase=0.0):
    """Points of a skyline that repeats exactly over the width w."""
    out = []
    for i in range(0, int(w / step) + 1):
        x = i * step
        y = base
        for k, (n, a) in enumerate(waves):
            y -= amp * a * math.sin(2 * math.pi * n * x / w + phase + k * 1.7)
        out.append((x, y))
    return out


def ridge_y(w, x, base, amp, waves, phase=0.0):
    """The height of ridge() at x."""
    y = base
    for k, (n, a) in enumerate(waves):
        y -= amp * a * math.sin(2 * math.pi * n * x / w + phase + k * 1.7)
    return y


def filled_ridge(w, h, points):
    return poly([(0, h + 2)] + points + [(w, h + 2)])


def pine(s, x, y, hgt, tri, outline=True):
    w = hgt * 0.42
    d = poly([(x, y - hgt), (x + w * 0.55, y - hgt * 0.55), (x + w * 0.3, y - hgt * 0.55), (x + w, y - hgt * 0.12),
              (x + w * 0.12, y - hgt * 0.12), (x + w * 0.12, y), (x - w * 0.12, y), (x - w * 0.12, y - hgt * 0.12),
              (x - w, y - hgt * 0.12), (x - w * 0.3, y - hgt * 0.55), (x - w * 0.55, y - hgt * 0.55)])
    s.shaded(d, tri, outline=outline, light=2, shadow=4)


def round_tree(s, x, y, hgt, tri, trunk=T_WOOD):
    s.shaded(rrect(x - hgt * 0.06, y - hgt * 0.5, hgt * 0.12, hgt * 0.5, 2), trunk, light=1.5, shadow=3)
    s.shaded(ellipse(x, y - hgt * 0.62, hgt * 0.34, hgt * 0.36), tri, light=3, shadow=6)


def dead_tree(s, x, y, hgt, color):
    sw = max(3, hgt * 0.06)
    s.line([(x, y), (x + hgt * 0.04, y - hgt * 0.6), (x - hgt * 0.2, y - hgt * 0.95)], color, sw * 1.4)
    s.line([(x + hgt * 0.03, y - hgt * 0.5), (x + hgt * 0.28, y - hgt * 0.8), (x + hgt * 0.36, y - hgt * 0.78)],
           color, sw)
    s.line([(x - hgt * 0.06, y - hgt * 0.75), (x - hgt * 0.3, y - hgt * 0.7)], color, sw * 0.8)


def tomb(s, x, y, hgt, tri, kind=0):
    w = hgt * 0.6
    if kind == 0:
        d = "M{0} {1} V{2} A{3} {3} 0 0 1 {4} {2} V{1} Z".format(K.f(x - w / 2), K.f(y), K.f(y - hgt + w / 2),
                                                                K.f(w / 2), K.f(x + w / 2))
    elif kind == 1:
        t = hgt * 0.14
        d = poly([(x - t, y), (x - t, y - hgt * 0.62), (x - w * 0.6, y - hgt * 0.62), (x - w * 0.6, y - hgt * 0.78),
                  (x - t, y - hgt * 0.78), (x - t, y - hgt), (x + t, y - hgt), (x + t, y - hgt * 0.78),
                  (x + w * 0.6, y - hgt * 0.78), (x + w * 0.6, y - hgt * 0.62), (x + t, y - hgt * 0.62), (x + t, y)])
    else:
        d = rrect(x - w / 2, y - hgt * 0.7, w, hgt * 0.7, 3)
    s.shaded(d, tri, light=2, shadow=4)


def castle(s, x, y, scale, tri, flag=CRIMSON, windows=None):
    """A kingdom castle silhouette, feet at (x, y)."""
    k = scale
    parts = [rrect(x - 90 * k, y - 110 * k, 180 * k, 110 * k, 0)]
    for tx, th, tw in ((-110, 170, 44), (110, 170, 44), (0, 230, 56), (-55, 140, 34), (55, 140, 34)):
        parts.append(rrect(x + (tx - tw / 2) * k, y - th * k, tw * k, th * k, 0))
    for p in parts:
        s.shaded(p, tri, light=2, shadow=4)
    for tx, th, tw in ((-110, 170, 44), (110, 170, 44), (0, 230, 56), (-55, 140, 34), (55, 140, 34)):
        cone = poly([(x + (tx - tw / 2 - 6) * k, y - th * k), (x + tx * k, y - (th + tw * 1.1) * k),
                     (x + (tx + tw / 2 + 6) * k, y - th * k)])
        s.shaded(cone, T_BLUE if tri[0] != "none" else tri, light=2, shadow=4)
        if flag and tx == 0:
            s.line([(x, y - (th + tw * 1.1) * k), (x, y - (th + tw * 1.1 + 40) * k)], OUTLINE, max(2, 3 * k))
            s.path(poly([(x, y - (th + tw * 1.1 + 40) * k), (x + 30 * k, y - (th + tw * 1.1 + 32) * k),
                         (x, y - (th + tw * 1.1 + 24) * k)]), flag)
        if windows:
            s.path(rrect(x + (tx - 5) * k, y - (th - 30) * k, 10 * k, 18 * k, 5 * k), windows)
    s.path(rrect(x - 20 * k, y - 50 * k, 40 * k, 50 * k, 20 * k), OUTLINE)


def watchtower(s, x, y, scale, tri, windows=None):
    """A lone square tower with battlements on a walled spur, feet at (x, y)."""
    k = scale
    s.shaded(rrect(x - 120 * k, y - 60 * k, 240 * k, 60 * k, 0), tri, light=2, shadow=4)
    for i in range(8):
        s.shaded(rrect(x + (-120 + i * 32) * k, y - 76 * k, 18 * k, 16 * k, 0), tri, light=1, shadow=2)
    s.shaded(rrect(x - 30 * k, y - 250 * k, 60 * k, 250 * k, 0), tri, light=2, shadow=4)
    for i in range(4):
        s.shaded(rrect(x + (-34 + i * 20) * k, y - 270 * k, 12 * k, 20 * k, 0), tri, light=1, shadow=2)
    if windows:
        for wy in (200, 140):
            s.path(rrect(x - 6 * k, y - wy * k, 12 * k, 22 * k, 6 * k), windows)


def windmill(s, x, y, scale, tri, windows=None):
    """A village windmill on a rise, sails crossed, feet at (x, y)."""
    k = scale
    s.shaded(poly([(x - 44 * k, y), (x - 28 * k, y - 150 * k), (x + 28 * k, y - 150 * k), (x + 44 * k, y)]), tri,
             light=2, shadow=4)
    s.shaded(poly([(x - 36 * k, y - 150 * k), (x, y - 186 * k), (x + 36 * k, y - 150 * k)]), tri, light=2, shadow=3)
    hub = (x, y - 150 * k)
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        ex, ey = hub[0] + 120 * k * math.cos(r), hub[1] + 120 * k * math.sin(r)
        nx, ny = -math.sin(r) * 16 * k, math.cos(r) * 16 * k
        s.shaded(poly([(hub[0], hub[1]), (ex, ey), (ex + nx, ey + ny), (hub[0] + nx * 0.3, hub[1] + ny * 0.3)]), tri,
                 light=1, shadow=2)
    if windows:
        s.path(rrect(x - 7 * k, y - 90 * k, 14 * k, 22 * k, 7 * k), windows)


# ---------------------------------------------------------------- battle layers
MOODS = {
    # suffix: sky stops, far fill, far light, mid (tri), ground grass (tri), road (tri), soil, accent light
    "": dict(sky=[(0, "#0e0b1e"), (0.55, "#2a2450"), (1, "#4a3a6a")], far=("#2e2a4a", "#3a3660", "#24203a"),
             mid=("#283a36", "#34504a", "#1c2a26"), grass=("#3e5a3a", "#527a4a", "#2a3e28"),
             road=("#6a5440", "#7e6650", "#4e3e30"), soil="#5e4436", glow=TEAL_GLOW, window="#f7d774"),
    "_day": dict(sky=[(0, "#5a9ad8"), (0.6, "#9ac8ec"), (1, "#d8ecf4")], far=("#8aa0b8", "#a4b8cc", "#72889e"),
                 mid=("#5e7e48", "#789a5a", "#46603a"), grass=("#6f8a4e", "#88a262", "#4f6a38"),
                 road=("#a8845a", "#bc9a70", "#8a6a44"), soil="#966d4b", glow=None, window=None),
    "_sunset": dict(sky=[(0, "#3a2a5a"), (0.45, "#a8506a"), (0.8, "#f0905a"), (1, "#f7c87a")],
                    far=("#6a4a68", "#845e7e", "#503852"), mid=("#4a4a3e", "#605e4c", "#34342c"),
                    grass=("#6a7044", "#82884e", "#4e5232"), road=("#a0704a", "#b8865e", "#7a5436"),
                    soil="#a0704a", glow=None, window="#f7d774"),
}


def sky(suffix, m):
    w, h = 960, 540
    s = Svg(w, h, ppu=BATTLE_PPU / 2)
    s.path(rrect(0, 0, w, h, 0), s.linear(m["sky"]))
    rnd = random.Random(7)
    if suffix == "":
        for _ in range(90):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.7), rnd.uniform(0.6, 1.8)
            s.path(circle(x, y, r), "#f3ecd9", opacity=rnd.uniform(0.4, 0.95))
        halo = s.radial([(0, "#d8e4f0", 0.5), (1, "#d8e4f0", 0)])
        s.path(circle(720, 120, 110), halo)
        s.shaded(circle(720, 120, 48), ("#e8eef4", "#ffffff", "#b8c4d4"), outline=False)
        for cx, cy, r in ((706, 108, 9), (734, 134, 6), (724, 100, 4)):
            s.path(circle(cx, cy, r), "#b8c4d4")
        for cx, cy in ((200, 150), (480, 90)):
            s.path(ellipse(cx, cy, 130, 14), "#4a3a6a", opacity=0.6)
    elif suffix == "_day":
        halo = s.radial([(0, "#fff4c8", 0.9), (1, "#fff4c8", 0)])
        s.path(circle(180, 100, 120), halo)
        s.path(circle(180, 100, 44), "#fff4c8")
        for cx, cy, sc in ((420, 110, 1.0), (760, 70, 0.8), (620, 200, 0.6), (90, 240, 0.7)):
            for dx, dy, r in ((0, 0, 40), (40, -14, 34), (80, 0, 36), (36, 10, 34)):
                s.path(circle(cx + dx * sc, cy + dy * sc, r * sc), "#ffffff", opacity=0.85)
            s.path(rrect(cx - 20 * sc, cy + 4 * sc, 130 * sc, 30 * sc, 15 * sc), "#ffffff", opacity=0.85)
    else:
        halo = s.radial([(0, "#fff0b0", 0.95), (0.4, "#f7c87a", 0.5), (1, "#f0905a", 0)])
        s.path(circle(480, 470, 260), halo)
        s.path(circle(480, 470, 70), "#fff0b0")
        for cx, cy, wd in ((200, 260, 260), (700, 200, 300), (520, 330, 200)):
            s.path(ellipse(cx, cy, wd / 2, 12), "#6a3a5a", opacity=0.55)
    write(FOLDER, "bg_sky" + suffix, s)


def far(suffix, m):
    w, h = 1920, 600
    s = Svg(w, h, ppu=BATTLE_PPU)
    s.ink = _mix(OUTLINE, m["far"][2], 0.6)
    # Two rows of distant hills; the kingdom's towers on the far ones.
    back = ridge(w, 330, 70, [(2, 1.0), (5, 0.35), (9, 0.15)])
    tri = m["far"]
    s.path(filled_ridge(w, h, back), tri[1], opacity=0.8)
    s.path("M" + " L".join(K.f(x) + " " + K.f(y) for x, y in back), "none", OUTLINE, 2, opacity=0.35)
    # One castle per repeat of the layer, with a watchtower and a windmill at
    # uneven spacing between, so the skyline never shows a row of twins.
    for x, sc, build in ((1380, 0.7, castle), (300, 0.55, watchtower), (760, 0.6, windmill)):
        # Sunk a little into the hill so no tower floats.
        y = ridge_y(w, x, 330, 70, [(2, 1.0), (5, 0.35), (9, 0.15)]) + 26
        s.path(ellipse(x, y + 6, 170 * sc, 40 * sc), tri[1], opacity=0.8)
        if build is castle:
            castle(s, x, y, sc, (tri[2], tri[0], tri[2]), flag=CRIMSON_SHADOW, windows=m["window"])
        else:
            build(s, x, y, sc, (tri[2], tri[0], tri[2]), windows=m["window"])
    front = ridge(w, 470, 50, [(3, 1.0), (7, 0.3)], phase=1.0)
    s.shaded(filled_ridge(w, h, front), tri, outline=False, light=3, shadow=0.1)
    s.path("M" + " L".join(K.f(x) + " " + K.f(y) for x, y in front), "none", OUTLINE, 3, opacity=0.5)
    # Haze at the foot so the far layer melts into the middle one.
    s.path(rrect(0, 420, w, 180, 0), s.linear([(0, tri[0], 0), (1, tri[0], 0.9)]))
    write(FOLDER, "bg_far" + suffix, s)


def mid(suffix, m):
    w, h = 1920, 432
    s = Svg(w, h, ppu=BATTLE_PPU)
    tri = m["mid"]
    s.ink = _mix(OUTLINE, tri[2], 0.45)
    line = ridge(w, 300, 26, [(4, 1.0), (9, 0.4)], step=12)
    rnd = random.Random(3 + len(suffix))
    # Trees behind the bank, spaced so the last ones wrap into the first.
    for i in range(22):
        x = (i + rnd.uniform(-0.3, 0.3)) * w / 22
        y = 300 - 26 * math.sin(2 * math.pi * 4 * x / w) + 10
        hgt = rnd.uniform(120, 210)
        for dx in (0, w, -w):
            if -150 < x + dx < w + 150:
                if suffix == "" and i % 3 == 0:
                    dead_tree(s, x + dx, y, hgt, tri[2])
                elif i % 2 == 0:
                    pine(s, x + dx, y, hgt, tri)
                else:
                    round_tree(s, x + dx, y, hgt * 0.9, tri)
    s.shaded(filled_ridge(w, h, line), (tri[2], tri[0], tri[2]), outline=False, light=3, shadow=0.1)
    s.path("M" + " L".join(K.f(x) + " " + K.f(y) for x, y in line), "none", s.ink, 4)
    # Tombstones and a fence along the bank: this is the undead's country.
    for i in range(12):
        x = (i + 0.5) * w / 12 + rnd.uniform(-30, 30)
        y = 300 - 26 * math.sin(2 * math.pi * 4 * x / w) + 24
        tomb(s, x, y, rnd.uniform(34, 52), T_STONE if suffix != "" else ("#5a5c66", "#6e7078", "#42444c"), i % 3)
    if m["glow"]:
        for i in range(9):
            x = (i + 0.3) * w / 9
            g = s.radial([(0, m["glow"], 0.5), (1, m["glow"], 0)])
            s.path(circle(x, 250 + 30 * math.sin(i), 26), g)
    write(FOLDER, "bg_mid" + suffix, s)


def ground(suffix, m):
    w, h = 1920, 144
    s = Svg(w, h, ppu=BATTLE_PPU)
    grass, road = m["grass"], m["road"]
    # Grass bank at the top, the road where the armies walk, soil colour at the foot.
    s.path(rrect(0, 0, w, h, 0), s.linear([(0, grass[0]), (0.3, grass[2]), (0.36, road[0]), (0.85, road[2]),
                                           (1, m["soil"])]))
    edge = ridge(w, 40, 4, [(12, 1.0), (31, 0.5)], step=8)
    s.path(poly([(0, 0)] + edge + [(w, 0)]), grass[0])
    s.path("M" + " L".join(K.f(x) + " " + K.f(y) for x, y in edge), "none", OUTLINE, 3, opacity=0.6)
    rnd = random.Random(11)
    for i in range(60):
        x = i * w / 60 + rnd.uniform(0, 20)
        s.path(poly([(x, 12), (x + 5, -2 + rnd.uniform(0, 6)), (x + 8, 12)]), grass[1], opacity=0.8)
    # Ruts and stones on the road.
    for y in (72, 104):
        s.path("M0 %d H%d" % (y, w), "none", road[2], 3, opacity=0.6)
    for i in range(40):
        x = i * w / 40 + rnd.uniform(0, 30)
        y = rnd.uniform(56, 126)
        r = rnd.uniform(3, 7)
        s.path(ellipse(x, y, r * 1.4, r), road[1], opacity=0.9)
        s.path(ellipse(x + 1, y + r * 0.5, r * 1.2, r * 0.4), road[2], opacity=0.8)
    write(FOLDER, "bg_ground" + suffix, s)


# ---------------------------------------------------------------- menu pictures
def vignette(s, w, h, strength=0.75):
    g = s.radial([(0.5, "#000000", 0), (1, "#000000", strength)], r=0.75)
    s.path(rrect(0, 0, w, h, 0), g)


def menu_common():
    w, h = 1920, 1080
    s = Svg(w, h, scale=MENU_SCALE)
    s.path(rrect(0, 0, w, h, 0), s.linear([(0, "#1a1428"), (0.6, "#2b2340"), (1, "#1c1826")]))
    glow = s.radial([(0, TEAL, 0.18), (1, TEAL, 0)])
    s.path(ellipse(960, 700, 900, 300), glow)
    hills = ridge(w, 820, 40, [(2, 1.0), (5, 0.3)])
    s.path(filled_ridge(w, h, hills), "#221c30")
    rnd = random.Random(5)
    for i in range(16):
        x = 60 + i * 120 + rnd.uniform(-30, 30)
        y = 820 - 40 * math.sin(2 * math.pi * 2 * x / w) + 30
        tomb(s, x, y, rnd.uniform(50, 90), ("#2e2840", "#3b3450", "#221c30"), i % 3)
    for x in (160, 1760):
        dead_tree(s, x, 860, 380, "#15111c")
    s.path(rrect(0, 900, w, 180, 0), "#15111c")
    s.path(rrect(0, 700, w, 380, 0), s.linear([(0, "#2b2340", 0), (0.5, "#3d3550", 0.5), (1, "#2b2340", 0)]))
    vignette(s, w, h)
    write(FOLDER, "bg_menu_common", s)


def menu_title():
    w, h = 1920, 1080
    s = Svg(w, h, scale=MENU_SCALE)
    s.path(rrect(0, 0, w, h, 0), s.linear([(0, "#0e0b1e"), (0.5, "#3a2a5a"), (0.8, "#a8506a"), (1, "#f0905a")]))
    rnd = random.Random(9)
    for _ in range(140):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 500)
        s.path(circle(x, y, rnd.uniform(0.8, 2.4)), "#f3ecd9", opacity=rnd.uniform(0.3, 0.9))
    halo = s.radial([(0, "#e8eef4", 0.5), (1, "#e8eef4", 0)])
    s.path(circle(960, 330, 330), halo)
    s.shaded(circle(960, 330, 150), ("#e8eef4", "#ffffff", "#b8c4d4"), outline=False, light=6, shadow=14)
    for cx, cy, r in ((920, 300, 24), (1010, 370, 16), (990, 280, 10)):
        s.path(circle(cx, cy, r), "#c8d2de")
    # The bright kingdom on the right, across the valley.
    far_hills = ridge(w, 760, 50, [(2, 1.0), (3, 0.5)])
    s.path(filled_ridge(w, h, far_hills), "#4a3a5a")
    castle(s, 1500, 740, 1.6, ("#6a5a7a", "#8a7a9a", "#4a3e5a"), flag=CRIMSON, windows="#f7d774")
    s.path(rrect(0, 700, w, 200, 0), s.linear([(0, "#f0905a", 0), (1, "#a8506a", 0.5)]))
    # The undead host on the dark hill to the left.
    hill = poly([(0, h), (0, 700), (300, 690), (620, 760), (900, 860), (1200, 960), (1400, h)])
    s.path(hill, "#15111c")
    for i in range(40):
        x = 40 + i * 24 + rnd.uniform(-8, 8)
        y = 700 + i * 6 + rnd.uniform(-10, 10)
        if x > 1000:
            break
        hgt = rnd.uniform(50, 80)
        s.path(ellipse(x, y - hgt * 0.8, hgt * 0.14, hgt * 0.16), "#15111c")
        s.path(rrect(x - hgt * 0.12, y - hgt * 0.66, hgt * 0.24, hgt * 0.66, 4), "#15111c")
        s.line([(x + hgt * 0.12, y - hgt * 0.3), (x + hgt * 0.3, y - hgt * 1.3)], "#15111c", 3)
        s.path(circle(x - hgt * 0.04, y - hgt * 0.8, 2.4), TEAL_GLOW)
        s.path(circle(x + hgt * 0.06, y - hgt * 0.8, 2.4), TEAL_GLOW)
    # The Revenant on horseback at the head of the host.
    rx, ry = 640, 770
    # Standing against the moon, at the head of the host.
    s.begin(transform="translate(980,890) scale(1.45) translate(-640,-770)")
    ink = "#0c0a10"
    s.path(ellipse(rx, ry - 78, 78, 32), ink)
    s.path(poly([(rx + 40, ry - 100), (rx + 78, ry - 156), (rx + 98, ry - 146), (rx + 72, ry - 78)]), ink)
    s.path(poly([(rx + 74, ry - 160), (rx + 84, ry - 178), (rx + 90, ry - 158), (rx + 126, ry - 134),
                 (rx + 118, ry - 118), (rx + 84, ry - 130)]), ink)
    for x0, x1 in ((rx + 44, rx + 58), (rx + 56, rx + 76), (rx - 46, rx - 56), (rx - 60, rx - 80)):
        s.path(poly([(x0 - 6, ry - 70), (x0 + 6, ry - 70), (x1 + 5, ry), (x1 - 5, ry)]), ink)
    s.path("M%s %s C%s %s %s %s %s %s" % (K.f(rx - 74), K.f(ry - 92), K.f(rx - 110), K.f(ry - 90), K.f(rx - 112),
                                           K.f(ry - 40), K.f(rx - 100), K.f(ry - 20)), "none", ink, 14)
    # The rider: hooded, his cape trailing, the staff raised.
    s.path(poly([(rx - 28, ry - 100), (rx - 14, ry - 176), (rx + 22, ry - 182), (rx + 32, ry - 100)]), ink)
    s.path(poly([(rx - 12, ry - 176), (rx - 92, ry - 118), (rx - 70, ry - 104), (rx - 10, ry - 120)]), ink)
    s.path(poly([(rx - 14, ry - 186), (rx + 4, ry - 226), (rx + 26, ry - 186)]), ink)
    s.path(circle(rx + 6, ry - 192, 17), ink)
    s.line([(rx + 24, ry - 150), (rx + 84, ry - 318)], ink, 8)
    g = s.radial([(0, VIOLET_LIGHT, 1), (1, VIOLET, 0)])
    s.path(circle(rx + 86, ry - 324, 38), g)
    s.path(circle(rx + 86, ry - 324, 10), "#ffffff")
    s.path(circle(rx + 1, ry - 192, 3.5), TEAL_GLOW)
    s.path(circle(rx + 13, ry - 192, 3.5), TEAL_GLOW)
    s.path(circle(rx + 112, ry - 134, 2.5), TEAL_GLOW)
    s.end()
    fog = s.radial([(0, TEAL, 0.35), (1, TEAL, 0)])
    s.path(ellipse(500, 900, 700, 200), fog)
    vignette(s, w, h, 0.6)
    write(FOLDER, "bg_menu_title", s)


# Chapter maps: each shows the two regions of its chapter, left and right.
CHAPTERS = [
    (0, 1, "meadow", "forest"), (2, 3, "marsh", "hills"), (4, 5, "snow", "desert"),
    (6, 7, "volcanic", "city"), (8, 9, "darkwood", "castle"),
]


# The chapter maps are 2400x1080, the widest phone's shape at the canvas's
# height, so a phone sees them one to one and a 16:9 screen a centred crop of
# them: never a magnified, softened picture. The stage select centres its two
# rows of tiles on the canvas, so they fall at the same place on the map at
# every shape (x0, y0, x1, y1 with a margin): props stay out of them, and the
# road runs through them in stage order.
MAP_W = 2400
TILE_X = tuple(MAP_W / 2 + (i - 2.5) * 270 for i in range(6))
TILE_BANDS = [(TILE_X[0] - 140, 280, TILE_X[-1] + 140, 450), (TILE_X[0] - 140, 555, TILE_X[-1] + 140, 725)]
ROW_Y = (365, 640)


def clear_of(x, y, road, gap):
    """A prop's foot is neither under a tile nor on the road."""
    for x0, y0, x1, y1 in TILE_BANDS:
        if x0 <= x <= x1 and y0 <= y <= y1 + 40:
            return False
    return all((x - rx) ** 2 + (y - ry) ** 2 > gap * gap for rx, ry in road)


def region_features(s, kind, x0, x1, rnd, reg, road):
    g, gs = reg[1], reg[2]
    tri = (g, _mix(g, "#ffffff", 0.2), gs)
    # Small props in number, at the scale of the tiles, beside the road.
    spots = [(rnd.uniform(x0 + 20, x1 - 20), rnd.uniform(120, 1060)) for _ in range(200)]
    spots = sorted((p for p in spots if clear_of(p[0], p[1], road, 70)), key=lambda p: p[1])[:72]
    for i, (x, y) in enumerate(spots):
        sz = rnd.uniform(34, 58) * (0.7 + y / 1800)
        if kind in ("meadow", "hills"):
            if i % 3 == 0:
                round_tree(s, x, y, sz, (_mix(g, "#2f5a2a", 0.5), _mix(g, "#b8d890", 0.25), _mix(gs, "#000000", 0.4)))
            else:
                s.path(ellipse(x, y, sz * 0.8, sz * 0.25), gs, opacity=0.6)
        elif kind in ("forest", "darkwood"):
            pine(s, x, y, sz * 1.4, (_mix(g, "#1e3a24", 0.55), _mix(g, "#a8c890", 0.2), _mix(gs, "#000000", 0.5)))
        elif kind == "marsh":
            if i % 2:
                s.path(ellipse(x, y, sz, sz * 0.3), "#3a5a5a", opacity=0.8)
            else:
                dead_tree(s, x, y, sz * 1.4, "#2a2a24")
        elif kind == "snow":
            pine(s, x, y, sz * 1.3, ("#d8e0e8", "#ffffff", "#a8b4c4"))
        elif kind == "desert":
            s.path(ellipse(x, y, sz * 1.4, sz * 0.4), reg[4], opacity=0.7)
        elif kind == "volcanic":
            s.shaded(poly([(x - sz, y), (x - sz * 0.2, y - sz * 1.2), (x + sz * 0.2, y - sz * 1.2), (x + sz, y)]),
                     ("#4a3a38", "#5e4a48", "#2e2424"), light=2, shadow=4)
            s.path(poly([(x - sz * 0.2, y - sz * 1.2), (x, y - sz * 0.6), (x + sz * 0.2, y - sz * 1.2)]),
                   "#f0782c", opacity=0.9)
        elif kind == "city":
            s.shaded(rrect(x - sz * 0.3, y - sz, sz * 0.6, sz, 0), T_STONE, light=2, shadow=4)
            s.shaded(poly([(x - sz * 0.36, y - sz), (x, y - sz * 1.6), (x + sz * 0.36, y - sz)]), T_CRIMSON, light=2,
                     shadow=3)
        elif kind == "castle":
            if i % 8 == 0:
                castle(s, x, y, sz / 140, ("#6a6a78", "#8a8a98", "#4a4a58"), windows="#f7d774")
            else:
                dead_tree(s, x, y, sz, "#2a2a30")


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def road_points(rnd):
    """The chapter's road: in at the lower left, through the lower row of tiles
    left to right, up round the right-hand end and back through the upper row,
    out at the top left; each chapter's bends and wanders are its own."""
    lo, hi = ROW_Y[1] + rnd.uniform(-10, 10), ROW_Y[0] + rnd.uniform(-10, 10)
    pts_ = [(-40, lo + rnd.uniform(40, 140))]
    for i, x in enumerate(TILE_X):
        pts_.append((x, lo + (rnd.uniform(8, 26) if i % 2 else -rnd.uniform(0, 12))))
    turn = TILE_X[-1] + rnd.uniform(150, 220)
    pts_.append((turn, (lo + hi) / 2 + rnd.uniform(-40, 40)))
    for i, x in enumerate(reversed(TILE_X)):
        pts_.append((x, hi + (rnd.uniform(8, 26) if i % 2 else -rnd.uniform(0, 12))))
    pts_.append((rnd.uniform(40, 120), rnd.uniform(150, 220)))
    pts_.append((rnd.uniform(-60, 0), rnd.uniform(20, 90)))
    return pts_


def smooth_path(pts_):
    """A Catmull-Rom curve through the points, as path data, and its samples."""
    d = "M%s %s" % (K.f(pts_[0][0]), K.f(pts_[0][1]))
    samples = []
    for i in range(len(pts_) - 1):
        p0, p1, p2 = pts_[max(i - 1, 0)], pts_[i], pts_[i + 1]
        p3 = pts_[min(i + 2, len(pts_) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (K.f(c1[0]), K.f(c1[1]), K.f(c2[0]), K.f(c2[1]), K.f(p2[0]), K.f(p2[1]))
        for k in range(12):
            t = k / 12
            u = 1 - t
            samples.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                            u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    return d, samples


def chapter_map(n, left, right, kl, kr):
    w, h = MAP_W, 1080
    s = Svg(w, h, scale=MENU_SCALE)
    rl, rr = REGIONS[left], REGIONS[right]
    s.path(rrect(0, 0, w, h, 0), s.linear([(0, rl[1]), (0.45, rl[1]), (0.55, rr[1]), (1, rr[1])], 0, 0, 1, 0))
    rnd = random.Random(n * 31)
    # Ground texture at the scale of the tiles: many small patches, not a few
    # broad washes that read as a blurred, magnified picture.
    for i in range(190):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        reg = rl if x < w / 2 else rr
        s.path(ellipse(x, y, rnd.uniform(24, 70), rnd.uniform(10, 26)), reg[2], opacity=0.5)
    d, road = smooth_path(road_points(rnd))
    # Each chapter's own river (lava among the volcanoes, ice in the snow)
    # crosses the road at its own place, with a bridge where they meet.
    water = ("#f0782c", "#f7d774") if "volcanic" in (kl, kr) else (
        ("#a8c8e0", "#e8f4ff") if "snow" in (kl, kr) else ("#3a6a8a", "#7fb0d0"))
    rx = rnd.uniform(TILE_X[1], TILE_X[4])
    river = [(rx + 60 * math.sin(y / 140 + n), y) for y in range(-40, h + 80, 40)]
    rd = "M" + " L".join(K.f(x) + " " + K.f(y) for x, y in river)
    s.path(rd, "none", OUTLINE, 50, opacity=0.5)
    s.path(rd, "none", water[0], 38)
    s.path(rd, "none", water[1], 8, opacity=0.6)
    s.path(d, "none", OUTLINE, 58, opacity=0.55)
    s.path(d, "none", rl[3], 44)
    s.path(d, "none", _mix(rl[3], "#ffffff", 0.15), 8, opacity=0.5, extra=' stroke-dasharray="30 40"')
    for i in range(1, len(road)):
        (ax, ay), (bx, by) = road[i - 1], road[i]
        wx = rx + 60 * math.sin(ay / 140 + n)
        if (ax - wx) * (bx - wx) <= 0 and ax != bx:
            # The bridge: planks across the road and a rail on each side.
            ang = math.atan2(by - ay, bx - ax)
            nx, ny = -math.sin(ang) * 26, math.cos(ang) * 26
            tx, ty = math.cos(ang) * 34, math.sin(ang) * 34
            for side in (-1, 1):
                s.line([(wx - tx + side * nx, ay - ty + side * ny), (wx + tx + side * nx, ay + ty + side * ny)],
                       WOOD_SHADOW, 7)
            for k in range(-3, 4):
                cx, cy = wx + tx * k / 3.5, ay + ty * k / 3.5
                s.line([(cx - nx * 0.85, cy - ny * 0.85), (cx + nx * 0.85, cy + ny * 0.85)], WOOD, 6)
    region_features(s, kl, 0, w / 2, rnd, rl, road + river)
    region_features(s, kr, w / 2, w, rnd, rr, road + river)
    # A darker frame so the stage tiles stand out.
    s.path(rrect(0, 0, w, h, 0), "#120e18", opacity=0.25)
    vignette(s, w, h, 0.65)
    write(FOLDER, "bg_map_%d" % n, s)


def main():
    for suffix, m in MOODS.items():
        sky(suffix, m)
        far(suffix, m)
        mid(suffix, m)
        ground(suffix, m)
    menu_common()
    menu_title()
    for n, (l, r, kl, kr) in enumerate(CHAPTERS, 1):
        chapter_map(n, l, r, kl, kr)
