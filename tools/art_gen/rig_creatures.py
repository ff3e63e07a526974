"""Bodies that are not plain two-legged soldiers (the ghoul, brute and golem
lean on the humanoid builder with their own proportions; the banshee,
dragons, the mounted hero, the effigy), the enemy base's three damage
stages, the coffin cart, the small body extras (quivers, satchels) and the
battlefield props.
"""

import math
import os

import rig_parts as P
from rig_draw import (BONE, CLOTH_UNDEAD, CRIMSON, DARK, FIRE, GOLD, LEATHER, LINEN, OUTLINE, PLAGUE, PPU, ROTTEN,
                      RUST, SKIN, STEEL, STEEL_BLUE, STONE, STRAW, TEAL, VIOLET, WHITE_ROBE, WOOD, Part, circle,
                      ellipse, outline_width, poly, rect)
from rig_humanoid import Rig, humanoid, plate, ribs, robe, tunic
from svgkit import emit

deeper = P.deeper
U, K = 1, -1


# --- small extras drawn on a body ------------------------------------------

def quiver(part, fr):
    s, tw, hy, sy = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"]
    x = -tw * 0.45
    for k in range(3):
        part.tube([(x - 0.2 * s + k * 0.35 * s, sy + 0.2 * s), (x - 0.5 * s + k * 0.35 * s, sy + 1.3 * s)], 0.16 * s, WOOD)
        part.fill(poly([(x - 0.7 * s + k * 0.35 * s, sy + 1.2 * s), (x - 0.45 * s + k * 0.35 * s, sy + 1.75 * s),
                        (x - 0.25 * s + k * 0.35 * s, sy + 1.2 * s)]), CRIMSON, light=1, dark=1)
    part.fill(poly([(x - 0.7 * s, sy + 0.4 * s), (x + 0.5 * s, sy + 0.5 * s), (x + 0.9 * s, hy + 0.2 * s),
                    (x - 0.2 * s, hy + 0.1 * s)], smooth=0.2), LEATHER)


def satchel(part, fr):
    s, tw, hy = fr["s"], fr["tw"], fr["hip"][1]
    part.tube([(tw * 0.3, fr["sh_y"] + 0.2 * s), (-tw * 0.4, hy + 0.2 * s)], 0.35 * s, LEATHER)
    part.fill(rect(-tw * 0.75, hy - 0.9 * s, 1.6 * s, 1.4 * s, 0.3 * s), LEATHER)
    part.glow(-tw * 0.75 + 0.8 * s, hy + 0.55 * s, 1.2 * s, PLAGUE[1], strength=0.3)
    part.fill(circle(-tw * 0.75 + 0.8 * s, hy + 0.6 * s, 0.45 * s), PLAGUE, light=1, dark=1)


def pouch(part, fr):
    s, tw, hy = fr["s"], fr["tw"], fr["hip"][1]
    part.fill(ellipse(tw * 0.35, hy - 0.35 * s, 0.7 * s, 0.6 * s), LEATHER)
    part.fill(circle(tw * 0.3, hy + 0.2 * s, 0.3 * s), RUST, light=1, dark=1)


def bottle_belt(part, fr):
    s, tw, hy = fr["s"], fr["tw"], fr["hip"][1]
    for k, tones in enumerate(((PLAGUE[0], PLAGUE[1], PLAGUE[2]), STEEL_BLUE, GOLD)):
        x = -tw * 0.35 + k * 0.85 * s
        part.fill(rect(x, hy - 0.9 * s, 0.6 * s, 0.85 * s, 0.2 * s), tones, light=1, dark=1)
        part.fill(rect(x + 0.15 * s, hy - 0.1 * s, 0.3 * s, 0.3 * s), WOOD, light=1, dark=1)


def beads(part, fr):
    s, tw, sy = fr["s"], fr["tw"], fr["sh_y"]
    for k in range(6):
        a = math.radians(200 + k * 28)
        part.fill(circle(tw * 0.1 + math.cos(a) * 1.1 * s, sy - 0.2 * s + math.sin(a) * 1.1 * s, 0.28 * s), WOOD,
                  light=1, dark=1)


def plague_mask(part, cx, cy, r):
    """A bird-beaked plague mask over a rotting face."""
    part.fill(poly([(cx + r * 0.2, cy + r * 0.35), (cx + r * 1.9, cy - r * 0.55), (cx + r * 0.5, cy - r * 0.55)],
                   smooth=0.2), LEATHER)
    part.fill(circle(cx + r * 0.52, cy + r * 0.12, r * 0.26), TEAL, light=1, dark=1)
    part.fill(poly([(cx - r * 1.3, cy + r * 0.45), (cx + r * 1.4, cy + r * 0.45), (cx + r * 1.1, cy + r * 0.7),
                    (cx - r * 1.1, cy + r * 0.7)]), CLOTH_UNDEAD, light=2, dark=2)
    part.fill(poly([(cx - r * 0.7, cy + r * 0.6), (cx - r * 0.55, cy + r * 1.3), (cx + r * 0.55, cy + r * 1.3),
                    (cx + r * 0.75, cy + r * 0.6)], smooth=0.3), CLOTH_UNDEAD)


def ermine_cape(part, x0, sy, tw, s):
    part.fill(poly([(x0 + 0.6 * s, sy + 0.6 * s), (x0 - tw * 0.6, sy + 0.3 * s), (x0 - tw * 0.9 - 1.2 * s, 0.4 * s),
                    (x0 - tw * 0.1, 0.1 * s), (x0 + 0.5 * s, 0.6 * s), (x0 + 0.8 * s, sy - 0.6 * s)], smooth=0.35),
              CRIMSON)
    part.fill(poly([(x0 - tw * 0.9 - 1.2 * s, 0.4 * s), (x0 - tw * 0.1, 0.1 * s), (x0 + 0.5 * s, 0.6 * s),
                    (x0 - tw * 0.1, 1.0 * s), (x0 - tw * 0.85 - 1.0 * s, 1.1 * s)], smooth=0.3), WHITE_ROBE)
    for k in range(4):
        part.fill(ellipse(x0 - tw * 0.8 - 0.8 * s + k * 0.9 * s, 0.55 * s + (k % 2) * 0.2 * s, 0.1 * s, 0.18 * s),
                  (OUTLINE, OUTLINE, OUTLINE), outline=False)
    part.fill(poly([(x0 + 0.7 * s, sy + 0.7 * s), (x0 - tw * 0.65, sy + 0.45 * s), (x0 - tw * 0.5, sy - 0.5 * s),
                    (x0 + 0.9 * s, sy - 0.3 * s)], smooth=0.5), WHITE_ROBE)


# --- heads of beasts and monsters ------------------------------------------

def ghoul_head(part, cx, cy, r):
    part.fill(poly([(cx - r * 0.9, cy + r * 0.2), (cx - r * 0.3, cy + r * 0.95), (cx + r * 0.6, cy + r * 0.7),
                    (cx + r * 1.45, cy - r * 0.05), (cx + r * 1.35, cy - r * 0.6), (cx + r * 0.3, cy - r * 0.95),
                    (cx - r * 0.7, cy - r * 0.5)], smooth=0.7), ROTTEN)
    part.fill(poly([(cx + r * 0.1, cy - r * 0.35), (cx + r * 1.4, cy - r * 0.35), (cx + r * 1.2, cy - r * 0.8),
                    (cx + r * 0.2, cy - r * 0.8)]), (OUTLINE, OUTLINE, OUTLINE), outline=False)
    for k in range(4):
        x = cx + r * (0.3 + 0.27 * k)
        part.flat(poly([(x, cy - r * 0.36), (x + r * 0.12, cy - r * 0.6), (x + r * 0.24, cy - r * 0.36)]), BONE[1])
    part.flat(poly([(cx - r * 0.6, cy + r * 0.65), (cx - r * 1.1, cy + r * 1.25), (cx - r * 0.2, cy + r * 0.85)]),
              ROTTEN[2], outline=True)
    part.eye(cx + r * 0.65, cy + r * 0.2, r * 0.17, TEAL)


def brute_head(part, cx, cy, r):
    part.fill(poly([(cx - r * 0.9, cy - r * 0.2), (cx - r * 0.7, cy + r * 0.8), (cx + r * 0.3, cy + r * 1.0),
                    (cx + r * 1.0, cy + r * 0.45), (cx + r * 1.15, cy - r * 0.45), (cx + r * 0.6, cy - r * 1.0),
                    (cx - r * 0.5, cy - r * 0.9)], smooth=0.6), ROTTEN)
    part.line([(cx - r * 0.5, cy + r * 0.7), (cx + r * 0.2, cy + r * 0.25)], r * 0.12, OUTLINE)
    for k in range(3):
        x = cx - r * 0.4 + k * r * 0.3
        part.line([(x + r * 0.05, cy + r * 0.62 - k * r * 0.15), (x - r * 0.05, cy + r * 0.35 - k * r * 0.15)],
                  r * 0.08, OUTLINE)
    part.flat(poly([(cx + r * 0.2, cy - r * 0.45), (cx + r * 1.1, cy - r * 0.35), (cx + r * 0.95, cy - r * 0.7),
                    (cx + r * 0.3, cy - r * 0.75)]), OUTLINE)
    part.flat(poly([(cx + r * 0.45, cy - r * 0.45), (cx + r * 0.55, cy - r * 0.2), (cx + r * 0.65, cy - r * 0.45)]),
              BONE[1])
    part.eye(cx + r * 0.6, cy + r * 0.15, r * 0.16, PLAGUE)
    part.eye(cx + r * 0.15, cy + r * 0.2, r * 0.12, PLAGUE)


def golem_head(part, cx, cy, r):
    part.fill(poly([(cx - r * 0.8, cy - r * 0.6), (cx - r * 0.7, cy + r * 0.7), (cx + r * 0.8, cy + r * 0.8),
                    (cx + r * 1.05, cy - r * 0.1), (cx + r * 0.7, cy - r * 0.9)], smooth=0.4), deeper(ROTTEN, 0.1))
    part.line([(cx - r * 0.2, cy + r * 0.8), (cx + r * 0.1, cy - r * 0.85)], r * 0.1, OUTLINE)
    for k in range(4):
        y = cy + r * 0.55 - k * r * 0.45
        part.line([(cx - r * 0.05, y), (cx + r * 0.25, y + r * 0.05)], r * 0.08, OUTLINE)
    part.eye(cx + r * 0.6, cy + r * 0.1, r * 0.2, TEAL)
    part.flat(poly([(cx + r * 0.3, cy - r * 0.45), (cx + r * 0.95, cy - r * 0.4), (cx + r * 0.8, cy - r * 0.6)]),
              OUTLINE)


def stitches(part, pts, s):
    part.curve(pts, 0.2 * s, OUTLINE)
    for i in range(len(pts) - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        nx, ny = -dy / n * 0.4 * s, dx / n * 0.4 * s
        part.line([(mx - nx, my - ny), (mx + nx, my + ny)], 0.16 * s, OUTLINE)


def claw(part, hx, hy, s, tones=BONE, n=3, size=1.0):
    for k in range(n):
        a = -60 + k * 28
        p = P.along(hx, hy, a, 0.4 * s)
        part.fill(poly([P.along(*p, a + 90, 0.2 * s), P.along(*p, a, 1.1 * s * size), P.along(*p, a - 90, 0.2 * s)],
                       smooth=0.3), tones, light=1, dark=1)


def claws(tones=BONE, size=1.0):
    def draw(part, hx, hy, s):
        claw(part, hx, hy, s, tones, size=size)
    return draw


def cleaver(part, hx, hy, s):
    part.tube([(hx - 0.2 * s, hy - 0.8 * s), (hx + 0.2 * s, hy + 0.6 * s)], 0.45 * s, WOOD)
    part.fill(poly([(hx - 0.2 * s, hy + 0.5 * s), (hx + 3.2 * s, hy + 1.4 * s), (hx + 3.6 * s, hy + 3.3 * s),
                    (hx + 0.3 * s, hy + 2.7 * s)], smooth=0.15), RUST)
    part.line([(hx + 0.9 * s, hy + 1.5 * s), (hx + 2.7 * s, hy + 2.1 * s)], 0.18 * s, deeper(RUST, 0.3)[0])


def coffin_lid(part, hx, hy, s):
    pts = [(hx - 1.3 * s, hy + 2.3 * s), (hx + 0.9 * s, hy + 2.6 * s), (hx + 1.6 * s, hy + 0.8 * s),
           (hx + 1.1 * s, hy - 2.6 * s), (hx - 1.0 * s, hy - 2.8 * s), (hx - 1.6 * s, hy + 0.6 * s)]
    part.fill(poly(pts), WOOD)
    part.tube([(hx - 0.1 * s, hy + 1.8 * s), (hx - 0.05 * s, hy - 1.9 * s)], 0.5 * s, RUST)
    part.tube([(hx - 1.0 * s, hy + 0.75 * s), (hx + 0.95 * s, hy + 0.8 * s)], 0.5 * s, RUST)
    for p in ((hx - 1.1 * s, hy + 2.0 * s), (hx + 0.7 * s, hy + 2.2 * s), (hx + 0.9 * s, hy - 2.3 * s)):
        part.fill(circle(p[0], p[1], 0.22 * s), RUST, light=1, dark=1)


# --- undead bodies built on the humanoid -----------------------------------

def ghoul():
    return humanoid("unit_ghoul", U, 116, skin=ROTTEN, build=1.0, limb=0.95, head_r=1.5, hunch=1.0, leg_len=3.4,
                    head=ghoul_head, neck=False,
                    torso=tunic(ROTTEN, belt=CLOTH_UNDEAD, buckle=None, sleeve=ROTTEN,
                                skirt=deeper(CLOTH_UNDEAD)), pants=deeper(ROTTEN, 0.1), boots=deeper(ROTTEN, 0.2),
                    front=claws(BONE, 1.1), back=claws(BONE, 0.9), extra_body=ghoul_spine,
                    front_pose=lambda sh, s: ((sh[0] + 1.2 * s, sh[1] - 1.0 * s), (sh[0] + 2.4 * s, sh[1] - 1.9 * s)),
                    back_pose=lambda sh, s: ((sh[0] + 0.6 * s, sh[1] - 1.3 * s), (sh[0] + 1.6 * s, sh[1] - 2.4 * s)))


def ghoul_spine(part, fr):
    s, hy, sy = fr["s"], fr["hip"][1], fr["sh_y"]
    for k in range(4):
        x = -0.9 * s + k * 0.6 * s
        y = hy + 1.4 * s + k * 0.55 * s
        part.fill(poly([(x - 0.3 * s, y), (x - 0.5 * s, y + 0.8 * s), (x + 0.3 * s, y + 0.15 * s)]), BONE, light=1,
                  dark=1)
    stitches(part, [(-0.2 * s, hy + 0.3 * s), (0.4 * s, hy + 1.2 * s), (0.9 * s, sy - 0.3 * s)], s)


def zombie_brute():
    # The head rides above the shoulders, forward of them, so the front arm
    # hangs from the chest's corner clear of the jaw.
    return humanoid("unit_zombie_brute", U, 184, skin=ROTTEN, build=1.7, limb=1.55, head_r=1.2, hunch=0.45,
                    leg_len=3.4, head=brute_head, neck=False, head_y=-0.15,
                    torso=tunic(ROTTEN, belt=LEATHER, buckle=RUST, sleeve=ROTTEN, belly=0.9,
                                skirt=deeper(CLOTH_UNDEAD)), pants=CLOTH_UNDEAD, boots=deeper(ROTTEN, 0.2),
                    front=cleaver, back=None, extra_body=brute_scars,
                    cuff=RUST)


def brute_scars(part, fr):
    s, hy, sy, tw = fr["s"], fr["hip"][1], fr["sh_y"], fr["tw"]
    stitches(part, [(-tw * 0.3, sy - 0.3 * s), (0, (hy + sy) / 2), (tw * 0.35, hy + 0.9 * s)], s)
    part.fill(circle(tw * 0.3, sy - 0.4 * s, 0.55 * s), deeper(PLAGUE, 0.1), light=1, dark=1)


def corpse_golem():
    # A head in scale with the bulk; the club arm hangs forward and low, the
    # lid arm back at its side, so the two arms never run side by side.
    return humanoid("unit_corpse_golem", U, 204, skin=deeper(ROTTEN, 0.08), build=2.0, limb=1.8, head_r=1.35,
                    hunch=0.5, leg_len=3.2, head=golem_head, neck=False, head_y=-0.45,
                    front_pose=lambda sh, s: ((sh[0] + 0.7 * s, sh[1] - 1.7 * s), (sh[0] + 1.9 * s, sh[1] - 2.9 * s)),
                    back_pose=lambda sh, s: ((sh[0] - 0.6 * s, sh[1] - 1.5 * s), (sh[0] - 0.2 * s, sh[1] - 3.0 * s)),
                    torso=tunic(deeper(ROTTEN, 0.08), belt=RUST, buckle=None, sleeve=deeper(ROTTEN, 0.08), belly=0.6,
                                skirt=CLOTH_UNDEAD),
                    pants=deeper(ROTTEN, 0.15), boots=RUST, extra_body=golem_stitches,
                    front=femur, back=coffin_lid, shield_arm=True, cuff=RUST)


def femur(part, hx, hy, s):
    """A giant's thighbone, swung as a club."""
    a, b = P.along(hx, hy, 65, -0.8 * s), P.along(hx, hy, 65, 3.6 * s)
    part.tube([a, b], 0.7 * s, BONE)
    for end, k in ((b, 1), (a, -1)):
        for side in (-1, 1):
            part.fill(circle(*P.along(*end, 65 + side * 90, 0.42 * s), 0.55 * s), BONE, light=1.5, dark=2)


def golem_stitches(part, fr):
    s, hy, sy, tw = fr["s"], fr["hip"][1], fr["sh_y"], fr["tw"]
    stitches(part, [(-tw * 0.45, sy - 0.1 * s), (-tw * 0.05, (hy + sy) / 2 + 0.4 * s), (tw * 0.4, sy - 0.2 * s)], s)
    stitches(part, [(-tw * 0.2, hy + 0.4 * s), (tw * 0.1, (hy + sy) / 2), (tw * 0.05, sy - 0.4 * s)], s)
    part.fill(ellipse(-tw * 0.25, (hy + sy) / 2 - 0.3 * s, 0.9 * s, 1.1 * s), deeper(SKIN, 0.25), light=1, dark=1)
    part.tube([(-tw * 0.5, sy + 0.2 * s), (tw * 0.45, hy - 0.2 * s)], 0.35 * s, RUST)


# --- the banshee -------------------------------------------------------------

def banshee():
    H = 156
    s = H / 10
    rig = Rig("unit_banshee", U, H)
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 3.0 * s)
    au = rig.part("aura", (0, 5.5 * s), order=1, outline=0)
    au.glow(0, 5.5 * s, 5.2 * s, TEAL[1], strength=0.22)
    au.glow(0.3 * s, 7.0 * s, 2.8 * s, VIOLET[1], strength=0.18)
    hair_t = ("#cfe9f0", "#f2fbff", "#8fb4c2")
    sc = rig.part("scarf", (-0.6 * s, 7.6 * s), order=8)
    sc.fill(poly([(0.2 * s, 8.6 * s), (-1.5 * s, 8.4 * s), (-3.4 * s, 6.6 * s), (-4.2 * s, 4.6 * s),
                  (-2.6 * s, 5.4 * s), (-2.8 * s, 4.0 * s), (-1.2 * s, 5.8 * s), (-0.2 * s, 6.6 * s)], smooth=0.6),
            hair_t, opacity=0.95)
    ab = rig.part("arm_back", (-0.4 * s, 6.4 * s))
    ghost = ("#a9d8e6", "#e4f6fb", "#6f9fb0")
    ab.tube([(-0.4 * s, 6.4 * s), (-1.3 * s, 5.2 * s), (-0.8 * s, 4.0 * s)], 0.8 * s, deeper(ghost, 0.1), smooth=0.5)
    claw(ab, -0.8 * s, 4.0 * s, s, deeper(ghost, 0.1), size=0.8)
    bd = rig.part("body", (0, 3.5 * s))
    dress = ("#8fc3d6", "#cdeef8", "#5a8ea2")
    bd.fill(poly([(-1.3 * s, 6.6 * s), (1.2 * s, 6.8 * s), (1.5 * s, 4.6 * s), (2.2 * s, 2.6 * s), (1.0 * s, 1.6 * s),
                  (0.6 * s, 0.9 * s), (-0.4 * s, 1.7 * s), (-1.4 * s, 0.7 * s), (-1.8 * s, 2.0 * s),
                  (-2.9 * s, 1.8 * s), (-1.8 * s, 4.2 * s)], smooth=0.55), dress, opacity=0.95)
    for k in range(3):
        bd.curve([(-1.0 * s + k * 0.8 * s, 5.8 * s), (-1.2 * s + k * 0.9 * s, 3.6 * s), (-1.4 * s + k * 1.1 * s, 2.0 * s)],
                 0.22 * s, dress[2], smooth=0.8)
    bd.fill(poly([(-1.0 * s, 6.9 * s), (1.0 * s, 7.0 * s), (0.6 * s, 6.1 * s), (-0.8 * s, 6.1 * s)], smooth=0.5),
            VIOLET, light=1.5, dark=2)
    hd = rig.part("head", (0.1 * s, 7.1 * s))
    cx, cy, r = 0.35 * s, 8.35 * s, 1.35 * s
    hd.fill(poly([(cx - r * 1.2, cy + r * 0.9), (cx + r * 0.5, cy + r * 1.35), (cx + r * 1.25, cy + r * 0.4),
                  (cx - r * 0.1, cy - r * 0.6), (cx - r * 1.6, cy - r * 1.4), (cx - r * 1.4, cy)], smooth=0.6), hair_t)
    hd.fill(poly([(cx - r * 0.3, cy + r * 0.55), (cx + r * 0.95, cy + r * 0.45), (cx + r * 1.05, cy - r * 0.4),
                  (cx + r * 0.5, cy - r * 1.0), (cx - r * 0.2, cy - r * 0.6)], smooth=0.7), ("#dff2f5", "#ffffff", "#a9ccd4"))
    hd.flat(ellipse(cx + r * 0.55, cy + r * 0.05, r * 0.2, r * 0.28), OUTLINE)
    hd.eye(cx + r * 0.56, cy + r * 0.05, r * 0.12, TEAL)
    hd.flat(ellipse(cx + r * 0.68, cy - r * 0.55, r * 0.16, r * 0.26), OUTLINE)
    hd.fill(poly([(cx - r * 0.2, cy + r * 1.1), (cx + r * 0.6, cy + r * 1.2), (cx + r * 0.2, cy + r * 0.5),
                  (cx - r * 0.6, cy + r * 0.2)], smooth=0.5), hair_t, light=1.5, dark=2)
    af = rig.part("arm_front", (0.5 * s, 6.3 * s))
    af.tube([(0.5 * s, 6.3 * s), (1.6 * s, 5.4 * s), (2.6 * s, 5.6 * s)], 0.8 * s, ghost, smooth=0.5)
    claw(af, 2.6 * s, 5.6 * s, s, ghost, size=1.0)
    return rig


# --- dragons -----------------------------------------------------------------

def wing(part, root, span, tones, membrane, s, bony=True, up=1.0):
    """A bat wing from the root, fingers spread back and up."""
    x, y = root
    tips = [(x - span * 0.25, y + span * 0.85 * up), (x - span * 0.75, y + span * 0.6 * up),
            (x - span * 1.0, y + span * 0.15 * up), (x - span * 0.85, y - span * 0.25 * up)]
    elbow = (x - span * 0.05, y + span * 0.55 * up)
    mem = [root, elbow, tips[0]]
    for i in range(1, len(tips)):
        a, b = tips[i - 1], tips[i]
        mem.append(((a[0] + b[0]) / 2 + span * 0.06, (a[1] + b[1]) / 2 - span * 0.02))
        mem.append(b)
    mem.append((x - span * 0.25, y - span * 0.05))
    part.fill(poly(mem, smooth=0.2), membrane, opacity=0.95)
    part.tube([root, elbow], 0.55 * s, tones)
    for t in tips:
        part.tube([elbow, t], 0.32 * s, tones)
    part.fill(circle(elbow[0], elbow[1], 0.42 * s), tones, light=1, dark=1)


def bone_dragon():
    H = 212
    s = H / 10
    rig = Rig("unit_bone_dragon", U, H)
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 12 * s)
    membrane = ("#4b3f66", "#6a5a8c", "#2f2742")
    wb = rig.part("wing_back", (-0.6 * s, 6.0 * s))
    wing(wb, (-0.6 * s, 6.0 * s), 6.0 * s, deeper(BONE, 0.2), deeper(membrane, 0.15), s, up=1.0)
    tl = rig.part("tail", (-3.2 * s, 4.0 * s))
    pts = [(-3.2 * s, 4.0 * s), (-5.2 * s, 3.4 * s), (-6.8 * s, 2.2 * s), (-8.0 * s, 2.4 * s)]
    tl.tube(pts, 0.9 * s, BONE, smooth=0.7)
    for k, (x, y) in enumerate(pts[1:]):
        tl.fill(poly([(x - 0.4 * s, y + 0.3 * s), (x - 0.1 * s, y + 1.2 * s - k * 0.2 * s), (x + 0.4 * s, y + 0.3 * s)]),
                BONE, light=1, dark=1)
    tl.fill(poly([(-8.3 * s, 2.4 * s), (-9.3 * s, 3.0 * s), (-8.9 * s, 1.8 * s)]), TEAL, light=1, dark=1)
    lb = rig.part("leg_back", (-2.2 * s, 3.6 * s))
    dragon_leg(lb, (-2.2 * s, 3.6 * s), s, deeper(BONE, 0.18), True)
    lb2 = None
    bd = rig.part("body", (-0.4 * s, 3.6 * s))
    bd.tube([(-3.4 * s, 4.1 * s), (-1.2 * s, 4.8 * s), (1.4 * s, 5.3 * s), (2.6 * s, 5.6 * s)], 0.9 * s, BONE, smooth=0.6)
    for k in range(5):
        x = -1.6 * s + k * 0.85 * s
        y = 4.75 * s + k * 0.18 * s
        bd.curve([(x, y), (x + 0.6 * s, y - 1.4 * s), (x + 0.2 * s, y - 2.6 * s)], 0.45 * s, OUTLINE, smooth=0.8)
        bd.curve([(x, y), (x + 0.6 * s, y - 1.4 * s), (x + 0.2 * s, y - 2.6 * s)], 0.28 * s, BONE[0], smooth=0.8)
    bd.glow(0.4 * s, 3.6 * s, 2.0 * s, TEAL[1], strength=0.35)
    bd.fill(circle(0.4 * s, 3.6 * s, 0.5 * s), TEAL, light=1, dark=1)
    bd.fill(poly([(-3.8 * s, 3.6 * s), (-2.2 * s, 4.8 * s), (-1.6 * s, 3.4 * s), (-2.6 * s, 2.9 * s)], smooth=0.5), BONE)
    for k in range(5):
        x = -2.4 * s + k * 1.0 * s
        y = 5.05 * s + k * 0.15 * s
        bd.fill(poly([(x - 0.3 * s, y), (x, y + 0.9 * s), (x + 0.3 * s, y)]), BONE, light=1, dark=1)
    lf = rig.part("leg_front", (1.8 * s, 4.0 * s))
    dragon_leg(lf, (1.8 * s, 4.0 * s), s, BONE, False)
    nk = rig.part("neck", (2.4 * s, 5.5 * s), order=32)
    nk.tube([(2.4 * s, 5.5 * s), (3.4 * s, 7.0 * s), (4.4 * s, 7.9 * s)], 0.85 * s, BONE, smooth=0.6)
    for k in range(3):
        x, y = 2.6 * s + k * 0.75 * s, 6.1 * s + k * 0.75 * s
        nk.fill(poly([(x - 0.5 * s, y + 0.2 * s), (x - 0.6 * s, y + 1.0 * s), (x + 0.1 * s, y + 0.5 * s)]), BONE,
                light=1, dark=1)
    hd = rig.part("head", (4.5 * s, 7.9 * s))
    dragon_skull(hd, 5.3 * s, 8.1 * s, s, BONE, TEAL)
    wf = rig.part("wing_front", (0.2 * s, 6.2 * s))
    wing(wf, (0.2 * s, 6.2 * s), 6.4 * s, BONE, membrane, s, up=1.0)
    return rig


def dragon_leg(part, hip, s, tones, back):
    x, y = hip
    knee = (x + 0.8 * s, y - 1.6 * s)
    ankle = (x - 0.3 * s, y - 2.9 * s)
    foot = (x + 0.6 * s, 0.25 * s)
    part.tube([hip, knee], 1.0 * s, tones)
    part.tube([knee, ankle, (x + 0.1 * s, 0.4 * s)], 0.7 * s, tones)
    claw(part, x + 0.2 * s, 0.4 * s, s, tones, size=0.8)
    part.fill(circle(knee[0], knee[1], 0.6 * s), tones, light=1, dark=1)


def dragon_skull(part, cx, cy, s, tones, eyes, horns=True):
    if horns:
        part.fill(poly([(cx - 0.6 * s, cy + 0.5 * s), (cx - 2.4 * s, cy + 1.6 * s), (cx - 1.0 * s, cy + 0.0 * s)],
                       smooth=0.3), tones)
    part.fill(poly([(cx - 0.6 * s, cy - 0.8 * s), (cx + 1.2 * s, cy - 1.0 * s), (cx + 2.4 * s, cy - 1.1 * s),
                    (cx + 2.1 * s, cy - 1.6 * s), (cx - 0.2 * s, cy - 1.4 * s)], smooth=0.3), tones)
    part.fill(poly([(cx - 1.2 * s, cy - 0.2 * s), (cx - 0.6 * s, cy + 0.9 * s), (cx + 0.6 * s, cy + 0.8 * s),
                    (cx + 2.6 * s, cy - 0.2 * s), (cx + 2.6 * s, cy - 0.75 * s), (cx + 0.4 * s, cy - 0.85 * s),
                    (cx - 0.9 * s, cy - 0.9 * s)], smooth=0.4), tones)
    for k in range(4):
        x = cx + 0.6 * s + k * 0.5 * s
        part.flat(poly([(x, cy - 0.8 * s), (x + 0.15 * s, cy - 1.15 * s), (x + 0.3 * s, cy - 0.8 * s)]), tones[1])
    part.flat(ellipse(cx + 0.1 * s, cy + 0.1 * s, 0.5 * s, 0.4 * s), OUTLINE)
    part.flat(ellipse(cx + 2.1 * s, cy - 0.35 * s, 0.2 * s, 0.14 * s), OUTLINE)
    part.eye(cx + 0.15 * s, cy + 0.1 * s, 0.24 * s, eyes)


def red_dragon_head(part, cx, cy, s):
    scale = (CRIMSON[0], CRIMSON[1], CRIMSON[2])
    part.fill(poly([(cx - 0.4 * s, cy + 0.6 * s), (cx - 2.2 * s, cy + 1.8 * s), (cx - 0.9 * s, cy + 0.1 * s)],
                   smooth=0.3), GOLD)
    part.fill(poly([(cx - 0.5 * s, cy - 0.7 * s), (cx + 2.3 * s, cy - 1.0 * s), (cx + 2.0 * s, cy - 1.5 * s),
                    (cx - 0.2 * s, cy - 1.5 * s)], smooth=0.3), deeper(scale, 0.1))
    part.fill(poly([(cx - 1.3 * s, cy - 0.3 * s), (cx - 0.6 * s, cy + 0.9 * s), (cx + 0.8 * s, cy + 0.75 * s),
                    (cx + 2.7 * s, cy - 0.1 * s), (cx + 2.7 * s, cy - 0.7 * s), (cx - 1.0 * s, cy - 1.0 * s)],
                   smooth=0.4), scale)
    for k in range(4):
        x = cx + 0.6 * s + k * 0.5 * s
        part.flat(poly([(x, cy - 0.75 * s), (x + 0.15 * s, cy - 1.05 * s), (x + 0.3 * s, cy - 0.75 * s)]), "#ffffff")
    part.flat(ellipse(cx + 0.3 * s, cy + 0.2 * s, 0.34 * s, 0.3 * s), GOLD[1])
    part.flat(ellipse(cx + 0.36 * s, cy + 0.2 * s, 0.1 * s, 0.26 * s), OUTLINE)
    part.line([(cx - 0.1 * s, cy + 0.6 * s), (cx + 0.8 * s, cy + 0.45 * s)], 0.2 * s, OUTLINE)
    part.flat(ellipse(cx + 2.25 * s, cy - 0.25 * s, 0.16 * s, 0.12 * s), OUTLINE)


def dragon_rider():
    H = 300
    s = H / 10
    rig = Rig("enemy_dragon_rider", K, H)
    scale = CRIMSON
    belly = GOLD
    membrane = ("#a33040", "#c95563", "#6e1a28")
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 10 * s)
    wb = rig.part("wing_back", (0.2 * s, 5.6 * s))
    wing(wb, (0.2 * s, 5.6 * s), 4.4 * s, deeper(scale, 0.2), deeper(membrane, 0.2), s)
    tl = rig.part("tail", (-2.6 * s, 3.4 * s))
    tl.tube([(-2.6 * s, 3.4 * s), (-4.2 * s, 2.8 * s), (-5.4 * s, 1.6 * s), (-6.4 * s, 1.5 * s)], 1.0 * s, scale,
            smooth=0.7)
    tl.fill(poly([(-6.2 * s, 1.5 * s), (-7.2 * s, 2.2 * s), (-6.9 * s, 0.9 * s)]), GOLD, light=1, dark=1)
    lb = rig.part("leg_back", (-1.8 * s, 3.0 * s))
    thick_leg(lb, (-1.8 * s, 3.0 * s), s, deeper(scale, 0.2))
    bd = rig.part("body", (-0.2 * s, 3.2 * s))
    bd.fill(poly([(-3.0 * s, 3.8 * s), (-1.0 * s, 5.2 * s), (1.6 * s, 5.0 * s), (2.8 * s, 4.2 * s), (2.2 * s, 2.4 * s),
                  (0.0, 1.8 * s), (-2.4 * s, 2.4 * s)], smooth=0.6), scale)
    bd.fill(poly([(-2.0 * s, 2.4 * s), (0.0, 1.9 * s), (2.2 * s, 2.5 * s), (2.3 * s, 3.1 * s), (0.0, 2.7 * s),
                  (-2.0 * s, 3.0 * s)], smooth=0.5), belly)
    for k in range(4):
        bd.line([(-1.4 * s + k * 1.0 * s, 2.2 * s), (-1.3 * s + k * 1.0 * s, 2.9 * s)], 0.14 * s, belly[2])
    bd.fill(poly([(-1.4 * s, 5.0 * s), (0.9 * s, 5.1 * s), (1.0 * s, 4.4 * s), (-1.3 * s, 4.4 * s)], smooth=0.3), LEATHER)
    bd.fill(rect(-0.6 * s, 3.9 * s, 0.9 * s, 0.7 * s, 0.2 * s), GOLD, light=1, dark=1)
    for k in range(4):
        x = -2.6 * s + k * 0.8 * s
        bd.fill(poly([(x - 0.3 * s, 4.2 * s + k * 0.2 * s), (x, 5.0 * s + k * 0.2 * s), (x + 0.3 * s, 4.3 * s + k * 0.2 * s)]),
                GOLD, light=1, dark=1)
    # The rider sits the saddle; the lance arm strikes.
    rd = rig.part("rider", (-0.2 * s, 5.0 * s), order=34)
    rd.fill(poly([(-0.3 * s, 4.9 * s), (0.9 * s, 4.4 * s), (1.2 * s, 3.3 * s), (0.6 * s, 3.2 * s), (0.2 * s, 4.3 * s)],
                 smooth=0.3), STEEL)
    rd.fill(poly([(-1.2 * s, 4.8 * s), (0.8 * s, 4.8 * s), (0.9 * s, 7.0 * s), (0.0, 7.3 * s), (-1.1 * s, 7.0 * s)],
                 smooth=0.4), STEEL)
    rd.fill(poly([(-0.7 * s, 7.0 * s), (0.6 * s, 7.0 * s), (0.5 * s, 5.0 * s), (-0.7 * s, 5.0 * s)]), CRIMSON)
    P.emblem_sun(GOLD)(rd, -0.05 * s, 6.2 * s, 0.45 * s)
    rh = rig.part("helm", (-0.1 * s, 7.2 * s), order=36)
    P.helm_great(STEEL, trim=GOLD, plume=CRIMSON)(rh, 0.0, 7.95 * s, 0.85 * s)
    ra = rig.part("arm_front", (0.4 * s, 6.8 * s), order=38)
    P.arm(ra, (0.4 * s, 6.8 * s), (0.9 * s, 5.9 * s), (1.6 * s, 5.9 * s), 0.7 * s, STEEL, STEEL,
          P.spear(GOLD, WOOD, length=4.6, deg=22, banner=CRIMSON), s * 0.85)
    lf = rig.part("leg_front", (1.4 * s, 3.0 * s))
    thick_leg(lf, (1.4 * s, 3.0 * s), s, scale)
    nk = rig.part("neck", (2.2 * s, 4.4 * s), order=32)
    nk.tube([(2.2 * s, 4.4 * s), (3.2 * s, 6.0 * s), (4.0 * s, 6.9 * s)], 1.3 * s, scale, smooth=0.6)
    nk.tube([(2.6 * s, 4.1 * s), (3.6 * s, 5.5 * s), (4.3 * s, 6.4 * s)], 0.5 * s, belly, smooth=0.6)
    hd = rig.part("head", (4.1 * s, 6.9 * s))
    red_dragon_head(hd, 4.6 * s, 7.2 * s, s)
    # The near wing rises behind the rider, so the lancer stays in sight.
    wf = rig.part("wing_front", (-1.0 * s, 5.4 * s), order=33)
    wing(wf, (-1.0 * s, 5.4 * s), 4.8 * s, scale, membrane, s)
    return rig


def thick_leg(part, hip, s, tones):
    x, y = hip
    knee = (x + 0.7 * s, y - 1.3 * s)
    part.fill(ellipse(x, y - 0.3 * s, 1.1 * s, 1.3 * s), tones)
    part.tube([knee, (x + 0.1 * s, 0.5 * s)], 0.9 * s, tones)
    claw(part, x + 0.2 * s, 0.5 * s, s, WHITE_ROBE, size=0.8)


# --- the mounted hero --------------------------------------------------------

def revenant_crown(part, cx, cy, r):
    """The Revenant's bone crown, on the brow of the hood rather than its back."""
    P.crown(BONE, VIOLET, 0.9)(part, cx + 0.3 * r, cy - 0.12 * r, r * 0.82)


def hero_mounted():
    H = 196
    s = H / 10
    rig = Rig("hero_mounted", U, H)
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 8.5 * s)
    cape = deeper(VIOLET, 0.45)
    cp = rig.part("cape", (-0.8 * s, 7.2 * s), order=3)
    cp.fill(poly([(-0.3 * s, 7.5 * s), (-1.6 * s, 7.2 * s), (-3.6 * s, 5.0 * s), (-4.4 * s, 4.0 * s), (-2.6 * s, 4.4 * s),
                  (-1.4 * s, 5.2 * s), (-0.2 * s, 6.6 * s)], smooth=0.5), cape)
    tl = rig.part("tail", (-2.8 * s, 4.3 * s))
    tl.fill(poly([(-2.7 * s, 4.6 * s), (-3.9 * s, 4.2 * s), (-4.5 * s, 2.6 * s), (-4.1 * s, 1.6 * s), (-3.6 * s, 2.7 * s),
                  (-2.8 * s, 3.9 * s)], smooth=0.6), TEAL, opacity=0.9)
    tl.glow(-3.8 * s, 3.0 * s, 1.6 * s, TEAL[1], strength=0.25)
    hb = rig.part("horse_back", (-1.9 * s, 3.8 * s))
    for dx, t in ((-0.5 * s, deeper(BONE, 0.2)), (0.2 * s, BONE)):
        x = -1.9 * s + dx
        hb.tube([(x, 3.8 * s), (x + 0.3 * s, 2.4 * s), (x - 0.35 * s, 1.3 * s), (x - 0.1 * s, 0.35 * s)], 0.55 * s, t)
        hb.fill(rect(x - 0.5 * s, 0.0, 0.85 * s, 0.5 * s, 0.15 * s), RUST, light=1, dark=1)
    hf = rig.part("horse_front", (1.7 * s, 3.8 * s))
    for dx, t in ((-0.4 * s, deeper(BONE, 0.2)), (0.3 * s, BONE)):
        x = 1.7 * s + dx
        hf.tube([(x, 3.8 * s), (x + 0.05 * s, 2.3 * s), (x + 0.2 * s, 1.2 * s), (x + 0.1 * s, 0.35 * s)], 0.55 * s, t)
        hf.fill(rect(x - 0.35 * s, 0.0, 0.85 * s, 0.5 * s, 0.15 * s), RUST, light=1, dark=1)
    bd = rig.part("body", (0, 3.8 * s))
    bd.tube([(-2.6 * s, 4.5 * s), (0, 4.9 * s), (2.3 * s, 4.7 * s)], 0.7 * s, BONE, smooth=0.6)
    for k in range(5):
        x = -1.4 * s + k * 0.75 * s
        bd.curve([(x, 4.8 * s), (x + 0.4 * s, 3.8 * s), (x + 0.1 * s, 3.1 * s)], 0.5 * s, OUTLINE, smooth=0.8)
        bd.curve([(x, 4.8 * s), (x + 0.4 * s, 3.8 * s), (x + 0.1 * s, 3.1 * s)], 0.3 * s, BONE[0], smooth=0.8)
    bd.fill(poly([(-3.0 * s, 4.5 * s), (-1.8 * s, 5.0 * s), (-1.3 * s, 3.9 * s), (-2.5 * s, 3.4 * s)], smooth=0.5), BONE)
    bd.glow(0.3 * s, 3.9 * s, 1.6 * s, TEAL[1], strength=0.35)
    bd.fill(circle(0.3 * s, 3.9 * s, 0.4 * s), TEAL, light=1, dark=1)
    # Barding and saddle.
    bd.fill(poly([(-1.6 * s, 5.3 * s), (1.1 * s, 5.3 * s), (1.5 * s, 3.9 * s), (0.9 * s, 3.6 * s), (-1.1 * s, 3.6 * s),
                  (-1.9 * s, 4.0 * s)], smooth=0.3), CLOTH_UNDEAD)
    bd.tube([(-1.6 * s, 4.0 * s), (1.3 * s, 4.0 * s)], 0.3 * s, VIOLET)
    bd.fill(poly([(-1.3 * s, 5.6 * s), (0.8 * s, 5.6 * s), (1.1 * s, 5.2 * s), (-1.5 * s, 5.1 * s)], smooth=0.3), LEATHER)
    hh = rig.part("horse_head", (2.0 * s, 5.0 * s))
    # The skull a third larger than drawn first and carried further forward,
    # clear of the staff, so the steed reads as a horse at phone size.
    k = 1.35

    def q(x, y):
        return (2.0 * s + (x - 2.0 * s) * k + 0.35 * s, 5.0 * s + (y - 5.0 * s) * k)

    def qs(points):
        return [q(x, y) for x, y in points]

    hh.tube([(2.0 * s, 5.0 * s), q(2.8 * s, 6.3 * s), q(3.2 * s, 6.9 * s)], 1.0 * s * k, BONE, smooth=0.5)
    hh.fill(poly(qs([(2.0 * s, 6.4 * s), (2.6 * s, 7.2 * s), (1.5 * s, 6.1 * s), (1.3 * s, 5.2 * s)]), smooth=0.4),
            TEAL, opacity=0.9)
    hh.fill(poly(qs([(2.7 * s, 7.4 * s), (3.6 * s, 7.3 * s), (4.8 * s, 6.0 * s), (4.6 * s, 5.5 * s), (3.9 * s, 5.7 * s),
                     (2.8 * s, 6.4 * s)]), smooth=0.4), BONE)
    hh.fill(poly(qs([(2.9 * s, 7.3 * s), (2.7 * s, 8.1 * s), (3.3 * s, 7.4 * s)])), BONE, light=1, dark=1)
    hh.flat(ellipse(*q(3.35 * s, 6.75 * s), 0.32 * s * k, 0.28 * s * k), OUTLINE)
    hh.eye(*q(3.38 * s, 6.75 * s), 0.17 * s * k, TEAL)
    hh.flat(ellipse(*q(4.45 * s, 5.9 * s), 0.14 * s * k, 0.1 * s * k), OUTLINE)
    for n in range(3):
        x = 3.9 * s + n * 0.22 * s
        hh.line(qs([(x, 5.75 * s - n * 0.05 * s), (x + 0.05 * s, 5.5 * s)]), 0.1 * s * k, OUTLINE)
    hh.tube(qs([(3.0 * s, 7.0 * s), (3.7 * s, 6.2 * s), (4.3 * s, 5.8 * s)]), 0.16 * s * k, RUST)
    # The Revenant in the saddle.
    ab = rig.part("arm_back", (-0.6 * s, 7.3 * s), order=28)
    P.arm(ab, (-0.6 * s, 7.3 * s), (-0.2 * s, 6.3 * s), (0.8 * s, 5.9 * s), 0.7 * s, deeper(CLOTH_UNDEAD), deeper(BONE))
    rd = rig.part("rider", (-0.3 * s, 5.4 * s), order=32)
    robe_tones = ("#4e4668", "#6a6088", "#2a2438")
    # The leg over the horse's flank, in a boot.
    rd.fill(poly([(-0.9 * s, 5.6 * s), (0.7 * s, 5.5 * s), (1.4 * s, 4.7 * s), (1.5 * s, 3.6 * s), (0.9 * s, 3.5 * s),
                  (0.6 * s, 4.6 * s), (-0.6 * s, 4.9 * s)], smooth=0.3), robe_tones)
    rd.fill(rect(0.8 * s, 3.2 * s, 1.0 * s, 0.5 * s, 0.15 * s), DARK, light=1, dark=1)
    # The chest: narrow at the saddle, broad at the shoulders, so it reads as
    # a rider and not a box; bone ribs and a violet trim down the front.
    rd.fill(poly([(-0.9 * s, 5.4 * s), (0.6 * s, 5.4 * s), (1.1 * s, 7.2 * s), (0.5 * s, 7.75 * s), (-0.6 * s, 7.8 * s),
                  (-1.35 * s, 7.3 * s)], smooth=0.35), robe_tones)
    for n in range(3):
        y = 6.35 * s + n * 0.4 * s
        rd.curve([(-0.2 * s, y), (0.35 * s, y + 0.12 * s), (0.75 * s, y - 0.05 * s)], 0.22 * s, BONE[0], smooth=0.8)
    rd.tube([(0.85 * s, 7.3 * s), (0.45 * s, 5.5 * s)], 0.3 * s, VIOLET)
    rd.tube([(-1.2 * s, 7.25 * s), (-0.75 * s, 5.5 * s)], 0.22 * s, VIOLET)
    rd.fill(rect(-1.0 * s, 5.4 * s, 1.8 * s, 0.45 * s, 0.15 * s), RUST, light=1, dark=1)
    rd.fill(ellipse(0.75 * s, 7.45 * s, 0.65 * s, 0.4 * s), BONE)
    hd = rig.part("head", (0.0, 7.7 * s), order=40)
    cx, cy, r = 0.2 * s, 8.75 * s, 1.25 * s
    P.skull(hd, cx, cy, r, eyes=VIOLET)
    P.hood(CLOTH_UNDEAD, deep=False)(hd, cx, cy, r)
    revenant_crown(hd, cx, cy, r)
    af = rig.part("arm_front", (0.4 * s, 7.2 * s), order=50)
    P.arm(af, (0.4 * s, 7.2 * s), (0.9 * s, 6.2 * s), (1.7 * s, 5.8 * s), 0.75 * s, CLOTH_UNDEAD, BONE,
          P.staff(WOOD, VIOLET, length=5.0, head="skull", deg=78, below=1.6), s, cuff=VIOLET)
    ac = rig.part("arm_front_cast", (0.4 * s, 7.2 * s), order=50)
    P.arm(ac, (0.4 * s, 7.2 * s), (1.3 * s, 7.6 * s), (2.0 * s, 8.6 * s), 0.75 * s, CLOTH_UNDEAD, BONE,
          P.staff(WOOD, VIOLET, length=5.0, head="skull", deg=95, below=1.6), s, cuff=VIOLET)
    return rig


# --- kingdom giants ------------------------------------------------------------

def iron_sentinel():
    glow = ("#7fd4ff", "#d0f0ff", "#3f8fc0")

    def visor(part, cx, cy, r):
        P.helm_great(STEEL, trim=GOLD, plume=None, slit=glow)(part, cx, cy, r)

    return humanoid("enemy_iron_sentinel", K, 286, build=1.6, limb=1.5, head_r=1.1, head_y=-0.4, leg_len=3.6,
                    head=visor, neck=False, skin=STEEL, hand=STEEL, pants=STEEL, boots=deeper(STEEL, 0.1),
                    torso=plate(STEEL, tabard=STEEL_BLUE, trim=GOLD, emblem=P.emblem_cross(GOLD)),
                    pauldron=STEEL_BLUE, cuff=GOLD,
                    front=P.mace(STEEL, DARK, length=3.6, deg=66),
                    back=P.heater(STEEL_BLUE, trim=STEEL, w=3.6, h=5.2, emblem=P.emblem_cross(GOLD)), shield_arm=True)


def blessed_effigy():
    H = 268
    s = H / 10
    rig = Rig("enemy_blessed_effigy", K, H)
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 5 * s)
    au = rig.part("aura", (0, 5.5 * s), order=1, outline=0)
    au.glow(0, 5.8 * s, 5.0 * s, GOLD[1], strength=0.2)
    fl = rig.part("flag", (-0.6 * s, 6.8 * s), order=4)
    fl.fill(poly([(-0.6 * s, 6.8 * s), (-3.4 * s, 6.4 * s), (-3.0 * s, 5.2 * s), (-3.8 * s, 3.9 * s), (-1.0 * s, 4.6 * s)],
                 smooth=0.3), CRIMSON)
    fl.fill(poly([(-0.8 * s, 6.1 * s), (-3.0 * s, 5.7 * s), (-2.8 * s, 5.3 * s), (-0.9 * s, 5.6 * s)]), GOLD, light=1, dark=1)
    ab = rig.part("arm_back", (-0.6 * s, 6.7 * s))
    ab.tube([(-0.6 * s, 6.7 * s), (-2.0 * s, 6.9 * s), (-3.2 * s, 7.3 * s)], 0.9 * s, deeper(STRAW, 0.15))
    ab.fill(circle(-3.3 * s, 7.35 * s, 0.55 * s), deeper(STRAW, 0.15))
    bd = rig.part("body", (0, 1.2 * s))
    bd.tube([(0, 0.2 * s), (0, 3.0 * s)], 0.7 * s, WOOD)
    bd.fill(poly([(-1.2 * s, 2.0 * s), (1.2 * s, 2.0 * s), (0.8 * s, 0.3 * s), (-0.8 * s, 0.3 * s)], smooth=0.3), WOOD)
    bd.fill(poly([(-1.5 * s, 7.3 * s), (1.3 * s, 7.4 * s), (1.8 * s, 4.6 * s), (2.2 * s, 2.4 * s), (0.2 * s, 1.9 * s),
                  (-2.0 * s, 2.2 * s), (-1.9 * s, 4.6 * s)], smooth=0.45), STRAW)
    for k in range(6):
        x = -1.5 * s + k * 0.65 * s
        bd.curve([(x, 6.6 * s), (x + 0.1 * s, 4.4 * s), (x + 0.1 * s * k - 0.2 * s, 2.4 * s)], 0.14 * s, STRAW[2],
                 smooth=0.8)
    bd.fill(poly([(-1.6 * s, 6.2 * s), (1.4 * s, 6.3 * s), (1.6 * s, 4.6 * s), (0.0, 4.0 * s), (-1.8 * s, 4.6 * s)],
                 smooth=0.4), WHITE_ROBE)
    bd.tube([(-1.7 * s, 4.6 * s), (1.6 * s, 4.7 * s)], 0.5 * s, CRIMSON)
    P.emblem_sun(GOLD)(bd, 0.0, 5.5 * s, 0.55 * s)
    for y in (3.2 * s, 2.6 * s):
        bd.tube([(-1.6 * s, y), (1.8 * s, y + 0.1 * s)], 0.22 * s, deeper(WOOD, 0.1))
    hd = rig.part("head", (0.0, 7.3 * s))
    cx, cy, r = 0.1 * s, 8.3 * s, 1.2 * s
    P.halo(GOLD)(hd, cx + 0.3 * r, cy - 0.1 * r, r)
    hd.fill(poly([(cx - r, cy - r * 0.6), (cx - r * 0.9, cy + r * 0.7), (cx, cy + r * 1.05), (cx + r * 0.95, cy + r * 0.6),
                  (cx + r * 1.0, cy - r * 0.5), (cx, cy - r * 0.95)], smooth=0.7), LINEN)
    hd.line([(cx + r * 0.2, cy + r * 0.15), (cx + r * 0.7, cy + r * 0.15)], r * 0.14, OUTLINE)
    hd.line([(cx - r * 0.5, cy + r * 0.15), (cx - r * 0.05, cy + r * 0.15)], r * 0.14, OUTLINE)
    for k in range(4):
        x = cx - r * 0.4 + k * r * 0.3
        hd.line([(x, cy - r * 0.55), (x + r * 0.05, cy - r * 0.3)], r * 0.08, OUTLINE)
    hd.line([(cx - r * 0.5, cy - r * 0.42), (cx + r * 0.6, cy - r * 0.42)], r * 0.08, OUTLINE)
    hd.glow(cx + r * 0.45, cy + r * 0.15, r * 0.5, GOLD[1], strength=0.45)
    hd.glow(cx - r * 0.25, cy + r * 0.15, r * 0.5, GOLD[1], strength=0.45)
    af = rig.part("arm_front", (0.6 * s, 6.7 * s))
    af.tube([(0.6 * s, 6.7 * s), (1.9 * s, 6.3 * s), (2.9 * s, 5.8 * s)], 0.95 * s, STRAW)
    P.mace(GOLD, WOOD, length=2.8, deg=60, spikes=False)(af, 3.0 * s, 5.8 * s, s)
    af.fill(circle(3.0 * s, 5.8 * s, 0.6 * s), STRAW)
    return rig


# --- the enemy base ------------------------------------------------------------

def base(stage):
    """The kingdom's keep by damage stage (0 whole, 1 cracked, 2 burning ruin)."""
    rid = ("enemy_base_100", "enemy_base_50", "enemy_base_25")[stage]
    H = 372
    s = H / 10
    rig = Rig(rid, K, H)
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 6.2 * s)
    top = 8.6 * s if stage < 2 else 7.4 * s
    # The pole stands still; the banner flutters about its edge on the pole.
    pl = rig.part("pole", (0.6 * s, top), order=3)
    if stage < 2:
        pl.tube([(0.6 * s, top + 0.4 * s), (0.6 * s, top + 2.7 * s)], 0.22 * s, WOOD)
        fl = rig.part("flag", (0.6 * s, top + 2.05 * s), order=4)
        fl.fill(poly([(0.6 * s, top + 2.6 * s), (2.6 * s, top + 2.35 * s), (2.2 * s, top + 1.95 * s), (2.7 * s, top + 1.5 * s),
                      (0.6 * s, top + 1.5 * s)], smooth=0.2), CRIMSON, light=2, dark=3)
        P.emblem_sun(GOLD)(fl, 1.5 * s, top + 2.05 * s, 0.22 * s)
    else:
        pl.tube([(0.6 * s, top), (1.2 * s, top + 1.6 * s)], 0.22 * s, WOOD)
        fl = rig.part("flag", (1.15 * s, top + 1.2 * s), order=4)
        fl.fill(poly([(1.15 * s, top + 1.5 * s), (2.0 * s, top + 1.0 * s), (1.6 * s, top + 0.7 * s), (0.9 * s, top + 0.9 * s)],
                     smooth=0.2), deeper(CRIMSON, 0.2), light=1.5, dark=2)
    bd = rig.part("body", (0, 0.0))
    w = 2.4 * s
    # Keep wall, slightly tapered, with the battlements.
    wall = [(-w, 0.0), (w, 0.0), (w * 0.92, top - 0.6 * s), (-w * 0.92, top - 0.6 * s)]
    if stage >= 1:
        # A bite out of the wall's front corner.
        wall = [(-w, 0.0), (w, 0.0), (w * 0.97, 3.2 * s), (w * 0.7, 3.6 * s), (w * 0.78, 4.5 * s),
                (w * 0.93, 4.9 * s), (w * 0.92, top - 0.6 * s), (-w * 0.92, top - 0.6 * s)]
    bd.fill(poly(wall), STONE)
    n = 5
    for i in range(n):
        x = -w * 0.92 + i * (w * 1.84 / (n - 1)) - 0.45 * s
        if stage >= 1 and i == 1:
            bd.fill(poly([(x, top - 0.7 * s), (x + 0.9 * s, top - 0.7 * s), (x + 0.6 * s, top - 0.1 * s)]), STONE,
                    light=2, dark=3)
            continue
        if stage == 2 and i in (3, 4):
            continue
        bd.fill(rect(x, top - 0.8 * s, 0.9 * s, 0.95 * s), STONE, light=2, dark=3)
    # Stone courses.
    for k in range(1, 8):
        y = k * 1.05 * s
        if y > top - 0.9 * s:
            break
        bd.line([(-w * 0.98 + k * 0.02 * s, y), (w * 0.98 - k * 0.02 * s, y)], 0.12 * s, STONE[2])
        for j in range(4):
            x = -w + (j + (k % 2) * 0.5) * w * 0.5
            if -w < x < w:
                bd.line([(x, y), (x, y - 1.0 * s)], 0.1 * s, STONE[2])
    # Gate with a portcullis facing the undead.
    bd.fill(poly([(-1.0 * s, 0.0), (1.0 * s, 0.0), (1.0 * s, 2.3 * s), (0.0, 3.2 * s), (-1.0 * s, 2.3 * s)], smooth=0.3),
            WOOD)
    for k in range(4):
        bd.line([(-0.75 * s + k * 0.5 * s, 0.1 * s), (-0.75 * s + k * 0.5 * s, 2.6 * s - abs(k - 1.5) * 0.3 * s)],
                0.16 * s, DARK[0])
    bd.line([(-0.95 * s, 1.2 * s), (0.95 * s, 1.2 * s)], 0.16 * s, DARK[0])
    # Window with lamplight, banners on the wall.
    bd.fill(poly([(0.6 * s, 5.0 * s), (1.3 * s, 5.0 * s), (1.3 * s, 5.9 * s), (0.95 * s, 6.3 * s), (0.6 * s, 5.9 * s)]),
            ("#ffcf6a", "#fff0b8", "#e09a2a") if stage == 0 else (DARK[0], DARK[1], DARK[2]))
    for x in (-1.7 * s,):
        bd.fill(poly([(x - 0.55 * s, 6.8 * s), (x + 0.55 * s, 6.8 * s), (x + 0.55 * s, 4.4 * s), (x, 4.0 * s),
                      (x - 0.55 * s, 4.4 * s)]), CRIMSON if stage < 2 else deeper(CRIMSON, 0.3))
        bd.tube([(x - 0.7 * s, 6.8 * s), (x + 0.7 * s, 6.8 * s)], 0.2 * s, GOLD)
        P.emblem_sun(GOLD)(bd, x, 5.5 * s, 0.3 * s)
    if stage >= 1:
        for pts in ([(-1.8 * s, top - 0.7 * s), (-1.3 * s, 6.3 * s), (-1.6 * s, 5.4 * s), (-0.9 * s, 4.2 * s)],
                    [(2.1 * s, 3.0 * s), (1.6 * s, 2.3 * s), (1.9 * s, 1.4 * s)],
                    [(1.5 * s, 7.9 * s), (1.9 * s, 7.1 * s), (1.6 * s, 6.5 * s)]):
            bd.line(pts, 0.2 * s, OUTLINE)
        bd.fill(poly([(-2.25 * s, 1.8 * s), (-1.6 * s, 2.3 * s), (-1.9 * s, 1.1 * s)]), deeper(STONE, 0.4), light=1, dark=1)
    if stage == 1:
        # Fire behind the window and a fallen stone.
        fw = rig.part("fire", (0.95 * s, 5.0 * s), order=36)
        fw.glow(0.95 * s, 5.6 * s, 1.3 * s, FIRE[1], strength=0.35)
        fw.fill(poly([(0.62 * s, 5.0 * s), (0.75 * s, 5.7 * s), (0.95 * s, 6.4 * s), (1.15 * s, 5.8 * s),
                      (1.28 * s, 5.0 * s)], smooth=0.6), FIRE)
        fw.fill(poly([(2.3 * s, 0.0), (2.4 * s, 0.55 * s), (2.95 * s, 0.5 * s), (3.1 * s, 0.0)], smooth=0.2), STONE,
                light=2, dark=3)
    if stage >= 1:
        sm = rig.part("smoke", (1.4 * s, top), order=2, outline=0)
        for k, (dx, dy, r) in enumerate(((0.0, 0.4, 0.8), (-0.4, 1.3, 1.0), (0.3, 2.3, 1.2))):
            sm.flat(circle(1.4 * s + dx * s, top + dy * s, r * s), "#3a3442", opacity=0.55 - 0.12 * k)
    if stage == 2:
        # A breach, fire in it and rubble at the foot.
        bd.fill(poly([(0.8 * s, top - 0.6 * s), (2.3 * s, top - 0.6 * s), (2.0 * s, 5.6 * s), (1.2 * s, 6.3 * s),
                      (0.6 * s, 7.0 * s)], smooth=0.2), (OUTLINE, DARK[2], OUTLINE), light=0.5, dark=0.5)
        fr = rig.part("fire", (1.4 * s, 6.4 * s), order=36, outline=outline_width(H))
        for dx, hgt in ((-0.4, 1.7), (0.3, 2.3), (0.9, 1.4)):
            x = 1.4 * s + dx * s
            fr.glow(x, 6.6 * s + hgt * 0.4 * s, hgt * 0.9 * s, FIRE[1], strength=0.3)
            fr.fill(poly([(x - 0.55 * s, 6.2 * s), (x - 0.3 * s, 6.2 * s + hgt * 0.6 * s), (x, 6.2 * s + hgt * s),
                          (x + 0.35 * s, 6.2 * s + hgt * 0.55 * s), (x + 0.5 * s, 6.2 * s)], smooth=0.6), FIRE)
        rb = rig.part("rubble", (0.0, 0.0), order=38)
        for (x, y, r) in ((-2.6, 0.3, 0.5), (-1.9, 0.25, 0.35), (2.4, 0.35, 0.6), (3.1, 0.25, 0.35), (1.7, 0.2, 0.3)):
            rb.fill(poly([(x * s - r * s, 0.0), (x * s - r * 0.6 * s, y * s + r * s), (x * s + r * 0.5 * s, y * s + r * 0.8 * s),
                          (x * s + r * s, 0.0)], smooth=0.2), STONE, light=2, dark=3)
    return rig


# --- the coffin cart -----------------------------------------------------------

WHEEL_R = 0.21 * PPU  # the rig rolls its wheels at this radius


def cart_wheel(part, cx, cy, tones):
    """An open spoked wheel: the ground shows between the spokes, so its turning reads."""
    r = WHEEL_R
    for k in range(3):
        a = math.radians(k * 60 + 15)
        part.tube([(cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8),
                   (cx - math.cos(a) * r * 0.8, cy - math.sin(a) * r * 0.8)], r * 0.13, tones)
    ring = [(cx + math.cos(math.radians(d)) * r * 0.86, cy + math.sin(math.radians(d)) * r * 0.86)
            for d in range(0, 361, 15)]
    part.tube(ring, r * 0.2, tones, smooth=0.8)
    part.fill(circle(cx, cy, r * 0.22), RUST, light=1, dark=1)
    # A bone stud on the rim shows the turning.
    part.fill(circle(cx + r * 0.86, cy, r * 0.15), BONE, light=1, dark=1)


def cart_body():
    H = 104
    rig = Rig("prop_coffin_cart_body", U, H)
    s = H / 10
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, 1.45 * PPU)
    # Both wheels are on the near side, in front of the bed; the game draws
    # the wheel rig's parts 20 orders above these.
    wb = rig.part("wheel_front", (-0.42 * PPU, WHEEL_R), order=35, outline=3)
    cart_wheel(wb, -0.42 * PPU, WHEEL_R, WOOD)
    pl = rig.part("pole", (-0.55 * PPU, 0.45 * PPU), order=5)
    pl.tube([(-0.55 * PPU, 0.45 * PPU), (-0.6 * PPU, 1.0 * PPU)], 0.05 * PPU, WOOD)
    fl = rig.part("flag", (-0.6 * PPU, 0.87 * PPU), order=6)
    fl.fill(poly([(-0.6 * PPU, 0.98 * PPU), (-0.95 * PPU, 0.94 * PPU), (-0.85 * PPU, 0.84 * PPU), (-0.97 * PPU, 0.72 * PPU),
                  (-0.59 * PPU, 0.76 * PPU)], smooth=0.2), VIOLET, light=1.5, dark=2)
    bd = rig.part("body", (0, WHEEL_R))
    # Cart bed.
    bd.fill(poly([(-0.68 * PPU, 0.24 * PPU), (0.6 * PPU, 0.24 * PPU), (0.66 * PPU, 0.4 * PPU), (-0.72 * PPU, 0.4 * PPU)]),
            WOOD)
    bd.tube([(0.6 * PPU, 0.3 * PPU), (0.95 * PPU, 0.18 * PPU)], 0.05 * PPU, WOOD)
    # The coffin on it.
    bd.fill(poly([(-0.62 * PPU, 0.4 * PPU), (0.46 * PPU, 0.4 * PPU), (0.6 * PPU, 0.56 * PPU), (0.44 * PPU, 0.72 * PPU),
                  (-0.5 * PPU, 0.7 * PPU), (-0.66 * PPU, 0.55 * PPU)]), deeper(CLOTH_UNDEAD, 0.0))
    bd.tube([(-0.08 * PPU, 0.46 * PPU), (-0.08 * PPU, 0.66 * PPU)], 0.05 * PPU, VIOLET)
    bd.tube([(-0.2 * PPU, 0.58 * PPU), (0.04 * PPU, 0.58 * PPU)], 0.05 * PPU, VIOLET)
    for x in (-0.52, 0.36):
        bd.tube([(x * PPU, 0.42 * PPU), (x * PPU, 0.68 * PPU)], 0.04 * PPU, RUST)
    # Soul lantern on a crooked post.
    bd.tube([(0.5 * PPU, 0.4 * PPU), (0.56 * PPU, 0.9 * PPU), (0.7 * PPU, 0.94 * PPU)], 0.045 * PPU, WOOD)
    P.lantern(TEAL)(bd, 0.7 * PPU, 0.92 * PPU, 0.1 * PPU)
    return rig


def cart_wheel_rig():
    rig = Rig("prop_coffin_cart_wheel", U, 60)
    wf = rig.part("wheel_front", (0.42 * PPU, WHEEL_R), order=35, outline=3)
    cart_wheel(wf, 0.42 * PPU, WHEEL_R, WOOD)
    return rig


def structures():
    for st in range(3):
        yield base(st)
    yield cart_body()
    yield cart_wheel_rig()


# --- props (single sprites, pivot on the ground line) --------------------------

def prop_svg(part):
    text, size, pivot, rect_world = part.svg()
    return text, size


def gate_undead():
    p = Part("gate", (0, 0), 0, 1, 4, prefix="gateundead")
    s = 12.5
    p.glow(0, 4.5 * s, 4.5 * s, TEAL[1], strength=0.3)
    p.fill(poly([(-2.6 * s, 0.0), (2.6 * s, 0.0), (2.4 * s, 6.5 * s), (0.0, 8.6 * s), (-2.4 * s, 6.5 * s)], smooth=0.35),
           (TEAL[2], TEAL[0], TEAL[2]), opacity=0.55)
    for side in (-1, 1):
        x = side * 2.8 * s
        p.tube([(x, 0.0), (x + side * 0.2 * s, 5.0 * s), (side * 1.6 * s, 8.0 * s), (0.0, 9.0 * s)], 1.3 * s, BONE,
               smooth=0.6)
        for k in range(3):
            p.fill(circle(x + side * 0.1 * s, 1.2 * s + k * 1.7 * s, 0.75 * s), BONE, light=1.5, dark=2)
        P.skull(p, x + side * 0.3 * s, 0.9 * s, 0.9 * s, jaw=False)
    P.skull(p, 0.0, 8.7 * s, 1.3 * s, eyes=TEAL)
    p.fill(rect(-3.8 * s, 0.0, 7.6 * s, 0.7 * s, 0.3 * s), STONE)
    return p


def gate_kingdom():
    p = Part("gate", (0, 0), 0, -1, 4, prefix="gatekingdom")
    s = 14.0
    p.fill(rect(-3.2 * s, 0.0, 6.4 * s, 8.0 * s, 0.3 * s), STONE)
    for i in range(4):
        p.fill(rect(-3.2 * s + i * 1.8 * s, 7.6 * s, 1.0 * s, 1.1 * s), STONE, light=2, dark=3)
    p.fill(poly([(-1.8 * s, 0.0), (1.8 * s, 0.0), (1.8 * s, 4.6 * s), (0.0, 6.1 * s), (-1.8 * s, 4.6 * s)], smooth=0.3),
           WOOD)
    for k in range(5):
        p.line([(-1.4 * s + k * 0.7 * s, 0.2 * s), (-1.4 * s + k * 0.7 * s, 5.0 * s - abs(k - 2) * 0.4 * s)], 0.22 * s,
               DARK[0])
    p.fill(poly([(-2.9 * s, 7.4 * s), (-2.1 * s, 7.4 * s), (-2.1 * s, 4.2 * s), (-2.5 * s, 3.7 * s), (-2.9 * s, 4.2 * s)]),
           CRIMSON)
    P.emblem_sun(GOLD)(p, -2.5 * s, 5.9 * s, 0.3 * s)
    return p


def goal_marker():
    p = Part("goal", (0, 0), 0, 1, 4, prefix="goalmarker")
    s = 22.0
    p.fill(rect(-1.6 * s, 0.0, 3.2 * s, 0.9 * s, 0.3 * s), STONE)
    p.tube([(0.0, 0.8 * s), (0.0, 8.4 * s)], 0.6 * s, deeper(WOOD, 0.1))
    p.fill(poly([(0.2 * s, 8.2 * s), (3.4 * s, 7.8 * s), (2.8 * s, 6.6 * s), (3.5 * s, 5.3 * s), (0.2 * s, 5.6 * s)],
                smooth=0.2), VIOLET)
    P.emblem_skull(TEAL)(p, 1.6 * s, 6.9 * s, 0.9 * s)
    p.glow(0.0, 9.0 * s, 1.8 * s, TEAL[1], strength=0.4)
    p.fill(poly([(-0.5 * s, 8.4 * s), (-0.25 * s, 9.4 * s), (0.0, 10.0 * s), (0.3 * s, 9.3 * s), (0.5 * s, 8.4 * s)],
                smooth=0.6), TEAL)
    return p


def write_props(folder):
    for name, part in (("prop_gate_undead__gate", gate_undead()), ("prop_gate_kingdom__gate", gate_kingdom()),
                       ("prop_goal_marker__goal", goal_marker())):
        text, size, pivot, _ = part.svg()
        emit(os.path.join(folder, name + ".svg"), text)
