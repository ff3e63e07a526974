"""Effects (fx_*): hit flashes, projectiles, unit skill effects, status
overlays, the aura band, the touch marker, the advertisement gem and one
picture per staff spell ("fx_spell_" + spell id). Battle effects are drawn at
120 px per world unit; glows are soft gradients, solid pieces keep the outline."""

import glob
import math
import os
import random

import glyphs as G
import svgkit as K
from glyphs import Box
from palette import *  # noqa: F403
from svgkit import Svg, circle, ellipse, poly, rrect, star, write

FOLDER = "effects"
PPU = 120
CONTENT = os.path.dirname(K.ROOT)


def fx(name, w, h, draw, pivot=None, ppu=PPU):
    s = Svg(w, h, pivot=pivot, ppu=ppu)
    draw(s)
    write(FOLDER, name, s)


def glow(s, cx, cy, r, color, a=0.9, ry=None):
    g = s.radial([(0, color, a), (1, color, 0)])
    s.path(ellipse(cx, cy, r, ry if ry else r), g)


def burst_rays(s, cx, cy, r1, r2, n, color, rot=0, opacity=1.0):
    pts_ = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts_.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.path(poly(pts_), color, opacity=opacity)


def hit_flash(s):
    glow(s, 60, 60, 58, "#ffffff", 0.8)
    burst_rays(s, 60, 60, 54, 18, 8, GOLD_LIGHT, 10)
    burst_rays(s, 60, 60, 34, 12, 8, "#ffffff", 32)


def shard(n):
    def d(s):
        rnd = random.Random(n)
        pts_ = [(16 + 13 * math.cos(a) * rnd.uniform(0.5, 1.0), 16 + 13 * math.sin(a) * rnd.uniform(0.4, 1.0))
                for a in [i * 2 * math.pi / 5 + n for i in range(5)]]
        if n == 1:
            G.bone(Box(s, 0, 0, 32), 18, 30, 82, 70, 20)
            return
        s.shaded(poly(pts_), T_BONE, light=1.5, shadow=2.5, sw=2.5)
    return d


def exit_smoke(s):
    for cx, cy, r, c in ((40, 72, 34, "#8a80a0"), (80, 70, 32, "#8a80a0"), (60, 48, 36, "#a8a0bc"),
                         (60, 80, 28, "#6a6280")):
        glow(s, cx, cy, r + 14, c, 0.8)
    for cx, cy, r in ((46, 60, 18), (74, 56, 16), (60, 76, 20)):
        s.path(circle(cx, cy, r), "#b8b0cc", opacity=0.7)


def arrow(shaft, head, fletch):
    def d(s):
        s.shaded(rrect(10, 6, 50, 5, 2), shaft, light=1, shadow=1.5, sw=2)
        s.shaded(poly([(56, 1.5), (72, 8.5), (56, 15.5)]), head, light=1, shadow=2, sw=2)
        for y in (2, 10):
            s.shaded(poly([(2, y), (16, y), (20, y + 3), (6, y + 3)]), fletch, light=0.8, shadow=1, sw=2)
    return d


def stone(s):
    s.shaded(poly([(4, 12), (10, 4), (20, 3), (26, 12), (22, 22), (8, 24)]), T_STONE, light=1.5, shadow=2.5, sw=2.5)


def bottle(tri):
    def d(s):
        s.shaded(ellipse(16, 26, 12, 12), tri, light=1.5, shadow=3, sw=2.5)
        s.shaded(rrect(12, 4, 8, 12, 2), T_WOOD, light=1, shadow=2, sw=2.5)
        s.path(circle(12, 22, 3), "#ffffff", opacity=0.6)
    return d


def arrow_trail(s):
    s.path(rrect(0, 10, 180, 10, 5), s.linear([(0, BONE_LIGHT, 0), (1, TEAL_GLOW, 0.9)], 0, 0, 1, 0))
    s.path(rrect(40, 13, 140, 4, 2), s.linear([(0, "#ffffff", 0), (1, "#ffffff", 1)], 0, 0, 1, 0))
    s.shaded(poly([(158, 5), (180, 15), (158, 25)]), T_TEAL, light=1, shadow=2, sw=2)


def charge_dust(s):
    for cx, cy, r in ((30, 56, 22), (58, 50, 26), (88, 56, 20), (20, 40, 14), (104, 44, 12)):
        glow(s, cx, cy, r + 8, "#b8a080", 0.8)
        s.path(circle(cx, cy, r * 0.7), "#c8b494", opacity=0.6)


def combo_sparks(s):
    glow(s, 60, 60, 40, GOLD_LIGHT, 0.6)
    for i in range(6):
        a = math.radians(i * 60 + 15)
        x, y = 60 + 38 * math.cos(a), 60 + 38 * math.sin(a)
        s.path(star(x, y, 12, 4, 4, i * 20), "#ffffff")
        s.path(star(x, y, 7, 2.5, 4, i * 20), GOLD_LIGHT)
    s.path(star(60, 60, 20, 6, 4), "#ffffff")


def dragon_flame(s):
    g = s.linear([(0, "#f7d774", 1), (0.5, "#f0782c", 0.95), (1, CRIMSON, 0)], 0, 0, 1, 0)
    s.path("M10 100 C60 40 140 30 240 50 C200 80 220 100 240 110 C160 120 60 120 10 100 Z", g)
    s.path("M14 98 C60 70 120 60 190 70 C150 90 110 100 14 98 Z", "#fff0b0", opacity=0.9)
    glow(s, 30, 96, 30, "#f7d774", 0.8)


def ice_shards(s):
    glow(s, 60, 64, 56, "#c8ecff", 0.6)
    for x, h, a in ((60, 90, 0), (38, 64, -20), (82, 66, 22), (24, 44, -38), (96, 46, 36)):
        p = K.rotate_pts([(x - 9, 110), (x, 110 - h), (x + 9, 110)], x, 110, a)
        s.shaded(poly(p), ("#a8dcf4", "#e8f8ff", "#6aa8d0"), light=2, shadow=3, sw=3)


def landing_shock(s):
    glow(s, 90, 34, 88, "#e8dfc8", 0.7, 28)
    s.path(ellipse(90, 34, 80, 22), "none", "#ffffff", 5, opacity=0.9)
    s.path(ellipse(90, 34, 56, 14), "none", BONE_LIGHT, 3, opacity=0.8)
    for i in range(8):
        x = 20 + i * 20
        s.shaded(poly([(x, 40), (x + 6, 20 - (i % 3) * 6), (x + 12, 40)]), T_EARTH, light=1, shadow=2, sw=2)


def plague_burst(s):
    glow(s, 60, 60, 60, "#8ad06a", 0.75)
    for cx, cy, r in ((40, 56, 22), (72, 50, 24), (60, 76, 22), (52, 36, 16), (84, 72, 14)):
        s.path(circle(cx, cy, r), "#5fae4a", opacity=0.7)
        s.path(circle(cx - r * 0.3, cy - r * 0.3, r * 0.35), "#b8f08a", opacity=0.8)
    for cx, cy in ((24, 30), (96, 28), (100, 96), (20, 92)):
        s.shaded(circle(cx, cy, 6), T_GREEN, light=1, shadow=2, sw=2)


def swing_arc(s):
    d = "M30 8 A56 56 0 0 1 30 112 A44 44 0 0 0 30 8 Z"
    d = "M40 6 C100 14 118 60 100 104 C96 70 80 30 40 6 Z"
    glow(s, 84, 56, 40, BONE_LIGHT, 0.5, 56)
    s.path(d, s.linear([(0, BONE_LIGHT, 0.3), (1, "#ffffff", 1)], 0, 0, 1, 1))
    s.path(d, "none", OUTLINE, 2, opacity=0.5)
    s.path("M40 6 C100 14 118 60 100 104", "none", "#ffffff", 4)


def stun_stars(s):
    s.path(ellipse(45, 22, 38, 10), "none", GOLD_SHADOW, 2, opacity=0.7)
    for x, y in ((14, 22), (45, 12), (76, 24)):
        s.shaded(star(x, y, 11, 4.5), T_GOLD, light=1, shadow=2, sw=2.5)


def frozen(s):
    s.shaded(poly([(10, 110), (4, 40), (24, 6), (60, 2), (86, 24), (84, 108)]), ("#a8dcf4", "#e8f8ff", "#6aa8d0"),
             light=4, shadow=6)
    s.path(poly([(18, 30), (30, 12), (40, 14), (26, 44)]), "#ffffff", opacity=0.7)
    s.line([(50, 40), (62, 60), (56, 80)], "#ffffff", 2, opacity=0.6)


def poison_bubbles(s):
    for cx, cy, r in ((14, 40, 9), (28, 22, 7), (20, 8, 5)):
        s.shaded(circle(cx, cy, r), T_GREEN, light=1, shadow=1.5, sw=2)
        s.path(circle(cx - r * 0.35, cy - r * 0.35, r * 0.3), "#ffffff", opacity=0.7)


def flower(s):
    s.shaded(rrect(28, 40, 5, 38, 2), T_GREEN, light=1, shadow=1.5, sw=2.5)
    s.shaded(ellipse(40, 60, 10, 5), T_GREEN, light=1, shadow=1.5, sw=2.5)
    for i in range(6):
        a = math.radians(i * 60)
        s.shaded(circle(30 + 12 * math.cos(a), 26 + 12 * math.sin(a), 9), ("#f08ab0", "#ffc0d8", "#c0507a"),
                 light=1, shadow=2, sw=2.5)
    s.shaded(circle(30, 26, 8), T_GOLD, light=1, shadow=1.5, sw=2.5)


def aura(s):
    glow(s, 240, 36, 238, VIOLET, 0.55, 34)
    s.path(ellipse(240, 36, 228, 24), "none", VIOLET_LIGHT, 3, opacity=0.7)
    s.path(ellipse(240, 36, 160, 14), "none", TEAL_GLOW, 2, opacity=0.5)


def touch_marker(s):
    s.path(ellipse(30, 62, 26, 8), "none", TEAL_GLOW, 4, opacity=0.9)
    s.shaded(poly([(14, 8), (46, 8), (30, 40)]), T_TEAL, light=1.5, shadow=2.5, sw=3)


def ad_gem(free):
    def d(s):
        glow(s, 75, 75, 74, TEAL_GLOW if free else VIOLET_LIGHT, 0.8)
        G.gem(Box(s, 20, 18, 110), 50, 50, 44)
        if free:
            for x, y in ((24, 30), (124, 40), (112, 124)):
                s.path(star(x, y, 12, 4, 4), "#ffffff")
        else:
            s.shaded(rrect(94, 100, 46, 36, 8), T_CRIMSON, light=1.5, shadow=2.5, sw=3)
            s.path(poly([(110, 108), (126, 118), (110, 128)]), TEXT_LIGHT)
    return d


# ---------------------------------------------------------------- one picture per spell
def sp_soul_bolt(s):
    s.path("M0 24 C30 10 60 12 90 24 C60 36 30 38 0 24 Z", s.linear([(0, TEAL, 0), (1, TEAL_GLOW, 0.9)], 0, 0, 1, 0))
    glow(s, 74, 24, 22, TEAL_GLOW, 0.9)
    s.shaded(circle(76, 24, 10), T_TEAL, light=1.5, shadow=2, sw=2.5)
    s.path(circle(73, 21, 3.5), "#ffffff")


def sp_bone_mend(s):
    glow(s, 60, 60, 58, "#8ad06a", 0.6)
    G.plus(Box(s, 20, 20, 80), 50, 50, 34, T_GREEN)
    for x, y in ((20, 26), (98, 36), (88, 100), (26, 94)):
        s.path(star(x, y, 10, 3, 4), "#e8ffd8")


def sp_grave_grip(s):
    glow(s, 60, 100, 56, VIOLET, 0.5, 20)
    b = Box(s, 10, 4, 100)
    for u, v, a in ((30, 30, -25), (44, 16, -8), (58, 14, 8), (72, 24, 24)):
        p = K.rotate_pts([(u - 5, v), (u + 5, v), (u + 5, v + 40), (u - 5, v + 40)], u, v + 40, a)
        b.shaded(b.poly(p), T_BONE)
    b.shaded(b.ellipse(50, 66, 26, 16), T_BONE)
    b.shaded(b.rrect(40, 72, 20, 24, 6), T_BONE)
    s.path(ellipse(60, 104, 54, 12), EARTH_SHADOW)
    for x in (18, 40, 84, 100):
        s.shaded(poly([(x, 106), (x + 6, 92), (x + 12, 106)]), T_EARTH, light=1, shadow=2, sw=3)


def sp_hellfire(s):
    glow(s, 60, 70, 58, "#f0782c", 0.7)
    b = Box(s, 0, 0, 120)
    for cx, cy, r in ((30, 70, 16), (70, 66, 18), (50, 58, 24)):
        G.flame(b, cx, cy, r, ("#f0782c", "#f7d774", CRIMSON_SHADOW))


def sp_dread_shriek(s):
    glow(s, 60, 60, 58, VIOLET, 0.6)
    for r in (24, 38, 52):
        s.path(K.circle(60, 60, r), "none", VIOLET_LIGHT, 5 - r / 20, opacity=1.1 - r / 60)
    G.skull(Box(s, 32, 26, 56), eyes=VIOLET_LIGHT)
    s.path(ellipse(60, 70, 6, 8), OUTLINE)


def sp_soul_harvest(s):
    glow(s, 60, 60, 58, TEAL, 0.6)
    s.path("M14 70 C20 20 80 4 110 30 C80 24 44 36 30 76 Z", s.linear([(0, TEAL_GLOW, 1), (1, TEAL, 0.6)]))
    s.path("M14 70 C20 20 80 4 110 30", "none", "#ffffff", 3)
    for x, y in ((40, 90), (70, 84), (90, 100)):
        G.flame(Box(s, x - 12, y - 16, 24), 50, 50, 28, T_TEAL)


def sp_plague_rot(s):
    plague_burst(s)
    G.skull(Box(s, 40, 36, 40), eyes="#b8f08a", tri=("#c8d8a8", "#e0ecc8", "#98a878"))


def sp_tombstone(s):
    G.tombstone(Box(s, 0, 0, 100), ("#8a8c90", "#a4a6aa", "#62646a"))
    s.path(ellipse(50, 118, 40, 4), EARTH_SHADOW, opacity=0.6)


def sp_black_lightning(s):
    glow(s, 40, 100, 38, VIOLET, 0.7, 96)
    d = poly([(52, 0), (20, 92), (40, 92), (18, 200), (66, 76), (46, 76), (70, 0)])
    s.shaded(d, ("#2a2438", VIOLET_LIGHT, "#120e18"), light=3, shadow=4)
    s.path(poly([(56, 6), (30, 88), (36, 88)]), VIOLET_LIGHT, opacity=0.9)


def sp_final_judgment(s):
    glow(s, 60, 60, 60, GOLD_LIGHT, 0.9)
    for i in range(12):
        a = math.radians(i * 30)
        p = [(60 + 10 * math.cos(a - 0.2), 60 + 10 * math.sin(a - 0.2)),
             (60 + 58 * math.cos(a), 60 + 58 * math.sin(a)), (60 + 10 * math.cos(a + 0.2), 60 + 10 * math.sin(a + 0.2))]
        s.path(poly(p), "#fff0b0", opacity=0.8)
    s.path(rrect(48, 0, 24, 120, 10), s.linear([(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)]))
    s.shaded(star(60, 60, 22, 9), T_GOLD, light=2, shadow=3)


# ---------------------------------------------------------------- each spell's area
# Drawn once per cast over the stretch of field the spell's rule reaches (the
# game stretches them to it), so a cast reads at phone size on any sky even
# when it hits nothing. Bright cores with white hearts; pivots on the ground.

def ar_hellfire(s):
    w, h = s.w, s.h
    s.path(rrect(0, h * 0.2, w, h * 0.8, 40), s.linear([(0, "#f0782c", 0), (0.6, "#f0782c", 0.45), (1, "#fff1b0", 0.9)]))
    s.path(ellipse(w / 2, h - 14, w / 2, 26), s.radial([(0, "#fff1b0", 0.95), (0.55, "#f0782c", 0.7),
                                                        (1, "#c8323c", 0)]))
    rnd = random.Random(7)
    # A back row of tall tongues, a front row of shorter ones between them.
    for row, n, lo, hi in ((0, 6, 62, 74), (1, 7, 38, 48)):
        for i in range(n):
            cx = (i + 0.5 + 0.5 * row) * w / (n + 0.5 * row) + rnd.uniform(-6, 6)
            r = rnd.uniform(lo, hi)
            cy = h - r * 1.0
            G.flame(Box(s, 0, 0, 100), cx, cy, r, ("#f0782c", "#ffd46a", "#b8281e"))
            G.flame(Box(s, 0, 0, 100), cx + 2, cy + r * 0.35, r * 0.55, ("#ffd46a", "#fffbe0", "#f0782c"))


def ar_dread_shriek(s):
    w, h = s.w, s.h
    glow(s, w * 0.3, h / 2, w * 0.7, VIOLET, 0.55, h / 2)
    for x, sw, a in ((0.35, 14, 0.95), (0.6, 10, 0.8), (0.82, 7, 0.6)):
        cx = w * x - h * 0.55
        r = h * 0.62
        d = "M%s %s A%s %s 0 0 1 %s %s" % (K.f(cx + r * 0.5), K.f(h / 2 - r * 0.86), K.f(r), K.f(r),
                                           K.f(cx + r * 0.5), K.f(h / 2 + r * 0.86))
        s.path(d, "none", VIOLET_LIGHT, sw + 8, opacity=a * 0.6)
        s.path(d, "none", "#ffffff", sw, opacity=a)


def ar_black_lightning(s):
    w, h = s.w, s.h
    s.path(rrect(0, 0, w, h, w / 2), s.linear([(0, VIOLET, 0), (0.5, VIOLET_LIGHT, 0.55), (1, "#ffffff", 0.9)]))
    glow(s, w / 2, h - 20, w / 2, "#ffffff", 0.95, 28)
    zig = [(0.55, 0), (0.3, 0.18), (0.62, 0.34), (0.28, 0.52), (0.66, 0.7), (0.38, 0.86), (0.5, 1)]
    pts_ = [(w * x, h * y) for x, y in zig]
    s.line(pts_, "#2a2438", 22)
    s.line(pts_, VIOLET, 14)
    s.line(pts_, "#f4eeff", 6)
    for x, y in pts_[1:-1:2]:
        branch = [(x, y), (x + (w * 0.3 if x < w / 2 else -w * 0.3), y + h * 0.06)]
        s.line(branch, VIOLET_LIGHT, 6, opacity=0.9)


def ar_final_judgment(s):
    w, h = s.w, s.h
    s.path(rrect(w * 0.08, 0, w * 0.84, h, w * 0.3),
           s.linear([(0, "#fff6c8", 0), (0.35, GOLD_LIGHT, 0.55), (1, "#ffffff", 0.85)]))
    s.path(rrect(w * 0.34, 0, w * 0.32, h, w * 0.16),
           s.linear([(0, "#ffffff", 0.1), (0.5, "#ffffff", 0.8), (1, "#ffffff", 1)]))
    glow(s, w / 2, h - 18, w / 2, GOLD_LIGHT, 0.95, 30)
    s.path(ellipse(w / 2, h - 14, w * 0.46, 12), "none", "#ffffff", 5, opacity=0.95)
    for i in range(6):
        x = w * (0.15 + 0.14 * i)
        s.path(star(x, h * (0.3 + 0.1 * (i % 3)), 9, 3.5, 4), "#ffffff")


def ar_plague_rot(s):
    w, h = s.w, s.h
    glow(s, w / 2, h * 0.6, w / 2, "#8ad06a", 0.8, h * 0.45)
    rnd = random.Random(3)
    for i in range(9):
        cx, cy = rnd.uniform(0.18, 0.82) * w, rnd.uniform(0.35, 0.8) * h
        r = rnd.uniform(0.1, 0.17) * w
        s.path(circle(cx, cy, r), "#4f9e3a", opacity=0.75)
        s.path(circle(cx - r * 0.3, cy - r * 0.3, r * 0.45), "#c8f79a", opacity=0.85)
    G.skull(Box(s, w / 2 - 36, h * 0.22, 72), eyes="#e8ffb0", tri=("#c8d8a8", "#eef6dc", "#98a878"))
    for cx, cy in ((0.12, 0.3), (0.88, 0.26), (0.3, 0.12), (0.74, 0.1)):
        s.shaded(circle(cx * w, cy * h, 8), T_GREEN, light=1, shadow=2, sw=2.5)


def ar_grave_grip(s):
    w, h = s.w, s.h
    glow(s, w / 2, h - 16, w / 2, VIOLET_LIGHT, 0.9, 26)
    s.path(ellipse(w / 2, h - 12, w * 0.44, 10), "#1a1420", opacity=0.85)
    for x, a, k in ((0.2, -18, 0.8), (0.5, 4, 1.1), (0.8, 20, 0.85)):
        b = Box(s, w * x - 40 * k, h - 100 * k - 8, 80 * k)
        for u, v, rot in ((30, 30, -25), (44, 16, -8), (58, 14, 8), (72, 24, 24)):
            p = K.rotate_pts([(u - 5, v), (u + 5, v), (u + 5, v + 40), (u - 5, v + 40)], u, v + 40, rot + a)
            b.shaded(b.poly(p), T_BONE)
        b.shaded(b.ellipse(50, 66, 26, 16), T_BONE)
        b.shaded(b.rrect(40, 72, 20, 50, 6), T_BONE)


def ar_tombstone(s):
    w, h = s.w, s.h
    glow(s, w / 2, h / 2, w / 2, "#f7f1e1", 0.85, h / 2)
    s.path(ellipse(w / 2, h / 2, w * 0.46, h * 0.36), "none", "#ffffff", 6, opacity=0.95)
    s.path(ellipse(w / 2, h / 2, w * 0.3, h * 0.22), "none", BONE_LIGHT, 4, opacity=0.85)
    for i in range(10):
        x = w * (0.06 + 0.088 * i)
        s.shaded(poly([(x, h * 0.62), (x + 8, h * (0.18 + 0.08 * (i % 3))), (x + 16, h * 0.62)]), T_STONE,
                 light=1, shadow=2, sw=2.5)


def ar_bone_mend(s):
    w, h = s.w, s.h
    glow(s, w / 2, h - 16, w / 2, "#8ad06a", 0.9, 26)
    s.path(rrect(w * 0.1, h * 0.1, w * 0.8, h * 0.9, w * 0.3), s.linear([(0, "#b8f08a", 0), (1, "#e8ffd8", 0.5)]))
    for x, y, r in ((0.25, 0.5, 18), (0.5, 0.28, 24), (0.75, 0.55, 16)):
        G.plus(Box(s, 0, 0, 100), x * w, y * h, r, T_GREEN)
    for x, y in ((0.15, 0.2), (0.85, 0.3), (0.4, 0.7), (0.66, 0.12)):
        s.path(star(x * w, y * h, 9, 3, 4), "#ffffff")


def ar_soul_harvest(s):
    w, h = s.w, s.h
    glow(s, w / 2, h - 16, w / 2, TEAL_GLOW, 0.95, 26)
    s.path(rrect(w * 0.15, 0, w * 0.7, h, w * 0.3), s.linear([(0, TEAL, 0), (1, TEAL_GLOW, 0.6)]))
    for x, y, r in ((0.3, 0.3, 16), (0.68, 0.2, 13), (0.5, 0.55, 18), (0.26, 0.74, 12), (0.74, 0.66, 14)):
        G.flame(Box(s, 0, 0, 100), x * w, y * h, r, T_TEAL)


AREAS = {
    "hellfire": (480, 228, ar_hellfire), "dread_shriek": (192, 288, ar_dread_shriek),
    "black_lightning": (120, 600, ar_black_lightning), "final_judgment": (216, 360, ar_final_judgment),
    "plague_rot": (288, 216, ar_plague_rot), "grave_grip": (192, 144, ar_grave_grip),
    "tombstone": (288, 96, ar_tombstone), "bone_mend": (240, 192, ar_bone_mend),
    "soul_harvest": (192, 264, ar_soul_harvest),
}
# The bolt flies at its targets (or out to its reach); it has no area.
NO_AREA = {"soul_bolt"}


SPELLS = {
    "soul_bolt": (96, 48, sp_soul_bolt), "bone_mend": (120, 120, sp_bone_mend),
    "grave_grip": (120, 120, sp_grave_grip), "hellfire": (120, 120, sp_hellfire),
    "dread_shriek": (120, 120, sp_dread_shriek), "soul_harvest": (120, 120, sp_soul_harvest),
    "plague_rot": (120, 120, sp_plague_rot), "tombstone": (100, 120, sp_tombstone),
    "black_lightning": (80, 200, sp_black_lightning), "final_judgment": (120, 120, sp_final_judgment),
}


def main():
    fx("fx_hit_flash", 120, 120, hit_flash)
    for n in (1, 2, 3):
        fx("fx_bone_shard_%d" % n, 32, 32, shard(n))
    fx("fx_exit_smoke", 120, 120, exit_smoke)
    fx("fx_proj_bone_arrow", 74, 17, arrow(T_BONE, T_BONE, T_TEAL))
    fx("fx_proj_kingdom_arrow", 74, 17, arrow(T_WOOD, T_STEEL, T_CRIMSON))
    fx("fx_proj_stone", 30, 27, stone)
    fx("fx_proj_bottle", 32, 40, bottle(("#6a9ad0", "#a8c8ec", "#3a6a9e")))
    fx("fx_proj_plague_flask", 32, 40, bottle(T_GREEN))
    fx("fx_skill_arrow_trail", 180, 30, arrow_trail)
    fx("fx_skill_charge_dust", 120, 80, charge_dust)
    fx("fx_skill_combo_sparks", 120, 120, combo_sparks)
    fx("fx_skill_dragon_flame", 240, 130, dragon_flame, pivot=(0.5, 0.15))
    fx("fx_skill_ice_shards", 120, 120, ice_shards)
    fx("fx_skill_landing_shock", 180, 56, landing_shock)
    fx("fx_skill_plague_burst", 120, 120, plague_burst)
    fx("fx_skill_swing_arc", 120, 120, swing_arc)
    fx("fx_status_stun_stars", 90, 40, stun_stars)
    fx("fx_status_frozen", 90, 114, frozen)
    fx("fx_status_poison_bubbles", 40, 50, poison_bubbles)
    fx("fx_status_flower", 60, 80, flower)
    fx("fx_status_aura", 480, 72, aura)
    fx("fx_touch_marker", 60, 72, touch_marker)
    fx("fx_ad_gem", 150, 150, ad_gem(False), ppu=None)
    fx("fx_ad_gem_free", 150, 150, ad_gem(True), ppu=None)
    spells = sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(CONTENT, "spells",
                                                                                             "*.json")))
    for sid in spells:
        w, h, draw = K.need(SPELLS, sid, "spell")
        fx("fx_spell_" + sid, w, h, draw)
        if sid not in NO_AREA:
            w, h, draw = K.need(AREAS, sid, "spell area")
            # The shriek's wave travels at the hero's height and the stone's shock ring lies flat on the
            # ground; every other area stands on it.
            flat = sid in ("dread_shriek", "tombstone")
            fx("fx_spell_" + sid + "_area", w, h, draw, pivot=(0.5, 0.5) if flat else (0.5, 0))
