"""Portraits: "portrait_unit_" + each unit (army cards, summon buttons) and the
codex pictures "codex_unit_" + unit and "codex_enemy_" + enemy. Busts on a
team-coloured ground: undead in bone and soul glow on violet night, the
kingdom in skin, steel and crimson on a warm ground."""

import glob
import json
import os

import glyphs as G
import svgkit as K
from glyphs import Box
from palette import *  # noqa: F403
from svgkit import Svg, write

FOLDER = "portraits"
CONTENT = os.path.dirname(K.ROOT)


T_DARK_CLOTH = ("#2a2438", "#3b3450", "#17131f")
HAIR_FAIR = ("#d9a94a", "#eecb78", "#a87b2c")
STRAW_TONE = ("#d8b45a", "#eed48a", "#a8843a")
LINEN_TONE = ("#d8ccb0", "#eee4cc", "#a89c80")
# The codex's bosses stand a little broader than the soldiers.
BOSSES = {"militia_captain", "court_magician", "iron_sentinel", "shadow_inquisitor", "high_priestess", "grand_templar",
          "blessed_effigy", "dragon_rider", "royal_champion", "kingdom_king"}


def ground(s, undead):
    S = s.w
    m = s.ow / 2 + 1
    shape = K.rrect(m, m, S - 2 * m, S - 2 * m, S * 0.12)
    if undead:
        g = s.radial([(0, "#3c3458"), (0.7, "#241e34"), (1, "#16121f")], cx=0.35, cy=0.3, r=0.85)
        glow = s.radial([(0, TEAL, 0.45), (1, TEAL, 0)])
    else:
        g = s.radial([(0, "#5a4a3c"), (0.7, "#3a2e2a"), (1, "#241c1c")], cx=0.35, cy=0.3, r=0.85)
        glow = s.radial([(0, GOLD_LIGHT, 0.4), (1, GOLD, 0)])
    s.path(shape, g)
    s.path(K.ellipse(S * 0.5, S * 0.42, S * 0.42, S * 0.36), glow)
    return shape


def frame(s, shape, undead):
    s.path(shape, "none", TEAL_DEEP if undead else GOLD_SHADOW, s.ow * 0.8)
    s.outline(shape)


def portrait(name, size, undead, draw):
    s = Svg(size, size)
    shape = ground(s, undead)
    clip = s.clip(shape)
    s.begin(extra=' clip-path="%s"' % clip)
    draw(Box(s, 0, 0, size))
    s.end()
    frame(s, shape, undead)
    write(FOLDER, name, s)


# ---------------------------------------------------------------- shared bust parts
def shoulders(b, tri, wide=1.0, trim=None):
    w = 40 * wide
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} C{6} {7} {0} Z", (50 - w, 104), (50 - w, 80), (40, 74), (50, 74),
                 (60, 74), (50 + w, 104), (50 + w, 80), (60, 74)), tri)
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} L{7} Z", (50 - w, 104), (50 - w, 82), (36, 74), (50, 74), (64, 74),
                 (50 + w, 82), (50 + w, 104), (50 - w, 104)), tri)
    if trim:
        b.s.path(b.d("M{0} C{1} {2} {3}", (36, 78), (44, 86), (56, 86), (64, 78)), "none", trim, 3 * b.k)


def skull_head(b, cx=50, cy=46, r=22, eyes=TEAL_GLOW, tri=T_BONE, jaw=True):
    if jaw:
        b.shaded(b.rrect(cx - r * 0.55, cy + r * 0.55, r * 1.1, r * 0.55, r * 0.2), tri)
        for i in (-2, -1, 0, 1, 2):
            b.stroke([(cx + i * r * 0.18, cy + r * 0.6), (cx + i * r * 0.18, cy + r * 0.95)], OUTLINE, 1.6)
    b.shaded(b.ellipse(cx, cy, r, r * 0.92), tri)
    b.fill(b.ellipse(cx - r * 0.4, cy + r * 0.1, r * 0.25, r * 0.3), OUTLINE)
    b.fill(b.ellipse(cx + r * 0.4, cy + r * 0.1, r * 0.25, r * 0.3), OUTLINE)
    if eyes:
        g = b.s.radial([(0, eyes, 1), (1, eyes, 0)])
        for sx in (-1, 1):
            b.fill(b.circle(cx + sx * r * 0.4, cy + r * 0.12, r * 0.3), g)
            b.fill(b.circle(cx + sx * r * 0.4, cy + r * 0.12, r * 0.1), "#ffffff")
    b.fill(b.poly([(cx, cy + r * 0.35), (cx - r * 0.12, cy + r * 0.58), (cx + r * 0.12, cy + r * 0.58)]), OUTLINE)
    b.fill(b.ellipse(cx - r * 0.45, cy - r * 0.45, r * 0.28, r * 0.16), BONE_LIGHT, 0.8)


def human_head(b, skin=T_SKIN, cx=50, cy=48, r=21, brows=OUTLINE, mood="stern", old=False):
    b.shaded(b.ellipse(cx - r * 0.95, cy + 2, r * 0.2, r * 0.3), skin)
    b.shaded(b.ellipse(cx + r * 0.95, cy + 2, r * 0.2, r * 0.3), skin)
    b.shaded(b.ellipse(cx, cy, r * 0.9, r), skin)
    for sx in (-1, 1):
        ex = cx + sx * r * 0.36
        b.fill(b.ellipse(ex, cy + r * 0.02, r * 0.15, r * 0.17), "#ffffff")
        b.fill(b.circle(ex + r * 0.03, cy + r * 0.04, r * 0.1), "#2a2030")
        tilt = -0.12 if mood == "stern" else 0.06
        b.stroke([(ex - sx * r * 0.22, cy - r * (0.3 + tilt)), (ex + sx * r * 0.2, cy - r * (0.3 - tilt))], brows,
                 3.2)
    b.fill(b.d("M{0} L{1} L{2} Z", (cx, cy + r * 0.05), (cx - r * 0.12, cy + r * 0.38), (cx + r * 0.1, cy + r * 0.38)),
           skin[2])
    b.stroke([(cx - r * 0.25, cy + r * 0.6), (cx + r * 0.25, cy + r * 0.58)], "#6a3a30", 2.4)
    if old:
        for sx in (-1, 1):
            b.stroke([(cx + sx * r * 0.55, cy + r * 0.25), (cx + sx * r * 0.62, cy + r * 0.45)], skin[2], 1.6)


def beard(b, color, cx=50, cy=48, r=21, long=False):
    tri = color
    low = cy + r * (1.9 if long else 1.25)
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} C{7} {8} {9} C{10} {11} {0} Z", (cx - r * 0.9, cy + r * 0.1),
                 (cx - r * 0.9, cy + r * 0.9), (cx - r * 0.5, low), (cx, low), (cx + r * 0.5, low),
                 (cx + r * 0.9, cy + r * 0.9), (cx + r * 0.9, cy + r * 0.1), (cx + r * 0.6, cy + r * 0.6),
                 (cx + r * 0.3, cy + r * 0.45), (cx, cy + r * 0.45), (cx - r * 0.3, cy + r * 0.45),
                 (cx - r * 0.6, cy + r * 0.6)), tri)
    b.fill(b.ellipse(cx, cy + r * 0.62, r * 0.22, r * 0.08), OUTLINE)


def hair(b, tri, cx=50, cy=48, r=21):
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} C{7} {8} {9} Z", (cx - r * 0.95, cy), (cx - r, cy - r * 1.2),
                 (cx + r, cy - r * 1.2), (cx + r * 0.95, cy), (cx + r * 0.7, cy - r * 0.5), (cx - r * 0.2, cy - r * 0.6),
                 (cx - r * 0.5, cy - r * 0.45), (cx - r * 0.7, cy - r * 0.4), (cx - r * 0.8, cy - r * 0.2),
                 (cx - r * 0.95, cy)), tri)


# ---------------------------------------------------------------- headgear for the kingdom
def brimmed_hat(b, cx, cy, r, tone, band, brim, crown, strip):
    """A brim, a rounded crown and a band: the straw hat, the hunter's hat and the chief's hat differ only in size
    and colour. brim: (half width, half height); crown: (half width at the brim, at the top, height); strip: (half
    width, height above the head's centre, thickness, corner), all in head radii."""
    b.shaded(b.ellipse(cx, cy - r * 0.5, r * brim[0], r * brim[1]), tone)
    foot, top, height = crown
    b.shaded(b.d("M{0} C{1} {2} {3} Z", (cx - r * foot, cy - r * 0.55), (cx - r * top, cy - r * height),
                 (cx + r * top, cy - r * height), (cx + r * foot, cy - r * 0.55)), tone)
    half, above, thick, corner = strip
    b.shaded(b.rrect(cx - r * half, cy - r * above, r * half * 2, r * thick, r * corner), band)


def hat(b, kind, cx=50, cy=48, r=21, tri=T_CRIMSON):
    if kind == "cap":
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (cx - r, cy - r * 0.35), (cx - r, cy - r * 1.3), (cx + r * 1.2,
                     cy - r * 1.3), (cx + r * 1.1, cy - r * 0.35), (cx - r, cy - r * 0.35)), tri)
    elif kind == "kettle":
        b.shaded(b.ellipse(cx, cy - r * 0.45, r * 1.5, r * 0.28), T_STEEL)
        b.shaded(b.d("M{0} C{1} {2} {3} Z", (cx - r * 0.9, cy - r * 0.5), (cx - r * 0.9, cy - r * 1.5),
                     (cx + r * 0.9, cy - r * 1.5), (cx + r * 0.9, cy - r * 0.5)), T_STEEL)
    elif kind == "headband":
        hair(b, T_WOOD, cx, cy, r)
        b.shaded(b.rrect(cx - r * 0.95, cy - r * 0.6, r * 1.9, r * 0.3, r * 0.1), tri)
    elif kind == "feather":
        b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx + r * 0.3, cy - r * 0.9), (cx + r * 1.2, cy - r * 2.2),
                     (cx + r * 1.9, cy - r * 1.8), (cx + r * 1.6, cy - r * 1.5), (cx + r * 1.2, cy - r * 1.2),
                     (cx + r * 0.6, cy - r * 0.9)), T_GOLD)
        b.shaded(b.ellipse(cx, cy - r * 0.55, r * 1.45, r * 0.3), tri)
        b.shaded(b.d("M{0} C{1} {2} {3} Z", (cx - r * 0.85, cy - r * 0.6), (cx - r * 0.8, cy - r * 1.5),
                     (cx + r * 0.8, cy - r * 1.5), (cx + r * 0.85, cy - r * 0.6)), tri)
    elif kind in ("hood", "white_hood", "dark_hood"):
        t = {"hood": ("#4f7a3a", "#6f9a54", "#345226"), "white_hood": (BONE_LIGHT, "#ffffff", BONE_SHADOW),
             "dark_hood": ("#2a2438", "#3b3450", "#17131f")}[kind]
        b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} L{7} C{8} {9} {10} C{11} {12} {13} L{0} Z",
                     (cx - r * 1.3, cy + r * 1.4), (cx - r * 1.5, cy - r * 0.5), (cx - r * 0.8, cy - r * 1.5),
                     (cx, cy - r * 1.6), (cx + r * 0.8, cy - r * 1.5), (cx + r * 1.5, cy - r * 0.5),
                     (cx + r * 1.3, cy + r * 1.4), (cx + r * 0.95, cy + r * 1.4), (cx + r * 1.0, cy - r * 0.2),
                     (cx + r * 0.6, cy - r * 0.95), (cx, cy - r * 0.95), (cx - r * 0.6, cy - r * 0.95),
                     (cx - r * 1.0, cy - r * 0.2), (cx - r * 0.95, cy + r * 1.4)), t)
        if kind == "white_hood":
            b.shaded(b.star(cx, cy - r * 1.2, r * 0.25, r * 0.1), T_GOLD)
        if kind == "dark_hood":
            b.fill(b.rrect(cx - r * 0.1, cy - r * 1.5, r * 0.2, r * 0.5, 1), CRIMSON)
    elif kind == "mask":
        hair(b, ("#2a2438", "#3b3450", "#17131f"), cx, cy, r)
        b.shaded(b.rrect(cx - r * 0.95, cy - r * 0.22, r * 1.9, r * 0.42, r * 0.15), ("#2a2438", "#3b3450", "#17131f"))
        for sx in (-1, 1):
            b.fill(b.ellipse(cx + sx * r * 0.36, cy + r * 0.02, r * 0.13, r * 0.1), "#ffffff")
            b.fill(b.circle(cx + sx * r * 0.36, cy + r * 0.03, r * 0.07), "#2a2030")
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (cx - r * 0.8, cy + r * 0.3), (cx - r * 0.6, cy + r * 1.2),
                     (cx + r * 0.6, cy + r * 1.2), (cx + r * 0.8, cy + r * 0.3), (cx - r * 0.8, cy + r * 0.3)),
                 ("#2a2438", "#3b3450", "#17131f"))
    elif kind == "wizard":
        b.shaded(b.ellipse(cx, cy - r * 0.55, r * 1.6, r * 0.32), T_BLUE)
        b.shaded(b.d("M{0} L{1} L{2} Z", (cx - r, cy - r * 0.6), (cx + r * 0.5, cy - r * 2.6), (cx + r, cy - r * 0.6)),
                 T_BLUE)
        b.shaded(b.star(cx + r * 0.1, cy - r * 1.2, r * 0.3, r * 0.12), T_GOLD)
    elif kind == "full_helm":
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} Z", (cx - r * 1.1, cy + r * 1.1), (cx - r * 1.2, cy - r * 1.6),
                     (cx + r * 1.2, cy - r * 1.6), (cx + r * 1.1, cy + r * 1.1), (cx + r * 0.5, cy + r * 1.3),
                     (cx - r * 0.5, cy + r * 1.3)), T_STEEL)
        b.fill(b.rrect(cx - r * 0.8, cy - r * 0.15, r * 1.6, r * 0.22, 2), OUTLINE)
        # The sentinel's visor burns ice blue, as its rig's does.
        g = b.s.radial([(0, "#d0f0ff", 1), (1, "#7fd4ff", 0)])
        b.fill(b.ellipse(cx, cy - r * 0.04, r * 1.1, r * 0.32), g)
        b.fill(b.rrect(cx - r * 0.7, cy - r * 0.1, r * 1.4, r * 0.12, 1), "#d0f0ff")
        for i in range(4):
            b.fill(b.rrect(cx - r * 0.45 + i * r * 0.28, cy + r * 0.35, r * 0.12, r * 0.5, 1), OUTLINE)
    elif kind == "bandana":
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (cx - r * 0.95, cy - r * 0.3), (cx - r, cy - r * 1.3),
                     (cx + r, cy - r * 1.3), (cx + r * 0.95, cy - r * 0.3), (cx - r * 0.95, cy - r * 0.3)), tri)
        b.shaded(b.poly([(cx + r * 0.8, cy - r * 0.5), (cx + r * 1.5, cy - r * 0.1), (cx + r * 1.2, cy + r * 0.3)]),
                 tri)
        for u, v in ((-0.4, -0.8), (0.2, -0.95), (0.5, -0.55)):
            b.fill(b.circle(cx + u * r, cy + v * r, r * 0.08), BONE_LIGHT)
    elif kind in ("great_helm", "gilt_helm"):
        b.shaded(b.rrect(cx - r * 1.05, cy - r * 1.3, r * 2.1, r * 2.5, r * 0.35), T_GOLD if kind == "gilt_helm"
                 else T_STEEL)
        b.fill(b.rrect(cx - r * 0.85, cy - r * 0.15, r * 1.7, r * 0.2, 1), OUTLINE)
        b.fill(b.rrect(cx - r * 0.09, cy - r * 0.15, r * 0.18, r * 1.1, 1), OUTLINE)
        b.shaded(b.poly([(cx - r * 0.15, cy - r * 1.28), (cx + r * 0.15, cy - r * 1.28), (cx + r * 0.15, cy - r * 0.3),
                         (cx - r * 0.15, cy - r * 0.3)]), (BONE_LIGHT, "#ffffff", BONE_SHADOW) if kind == "gilt_helm"
                 else T_GOLD)
        if kind == "gilt_helm":
            b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx, cy - r * 1.25), (cx - r * 0.4, cy - r * 2.6),
                         (cx - r * 2.2, cy - r * 2.4), (cx - r * 2.0, cy - r * 0.8), (cx - r * 1.5, cy - r * 1.7),
                         (cx - r * 0.6, cy - r * 1.6)), (BONE_LIGHT, "#ffffff", BONE_SHADOW))
    elif kind == "dragon_helm":
        for sx in (-1, 1):
            b.shaded(b.poly([(cx + sx * r * 0.7, cy - r * 0.8), (cx + sx * r * 2.0, cy - r * 1.8),
                             (cx + sx * r * 1.6, cy - r * 0.9), (cx + sx * r * 1.9, cy - r * 0.6),
                             (cx + sx * r * 0.9, cy - r * 0.3)]), T_CRIMSON)
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (cx - r * 0.95, cy - r * 0.2), (cx - r, cy - r * 1.5),
                     (cx + r, cy - r * 1.5), (cx + r * 0.95, cy - r * 0.2), (cx - r * 0.95, cy - r * 0.2)), T_STEEL)
    elif kind == "plume_helm":
        b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx, cy - r * 1.2), (cx + r * 0.4, cy - r * 2.6),
                     (cx + r * 2.2, cy - r * 2.4), (cx + r * 2.0, cy - r * 0.8), (cx + r * 1.5, cy - r * 1.7),
                     (cx + r * 0.6, cy - r * 1.6)), T_CRIMSON)
        # The champion's helm is the king's blue with a gold rim.
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} L{6} L{7} Z", (cx - r * 1.0, cy + r * 0.2), (cx - r * 1.1, cy - r * 1.5),
                     (cx + r * 1.1, cy - r * 1.5), (cx + r * 1.0, cy + r * 0.2), (cx + r * 0.75, cy + r * 0.2),
                     (cx + r * 0.75, cy - r * 0.35), (cx - r * 0.75, cy - r * 0.35), (cx - r * 0.75, cy + r * 0.2)),
                 T_BLUE)
        b.s.path(b.d("M{0} L{1} L{2} L{3}", (cx - r * 0.75, cy + r * 0.2), (cx - r * 0.75, cy - r * 0.35),
                     (cx + r * 0.75, cy - r * 0.35), (cx + r * 0.75, cy + r * 0.2)), "none", GOLD, 3 * b.k)
    elif kind == "crown":
        hair(b, (BONE_LIGHT, "#ffffff", BONE_SHADOW), cx, cy, r)
        b.shaded(b.poly([(cx - r * 0.9, cy - r * 0.6), (cx - r * 1.0, cy - r * 1.6), (cx - r * 0.5, cy - r * 1.1),
                         (cx, cy - r * 1.9), (cx + r * 0.5, cy - r * 1.1), (cx + r * 1.0, cy - r * 1.6),
                         (cx + r * 0.9, cy - r * 0.6)]), T_GOLD)
        for u in (-0.5, 0, 0.5):
            b.fill(b.circle(cx + u * r, cy - r * 0.85, r * 0.1), CRIMSON)
    elif kind == "straw_hat":
        brimmed_hat(b, cx, cy, r, STRAW_TONE, T_CRIMSON, (1.8, 0.34), (0.8, 0.7, 1.45), (0.8, 0.9, 0.26, 0.06))
    elif kind == "hunter_hat":
        # A hunter's wide leather hat with a crimson band: not the ranger's hood.
        brimmed_hat(b, cx, cy, r, T_WOOD, T_CRIMSON, (1.75, 0.34), (0.85, 0.8, 1.75), (0.86, 0.95, 0.3, 0.08))
        b.shaded(b.poly([(cx + r * 0.6, cy - r * 0.9), (cx + r * 1.3, cy - r * 1.9), (cx + r * 0.9, cy - r * 0.85)]),
                 T_GREEN)
    elif kind == "ranger_hood":
        # Long fair hair out of a green hood with a gold hem.
        for sx in (-1, 1):
            b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (cx + sx * r * 0.75, cy - r * 0.2), (cx + sx * r * 1.15, cy + r * 0.6),
                         (cx + sx * r * 1.05, cy + r * 1.4), (cx + sx * r * 0.7, cy + r * 1.7),
                         (cx + sx * r * 0.55, cy + r * 0.2)), (HAIR_FAIR[0], HAIR_FAIR[1], HAIR_FAIR[2]))
        hat(b, "hood", cx, cy, r)
        b.s.path(b.d("M{0} C{1} {2} {3}", (cx - r * 0.95, cy - r * 0.3), (cx - r * 0.6, cy - r * 1.05),
                     (cx + r * 0.6, cy - r * 1.05), (cx + r * 0.95, cy - r * 0.3)), "none", GOLD, 3 * b.k)
        hair(b, HAIR_FAIR, cx, cy + r * 0.1, r * 0.92)
    elif kind == "chief_hat":
        # The chief's broad crimson hat with its gold band, as on the battlefield.
        brimmed_hat(b, cx, cy, r, T_CRIMSON, T_GOLD, (1.7, 0.32), (0.85, 0.75, 1.6), (0.86, 0.95, 0.32, 0.08))
    elif kind == "kettle_plume":
        b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx - r * 0.2, cy - r * 1.3), (cx - r * 0.6, cy - r * 2.5),
                     (cx - r * 1.9, cy - r * 2.2), (cx - r * 1.8, cy - r * 1.0), (cx - r * 1.3, cy - r * 1.7),
                     (cx - r * 0.8, cy - r * 1.5)), T_CRIMSON)
        hat(b, "kettle", cx, cy, r)
    elif kind == "inquisitor_hat":
        # A tall black hat with a crimson band over a pale, hard face.
        b.shaded(b.ellipse(cx, cy - r * 0.55, r * 1.55, r * 0.3), T_DARK_CLOTH)
        b.shaded(b.poly([(cx - r * 0.8, cy - r * 0.6), (cx - r * 0.6, cy - r * 2.4), (cx + r * 0.6, cy - r * 2.4),
                         (cx + r * 0.8, cy - r * 0.6)]), T_DARK_CLOTH)
        b.shaded(b.rrect(cx - r * 0.78, cy - r * 1.0, r * 1.56, r * 0.3, r * 0.06), T_CRIMSON)
    elif kind == "bald":
        b.fill(b.ellipse(cx - r * 0.35, cy - r * 0.7, r * 0.3, r * 0.14), "#ffffff", 0.35)
    elif kind == "hair":
        hair(b, T_WOOD, cx, cy, r)
    elif kind == "grey_hair":
        hair(b, (STEEL, "#dde2ea", STEEL_SHADOW), cx, cy, r)


def weapon(b, kind):
    if kind == "pitchfork":
        b.shaded(b.rrect(80, 30, 6, 80, 2), T_WOOD)
        for u in (74, 83, 92):
            b.shaded(b.rrect(u - 2, 10, 4, 24, 2), T_STEEL)
        b.shaded(b.rrect(72, 30, 22, 5, 2), T_STEEL)
    elif kind == "spear":
        b.shaded(b.rrect(82, 20, 6, 90, 2), T_WOOD)
        b.shaded(b.poly([(85, 0), (92, 22), (78, 22)]), T_STEEL)
    elif kind == "sling":
        b.s.path(b.d("M{0} C{1} {2} {3}", (70, 100), (96, 70), (96, 40), (86, 20)), "none", WOOD, 3 * b.k)
        b.shaded(b.circle(86, 20, 6), T_STONE)
    elif kind == "hammer":
        b.shaded(b.rrect(80, 36, 6, 70, 2), T_WOOD)
        b.shaded(b.rrect(70, 22, 26, 16, 3), T_RUST)
    elif kind == "bow":
        b.s.path(b.d("M{0} C{1} {2} {3}", (84, 6), (104, 40), (104, 70), (84, 104)), "none", OUTLINE, 8 * b.k)
        b.s.path(b.d("M{0} C{1} {2} {3}", (84, 6), (104, 40), (104, 70), (84, 104)), "none", WOOD, 4 * b.k)
        b.stroke([(84, 6), (84, 104)], BONE, 1.2)
    elif kind == "dagger":
        G.sword(b, 86, 96, 86, 58, 7)
    elif kind == "staff":
        b.shaded(b.rrect(82, 20, 5, 90, 2), T_WOOD)
        g = b.s.radial([(0, BLUE_LIGHT, 1), (1, BLUE, 0)])
        b.fill(b.circle(84, 16, 14), g)
        b.shaded(b.circle(84, 16, 7), T_BLUE)
    elif kind == "bottle":
        b.shaded(b.ellipse(84, 80, 10, 13), T_GREEN)
        b.shaded(b.rrect(80, 60, 8, 10, 2), T_WOOD)
    elif kind == "mace":
        b.shaded(b.rrect(82, 36, 6, 70, 2), T_WOOD)
        b.shaded(b.star(85, 28, 14, 9, 8), T_STEEL)
    elif kind == "book":
        b.shaded(b.rrect(70, 72, 26, 30, 3), T_CRIMSON)
        b.fill(b.rrect(80, 78, 6, 18, 1), GOLD)
    elif kind == "sword":
        G.sword(b, 86, 104, 86, 20, 9)
    elif kind == "lance":
        b.shaded(b.poly([(84, 0), (92, 100), (76, 100)]), T_STEEL)
        b.shaded(b.poly([(72, 70), (96, 70), (92, 80), (76, 80)]), T_GOLD)
    elif kind == "banner_spear":
        b.shaded(b.rrect(82, 20, 6, 90, 2), T_WOOD)
        b.shaded(b.poly([(85, 0), (92, 22), (78, 22)]), T_GOLD)
        b.shaded(b.poly([(80, 26), (62, 30), (66, 40), (60, 50), (80, 48)]), T_CRIMSON)
    elif kind == "axe":
        b.shaded(b.rrect(82, 24, 6, 86, 2), T_WOOD)
        for sx in (-1, 1):
            b.shaded(b.d("M{0} C{1} {2} {3} Z", (85, 22), (85 + sx * 22, 12), (85 + sx * 22, 46), (85, 40)), T_STEEL)
    elif kind == "greatsword":
        G.sword(b, 84, 108, 84, 2, 11)
    elif kind == "cross_staff":
        b.shaded(b.rrect(82, 26, 6, 84, 2), T_DARK_CLOTH)
        b.shaded(b.rrect(82, 4, 6, 30, 2), T_CRIMSON)
        b.shaded(b.rrect(72, 12, 26, 6, 2), T_CRIMSON)
    elif kind == "torch":
        b.shaded(b.rrect(82, 40, 6, 60, 2), T_WOOD)
        G.flame(b, 85, 30, 10, ("#f0782c", "#f7d774", CRIMSON_SHADOW))


# (headgear, beard, garment, weapon, skin, extra)
KINGDOM = {
    "militia": ("straw_hat", None, (LINEN_TONE[0], LINEN_TONE[1], LINEN_TONE[2]), "pitchfork", T_SKIN, "stubble"),
    "village_guard": ("kettle", None, T_BLUE, "spear", T_SKIN, None),
    "slinger": ("headband", None, T_GOLD, "sling", T_SKIN, None),
    "blacksmith": ("bald", ("#5e3b20", "#8a5a34", "#3e2612"), ("#4a3a2e", "#5e4a3a", "#30241c"), "hammer",
                   ("#d89a74", "#eab896", "#b07854"), None),
    "militia_captain": ("kettle_plume", ("#b0522a", "#d27548", "#7a3418"), T_CRIMSON, "axe", T_SKIN, "brown"),
    "hunter": ("hunter_hat", ("#6b4428", "#8a5d3a", "#4a2d18"), ("#8a5a34", "#a8744a", "#5e3b20"), "bow", T_SKIN,
               None),
    "thief": ("mask", None, ("#2a2438", "#3b3450", "#17131f"), "dagger", T_SKIN, None),
    "court_magician": ("wizard", (BONE_LIGHT, "#ffffff", BONE_SHADOW), T_BLUE, "staff", T_SKIN, "long"),
    "forest_ranger": ("ranger_hood", None, ("#3a5a2a", "#52763c", "#243a1a"), "bow", T_SKIN, None),
    "iron_sentinel": ("full_helm", None, T_STEEL, "spear", T_SKIN, None),
    "bottle_thrower": ("bandana", None, ("#7a6448", "#957c5c", "#5a4a36"), "bottle", T_SKIN, "stubble"),
    "shadow_inquisitor": ("inquisitor_hat", None, T_DARK_CLOTH, "cross_staff", ("#e4d6cc", "#f4ebe4", "#b8a89c"),
                          "ruff"),
    "mace_monk": ("bald", None, ("#8a5a34", "#a8744a", "#5e3b20"), "mace", T_SKIN, None),
    "high_priestess": ("white_hood", None, (BONE_LIGHT, "#ffffff", BONE_SHADOW), "book", T_SKIN, "gentle"),
    "village_chief": ("chief_hat", (STEEL, "#dde2ea", STEEL_SHADOW), T_CRIMSON, "banner_spear", T_SKIN, "blue_cape"),
    "grand_templar": ("gilt_helm", None, (BONE_LIGHT, "#ffffff", BONE_SHADOW), "hammer", T_SKIN, "tabard"),
    "dragon_rider": ("dragon_helm", None, T_CRIMSON, "lance", T_SKIN, None),
    "blessed_effigy": ("effigy", None, T_GOLD, None, T_GOLD, None),
    "royal_champion": ("plume_helm", None, T_BLUE, "greatsword", T_SKIN, "tabard"),
    "kingdom_king": ("crown", (BONE_LIGHT, "#ffffff", BONE_SHADOW), T_CRIMSON, "sword", T_SKIN, "long"),
}


def kingdom_bust(eid):
    head, bd, garment, wpn, skin, extra = K.need(KINGDOM, eid, "enemy")

    def draw(b):
        if head == "effigy":
            # A gilded saint's statue with a halo.
            g = b.s.radial([(0, GOLD_LIGHT, 0.9), (1, GOLD, 0)])
            b.fill(b.circle(50, 40, 40), g)
            b.s.path(b.circle(50, 34, 28), "none", GOLD_LIGHT, 4 * b.k)
            shoulders(b, T_GOLD, 1.05)
            human_head(b, T_GOLD, brows=GOLD_SHADOW, mood="calm")
            b.shaded(b.ellipse(50, 30, 19, 10), T_GOLD)
            b.shaded(b.rrect(46, 74, 8, 30, 2), T_GOLD_CROSS)
            b.shaded(b.rrect(36, 82, 28, 7, 2), T_GOLD_CROSS)
            return
        if wpn:
            weapon(b, wpn)
        if extra == "blue_cape":
            shoulders(b, T_BLUE, 1.12)
        big = 1.12 if eid in BOSSES else 1.0
        shoulders(b, garment, big, trim=GOLD if head in ("crown", "plume_helm", "feather", "great_helm", "gilt_helm",
                                                            "chief_hat") else None)
        if extra == "brown":
            # Leather straps over the captain's crimson brigandine.
            b.shaded(b.rrect(30, 80, 8, 26, 2), T_WOOD)
            b.shaded(b.rrect(62, 80, 8, 26, 2), T_WOOD)
        if extra == "ruff":
            b.shaded(b.ellipse(50, 74, 22, 7), (BONE_LIGHT, "#ffffff", BONE_SHADOW))
        if extra == "tabard":
            b.shaded(b.rrect(40, 76, 20, 30, 2), T_CRIMSON)
            b.shaded(b.rrect(47, 78, 6, 20, 1), T_GOLD)
        if head in ("hood", "white_hood", "dark_hood"):
            hat(b, head)
            human_head(b, skin, mood="calm" if extra == "gentle" else "stern")
            if head == "dark_hood":
                b.fill(b.ellipse(50, 40, 20, 12), "#000000", 0.35)
            return
        human_head(b, skin, mood="calm" if extra == "gentle" else "stern", old=extra == "long")
        if extra == "stubble":
            b.fill(b.d("M{0} C{1} {2} {3} Z", (32, 52), (36, 72), (64, 72), (68, 52)), skin[2], 0.45)
        if bd:
            beard(b, bd, long=extra == "long")
        hat(b, head)
    return draw


T_GOLD_CROSS = ("#f7d774", "#fff0b0", "#c8982c")


# ---------------------------------------------------------------- the undead
def u_skeleton_soldier(b):
    shoulders(b, T_RUST, 1.0)
    b.shaded(b.ellipse(16, 88, 18, 24), T_WOOD)
    b.s.path(b.ellipse(16, 88, 12, 17), "none", RUST, 3 * b.k)
    skull_head(b)
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (27, 42), (26, 16), (74, 16), (73, 42), (27, 42)), T_RUST)
    b.fill(b.rrect(26, 38, 48, 5, 1), RUST_SHADOW)


def u_skeleton_archer(b):
    weapon(b, "bow")
    shoulders(b, T_CLOTH, 0.95)
    skull_head(b, r=20)
    hat(b, "dark_hood")


def u_zombie_brute(b):
    shoulders(b, ("#5a6a4a", "#74866a", "#3e4a32"), 1.3)
    b.shaded(b.ellipse(50, 50, 27, 25), ("#8aa078", "#a8bc96", "#647a56"))
    for sx in (-1, 1):
        b.fill(b.circle(50 + sx * 10, 48, 6 if sx < 0 else 4), "#ffffff")
        b.fill(b.circle(50 + sx * 10, 49, 2.5), "#3a2030")
    b.fill(b.rrect(38, 62, 24, 7, 3), OUTLINE)
    for u in (42, 48, 54):
        b.fill(b.rrect(u, 62, 3, 4, 0.5), BONE)
    b.stroke([(30, 36), (46, 30)], OUTLINE, 2.5)
    for u in (33, 38, 43):
        b.stroke([(u, 30), (u + 1, 37)], OUTLINE, 2)
    b.fill(b.circle(64, 36, 4), "#647a56")


def u_ghoul(b):
    shoulders(b, ("#4a4058", "#5e5470", "#322a3e"), 0.9)
    for sx in (-1, 1):
        b.shaded(b.poly([(50 + sx * 16, 42), (50 + sx * 36, 24), (50 + sx * 22, 50)]), ("#9aa89a", "#b8c4b8", "#6e7a6e"))
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (50, 70), (30, 70), (28, 30), (50, 28), (72, 30), (70, 70)),
             ("#9aa89a", "#b8c4b8", "#6e7a6e"))
    for sx in (-1, 1):
        b.fill(b.ellipse(50 + sx * 8, 46, 5, 3.5), "#f0e060")
        b.fill(b.circle(50 + sx * 8, 46, 1.6), OUTLINE)
    b.fill(b.d("M{0} C{1} {2} {3} Z", (40, 58), (44, 66), (56, 66), (60, 58)), OUTLINE)
    for u in (43, 48, 53):
        b.fill(b.poly([(u, 58), (u + 4, 58), (u + 2, 63)]), BONE_LIGHT)
    for i in range(3):
        b.shaded(b.poly([(14 + i * 6, 100), (18 + i * 6, 78), (22 + i * 6, 100)]), T_BONE)


def u_corpse_golem(b):
    # The rig's stitched grey-green hulk with its one teal eye.
    shoulders(b, ("#6a7a58", "#84966e", "#4a5640"), 1.5)
    b.shaded(b.ellipse(50, 56, 24, 20), ("#7e9270", "#9cb08a", "#5a6a4e"))
    b.stroke([(30, 50), (70, 58)], OUTLINE, 2.5)
    for i in range(6):
        u = 34 + i * 6
        b.stroke([(u, 48 + i * 1.4), (u + 1, 55 + i * 1.4)], OUTLINE, 1.8)
    g = b.s.radial([(0, TEAL_GLOW, 1), (1, TEAL, 0)])
    b.fill(b.circle(58, 61, 9), g)
    b.fill(b.circle(58, 61, 4), TEAL_GLOW)
    b.fill(b.circle(42, 60, 3), OUTLINE)
    b.fill(b.rrect(42, 68, 16, 4, 2), OUTLINE)
    b.stroke([(16, 84), (34, 90), (44, 86)], OUTLINE, 2.5)


def u_plague_thrower(b):
    weapon(b, "bottle")
    shoulders(b, ("#3a3430", "#4e4640", "#26221e"), 1.0)
    b.shaded(b.ellipse(50, 26, 30, 8), ("#2a2420", "#3a322c", "#1a1612"))
    b.shaded(b.d("M{0} C{1} {2} {3} Z", (34, 26), (34, 8), (66, 8), (66, 26)), ("#2a2420", "#3a322c", "#1a1612"))
    b.shaded(b.ellipse(50, 44, 18, 16), T_BONE)
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} Z", (40, 48), (44, 62), (52, 76), (62, 84), (58, 70), (60, 56),
                 (60, 48)), T_BONE)
    for sx in (-1, 1):
        b.shaded(b.circle(50 + sx * 8, 42, 6), T_GREEN)
        b.fill(b.circle(48 + sx * 8, 40, 2), "#ffffff", 0.8)


def u_death_knight(b):
    shoulders(b, ("#2a2438", "#3b3450", "#17131f"), 1.2, trim=VIOLET)
    for sx in (-1, 1):
        b.shaded(b.ellipse(50 + sx * 32, 82, 16, 10), T_RUST)
    for sx in (-1, 1):
        b.shaded(b.d("M{0} C{1} {2} {3} Z", (50 + sx * 14, 30), (50 + sx * 34, 26), (50 + sx * 40, 10),
                     (50 + sx * 22, 20)), T_BONE)
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} Z", (28, 66), (26, 16), (74, 16), (72, 66), (56, 74), (44, 74)),
             ("#3a3446", "#524a62", "#221e2c"))
    b.fill(b.rrect(32, 40, 36, 7, 2), OUTLINE)
    g = b.s.radial([(0, VIOLET_LIGHT, 1), (1, VIOLET, 0)])
    for sx in (-1, 1):
        b.fill(b.ellipse(50 + sx * 9, 43.5, 9, 6), g)
        b.fill(b.ellipse(50 + sx * 9, 43.5, 3.5, 2), "#ffffff")
    b.fill(b.rrect(48, 48, 4, 20, 1), OUTLINE)


def u_banshee(b):
    g = b.s.radial([(0, VIOLET_LIGHT, 0.7), (1, VIOLET, 0)])
    b.fill(b.circle(50, 46, 42), g)
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} C{7} {8} {9} C{10} {11} {0} Z", (50, 10), (84, 10), (90, 60),
                 (96, 104), (70, 90), (30, 90), (4, 104), (10, 60), (16, 10), (50, 10), (50, 10), (50, 10)),
             ("#8a80c8", "#b8b0f0", "#5a5098"))
    b.shaded(b.ellipse(50, 48, 17, 21), ("#d8e4f0", "#f4f8ff", "#a8b4c8"))
    for sx in (-1, 1):
        b.fill(b.ellipse(50 + sx * 7, 44, 4.5, 6), OUTLINE)
        b.fill(b.circle(50 + sx * 7, 45, 2), TEAL_GLOW)
    b.fill(b.ellipse(50, 60, 5, 8), OUTLINE)
    for i in range(3):
        b.s.path(b.d("M{0} C{1} {2} {3}", (22 - i * 4, 40 + i * 14), (12 - i * 4, 50 + i * 14), (20 - i * 4, 60 + i * 14),
                     (10 - i * 4, 70 + i * 14)), "none", TEAL_GLOW, 2 * b.k, opacity=0.7)


def u_bone_dragon(b):
    g = b.s.radial([(0, TEAL, 0.6), (1, TEAL, 0)])
    b.fill(b.circle(50, 60, 40), g)
    for sx in (-1, 1):
        b.shaded(b.d("M{0} C{1} {2} {3} Z", (50 + sx * 14, 30), (50 + sx * 30, 4), (50 + sx * 44, 4),
                     (50 + sx * 26, 30)), T_BONE)
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} C{6} {7} {0} Z", (50, 20), (76, 20), (80, 44), (76, 58), (64, 96),
                 (36, 96), (20, 44), (24, 20)), T_BONE)
    for sx in (-1, 1):
        b.fill(b.ellipse(50 + sx * 13, 44, 8, 6), OUTLINE)
        b.fill(b.circle(50 + sx * 13, 44, 3.5), TEAL_GLOW)
        b.fill(b.ellipse(50 + sx * 5, 84, 2.5, 4), OUTLINE)
    for i in range(5):
        u = 38 + i * 6
        b.fill(b.poly([(u, 66), (u + 4, 66), (u + 2, 74)]), OUTLINE)


UNDEAD = {
    "skeleton_soldier": u_skeleton_soldier, "skeleton_archer": u_skeleton_archer, "zombie_brute": u_zombie_brute,
    "ghoul": u_ghoul, "corpse_golem": u_corpse_golem, "plague_thrower": u_plague_thrower,
    "death_knight": u_death_knight, "banshee": u_banshee, "bone_dragon": u_bone_dragon,
}


def ids(folder):
    return sorted(os.path.splitext(os.path.basename(p))[0]
                  for p in glob.glob(os.path.join(CONTENT, folder, "*.json")))


def main():
    for uid in ids("units"):
        draw = K.need(UNDEAD, uid, "unit")
        portrait("portrait_unit_" + uid, 192, True, draw)
        portrait("codex_unit_" + uid, 384, True, draw)
    for eid in ids("enemies"):
        portrait("codex_enemy_" + eid, 384, False, kingdom_bust(eid))
