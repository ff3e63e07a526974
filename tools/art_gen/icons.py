"""Icons (icon_*): currencies and packs, menu and tab icons, modes, goals,
each staff, armour piece and hero skill. Item icons are drawn at 256 px
(the codex shows them large), skill and interface icons at 128 px."""

import json
import os

import glyphs as G
import svgkit as K
from glyphs import Box
from palette import *  # noqa: F403
from svgkit import Svg, write

FOLDER = "icons"
CONTENT = os.path.join(os.path.dirname(K.ROOT))


def content(name):
    with open(os.path.join(CONTENT, "config", name), encoding="utf-8") as fh:
        return json.load(fh)


def icon(name, size, draw, roundel=None, frame=None):
    s = Svg(size, size)
    if roundel:
        # A backing disc (or, for skills, a rounded square) in the family's colour.
        m = s.ow / 2 + 1
        shape = K.circle(size / 2, size / 2, size / 2 - m) if frame != "square" else K.rrect(
            m, m, size - 2 * m, size - 2 * m, size * 0.18)
        s.shaded(shape, roundel)
        inner = K.circle(size / 2, size / 2, size / 2 - m - size * 0.06) if frame != "square" else K.rrect(
            m + size * 0.06, m + size * 0.06, size - 2 * m - size * 0.12, size - 2 * m - size * 0.12, size * 0.12)
        s.path(inner, "none", roundel[1], max(2, size * 0.02), opacity=0.8)
    pad = size * (0.12 if roundel else 0.04)
    draw(Box(s, pad, pad, size - 2 * pad))
    write(FOLDER, name, s)


# ---------------------------------------------------------------- staffs: one shaft, a head per spell
def staff(head, tri_shaft=T_WOOD):
    def draw(b):
        G.staff_shaft(b, tri_shaft, (58, 40), (20, 94))
        # The head tells the staffs apart: drawn larger, centred on the shaft's tip.
        k2 = b.k * 1.45
        x, y = b.p(60, 34)
        head(Box(b.s, x - 70 * k2, y - 24 * k2, 100 * k2))
    return draw


def head_orb(tri, rays=False):
    def h(b):
        if rays:
            g = b.s.radial([(0, tri[1], 0.9), (1, tri[0], 0)])
            b.fill(b.circle(68, 28, 30), g)
        b.shaded(b.poly([(56, 36), (62, 24), (74, 30), (70, 40)]), T_BONE)
        b.shaded(b.circle(70, 24, 15), tri)
        b.fill(b.circle(65, 19, 5), "#ffffff", 0.8)
    return h


def head_mend(b):
    G.bone(b, 50, 44, 84, 10, 8)
    G.plus(b, 70, 26, 16, T_GREEN)


def head_grip(b):
    # Skeletal fingers clawing upward.
    for i, (u, v, a) in enumerate(((56, 20, -20), (66, 12, -5), (76, 14, 10), (84, 24, 25))):
        p = K.rotate_pts([(u - 3.5, v), (u + 3.5, v), (u + 3.5, v + 22), (u - 3.5, v + 22)], u, v + 22, a)
        b.shaded(b.poly(p), T_BONE)
    b.shaded(b.ellipse(68, 38, 16, 10), T_BONE)
    b.fill(b.ellipse(68, 40, 22, 5), EARTH_SHADOW, 0.7)


def head_fire(b):
    G.flame(b, 70, 24, 18, ("#f0782c", "#f7d774", CRIMSON_SHADOW))


def head_shriek(b):
    G.skull(b, 70, 20, 16, eyes=VIOLET_LIGHT)
    for r_ in (24, 32):
        b.s.path(b.d("M{0} A{2} {2} 0 0 1 {1}", (88, 8), (88, 40), r_ * 0.6), "none", VIOLET_LIGHT, 3 * b.k)


def head_scythe(b):
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {6} Z", (62, 30), (60, 6), (84, 0), (98, 14), (82, 8), (70, 16), (68, 34)),
             T_TEAL)


def head_plague(b):
    b.shaded(b.circle(70, 28, 16), T_GREEN)
    b.shaded(b.rrect(64, 6, 12, 10, 2), T_WOOD)
    for u, v, r in ((64, 26, 4), (75, 33, 3), (72, 22, 2.5)):
        b.fill(b.circle(u, v, r), "#b8f08a", 0.9)


def head_tomb(b):
    b.shaded(b.d("M{0} L{1} A{4} {4} 0 0 1 {2} L{3} Z", (54, 44), (54, 22), (86, 22), (86, 44), 16), T_STONE)
    b.fill(b.rrect(68, 18, 5, 18, 1), STONE_SHADOW)
    b.fill(b.rrect(63, 23, 15, 5, 1), STONE_SHADOW)


def head_lightning(b):
    g = b.s.radial([(0, VIOLET_LIGHT, 0.9), (1, VIOLET, 0)])
    b.fill(b.circle(72, 22, 24), g)
    b.shaded(b.poly([(76, 0), (58, 26), (70, 26), (62, 46), (86, 18), (74, 18), (84, 0)]), ("#2a2438", VIOLET_LIGHT,
                                                                                         "#120e18"))


def head_judgment(b):
    g = b.s.radial([(0, GOLD_LIGHT, 1), (1, GOLD, 0)])
    b.fill(b.circle(70, 24, 28), g)
    for sx in (1, -1):
        b.shaded(b.poly([(70, 28), (70 + sx * 26, 10), (70 + sx * 22, 22), (70 + sx * 28, 24), (70 + sx * 18, 34)]),
                 (BONE_LIGHT, "#ffffff", BONE_SHADOW))
    b.shaded(b.star(70, 24, 12, 5), T_GOLD)


STAFF_HEADS = {
    "soul_bolt": (head_orb(T_TEAL, True), ("#1c3a3a", "#26504e", "#122424"), T_WOOD),
    "bone_mend": (head_mend, ("#243a24", "#325030", "#162416"), T_BONE),
    "grave_grip": (head_grip, ("#3a3024", "#4e4230", "#241e16"), T_WOOD),
    "hellfire": (head_fire, ("#4a1c1c", "#662828", "#2e1010"), T_RUST),
    "dread_shriek": (head_shriek, ("#2e2048", "#40306a", "#1c142e"), T_CLOTH),
    "soul_harvest": (head_scythe, ("#1e2e3c", "#2a4254", "#121c26"), T_RUST),
    "plague_rot": (head_plague, ("#2a3a1c", "#3a5028", "#1a2410"), T_WOOD),
    "tombstone": (head_tomb, ("#30303a", "#44444e", "#1e1e24"), T_STONE),
    "black_lightning": (head_lightning, ("#241a36", "#34264e", "#140e20"), T_CLOTH),
    "final_judgment": (head_judgment, ("#4a3a14", "#6a5420", "#2e240a"), T_GOLD),
}


# ---------------------------------------------------------------- armour: a garment per piece
def armor_hood(b):
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} C{5} {6} {7} L{8} Z", (50, 8), (84, 8), (92, 50), (90, 90), (70, 90),
                 (70, 60), (30, 60), (30, 90), (10, 90)), T_BLUE)
    b.shaded(b.ellipse(50, 52, 20, 24), ("#1a1420", "#2a2438", "#0e0a12"))
    b.fill(b.circle(42, 52, 3.5), TEAL_GLOW)
    b.fill(b.circle(58, 52, 3.5), TEAL_GLOW)
    b.shaded(b.star(50, 20, 8, 3.5), T_GOLD)


def armor_gloves(b):
    b.shaded(b.d("M{0} L{1} L{2} L{3} L{4} L{5} L{6} L{7} Z", (28, 92), (28, 50), (30, 20), (42, 20), (44, 40),
                 (50, 16), (62, 18), (74, 50)), T_WOOD)
    for u in (56, 66):
        b.shaded(b.rrect(u - 5, 18 + (u - 56), 10, 34, 5), T_WOOD)
    b.shaded(b.poly([(74, 56), (90, 44), (94, 54), (76, 70)]), T_WOOD)
    b.shaded(b.rrect(24, 74, 52, 18, 4), ("#3b3450", "#4e4668", "#2a2438"))
    G.coin(b, 76, 80, 12)


def armor_cloak(b):
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} C{5} {6} {7} C{8} {9} {0} Z", (50, 10), (66, 10), (74, 20), (78, 30),
                 (92, 92), (70, 84), (30, 84), (8, 92), (24, 20), (34, 10)), T_GREEN)
    b.fill(b.poly([(50, 30), (44, 86), (56, 86)]), "#3d7a30", 0.8)
    for a in (0, 90, 180, 270):
        x, y = 50 + 7 * K.math.cos(K.math.radians(a)), 52 + 7 * K.math.sin(K.math.radians(a))
        b.shaded(b.circle(x, y, 7), ("#8ad06a", "#b8f08a", "#5fae4a"))
    b.shaded(b.circle(50, 18, 6), T_GOLD)


def armor_plate(b):
    b.shaded(b.d("M{0} L{1} L{2} L{3} L{4} L{5} L{6} L{7} Z", (22, 12), (40, 18), (60, 18), (78, 12), (90, 36),
                 (80, 90), (20, 90), (10, 36)), T_RUST)
    for i in range(4):
        y = 36 + i * 12
        G.bone(b, 28, y, 47, y + 4, 6)
        G.bone(b, 72, y, 53, y + 4, 6)
    b.shaded(b.rrect(46, 24, 8, 62, 3), T_BONE)


def armor_robe(b):
    b.shaded(b.d("M{0} L{1} L{2} L{3} L{4} L{5} L{6} L{7} Z", (36, 10), (64, 10), (88, 40), (78, 46), (84, 92),
                 (16, 92), (22, 46), (12, 40)), ("#5a7a46", "#7a9a5e", "#3a5430"))
    for u, v, r in ((30, 70, 8), (62, 56, 7), (70, 80, 9), (40, 40, 6)):
        b.fill(b.circle(u, v, r), "#3d7a30", 0.85)
    b.shaded(b.rrect(30, 50, 40, 8, 3), T_WOOD)


def armor_boots(b):
    G.boot(b, T_CLOTH, wing=("#3a3046", "#54486a", "#241e30"))


def armor_helm(b):
    G.helm(b, T_STEEL, gem_tri=T_BLUE)


def armor_vestment(b):
    b.shaded(b.d("M{0} L{1} L{2} L{3} L{4} L{5} L{6} Z", (30, 10), (50, 30), (70, 10), (86, 24), (80, 92), (20, 92),
                 (14, 24)), ("#2a2438", "#3b3450", "#17131f"))
    b.shaded(b.poly([(50, 30), (58, 42), (50, 92), (42, 42)]), T_VIOLET)
    for v in (50, 64, 78):
        b.fill(b.circle(50, v, 3), GOLD)


def armor_belt(b):
    b.shaded(b.rrect(6, 38, 88, 26, 6), T_WOOD)
    b.shaded(b.rrect(34, 30, 32, 42, 7), T_GOLD)
    G.flame(b, 50, 52, 9, T_TEAL)


def armor_pack(b):
    b.shaded(b.rrect(20, 26, 60, 66, 12), T_WOOD)
    b.shaded(b.d("M{0} A{2} {2} 0 0 1 {1}", (34, 28), (66, 28), 16), ("none", "none", "none"), outline=True)
    for u, tri in ((34, T_TEAL), (50, T_VIOLET), (66, T_GREEN)):
        b.shaded(b.rrect(u - 7, 46, 14, 24, 5), tri)
        b.shaded(b.rrect(u - 4, 40, 8, 7, 2), T_WOOD)
    b.shaded(b.rrect(20, 74, 60, 10, 3), ("#6e4a2a", "#8a5a34", "#4a3018"))


ARMOR = {
    "sage_hood": (armor_hood, ("#1e2a3c", "#2a3a54", "#121a26")),
    "robbers_gloves": (armor_gloves, ("#3a2c1c", "#4e3c26", "#241a10")),
    "lucky_cloak": (armor_cloak, ("#1c3420", "#28482c", "#102014")),
    "bone_plate": (armor_plate, ("#3a3640", "#4e4a56", "#24222a")),
    "moss_robe": (armor_robe, ("#283a20", "#364e2c", "#182414")),
    "bat_boots": (armor_boots, ("#2e2040", "#40305a", "#1c1428")),
    "mana_helm": (armor_helm, ("#1c2a44", "#283c60", "#101a2c")),
    "dark_vestment": (armor_vestment, ("#2e1c3a", "#402852", "#1c1024")),
    "soul_belt": (armor_belt, ("#1c3634", "#284c48", "#10221f")),
    "jar_pack": (armor_pack, ("#3a3020", "#4e422c", "#241e12")),
}


# ---------------------------------------------------------------- hero skills: a symbol on a family tile
FAMILY = {
    "economy": ("#5a4418", "#7a5e24", "#3a2c0e"),
    "hero": ("#3c2a5e", "#543c80", "#261a3e"),
    "mana": ("#22306a", "#30428e", "#151e46"),
    "soul": ("#1a4a46", "#246460", "#0f2e2c"),
    "mastery": ("#4a3a2a", "#645038", "#30251a"),
    "aura": ("#5a1e26", "#7a2a34", "#3a1218"),
}


def ring(b, tri=T_CRIMSON):
    for r_, op in ((40, 0.5), (30, 0.8)):
        b.s.path(b.circle(50, 50, r_), "none", tri[1], 4 * b.k, opacity=op)


def skill_symbols():
    def aura(inner):
        def d(b):
            ring(b)
            inner(b)
        return d

    return {
        "grave_wisdom": ("economy", lambda b: G.book(b)),
        "tomb_robber": ("economy", lambda b: (G.coin_stack(b, 40, 80, 4, 22), G.coin(b, 66, 40, 20))),
        "keen_eye": ("economy", lambda b: G.eye(b)),
        "sturdy_bones": ("hero", lambda b: (G.heart(b, 50, 48, 34), G.bone(b, 30, 66, 70, 30, 9))),
        "undying_flesh": ("hero", lambda b: (G.heart(b, 44, 50, 32), G.plus(b, 70, 70, 18))),
        "swift_steed": ("hero", lambda b: G.horseshoe(b)),
        "bone_armor": ("hero", lambda b: G.shield(b, 50, 48, 36, T_BONE, emblem=BONE_SHADOW)),
        "deep_well": ("mana", lambda b: G.well(b)),
        "dark_meditation": ("mana", lambda b: (G.flame(b, 50, 54, 28, ("#5a6ee8", "#8e9cff", "#3a46a8")),
                                               G.arrow_up(b, 76, 28, 16, T_TEAL))),
        "frugal_caster": ("mana", lambda b: (G.potion(b, level=0.45), G.minus(b, 74, 80, 15, T_GOLD))),
        "soul_siphon": ("soul", lambda b: (G.flame(b, 46, 56, 28, T_TEAL), G.arrow_up(b, 76, 30, 16, T_GREEN))),
        "soul_vessel": ("soul", lambda b: G.urn(b)),
        "swift_rising": ("soul", lambda b: G.hourglass(b)),
        "staff_mastery": ("mastery", lambda b: (G.staff_shaft(b, T_WOOD, (70, 26), (26, 90)),
                                                head_orb(T_VIOLET)(b), G.arrow_up(b, 24, 28, 16))),
        "armor_mastery": ("mastery", lambda b: (G.helm(b, T_RUST), G.arrow_up(b, 80, 24, 16))),
        "war_banner": ("aura", aura(lambda b: G.banner(b))),
        "death_march": ("aura", aura(lambda b: G.boot(b, T_BONE))),
        "defense_aura": ("aura", aura(lambda b: G.shield(b, 50, 46, 30, T_STEEL, emblem=BLUE))),
        "skill_aura": ("aura", aura(lambda b: b.shaded(b.star(50, 52, 36, 15), T_GOLD))),
        "unholy_mending": ("aura", aura(lambda b: G.plus(b, 50, 50, 30, T_GREEN))),
        "frenzy": ("aura", aura(lambda b: (G.sword(b, 20, 84, 82, 18), G.sword(b, 80, 84, 18, 18)))),
        "wide_dominion": ("aura", lambda b: (
            [b.s.path(b.circle(50, 50, r_), "none", CRIMSON_LIGHT, 5 * b.k, opacity=o)
             for r_, o in ((44, 0.45), (32, 0.7), (20, 1))],
            [G.arrow_up(b, 50 + dx, 50 + dy, 10, T_GOLD) if dy < 0 else None for dx, dy in ((0, -34),)],
            G.skull(b, 50, 44, 14, eyes=CRIMSON_LIGHT))),
        "last_stand": ("aura", lambda b: (G.flame(b, 50, 60, 36, ("#f0782c", "#f7d774", CRIMSON_SHADOW)),
                                          G.skull(b, 50, 50, 20, eyes=CRIMSON_LIGHT))),
    }


# ---------------------------------------------------------------- interface icons
def crossed_swords(b):
    G.sword(b, 18, 86, 84, 16)
    G.sword(b, 82, 86, 16, 16)


def army(b):
    G.helm(b, T_RUST, plume=T_VIOLET)
    b.fill(b.circle(38, 53, 4), TEAL_GLOW)
    b.fill(b.circle(62, 53, 4), TEAL_GLOW)


def revenant(b):
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} L{5} C{6} {7} {0} Z", (50, 6), (82, 6), (90, 40), (88, 94), (12, 94),
                 (12, 40), (10, 40), (18, 6)), T_CLOTH)
    b.shaded(b.ellipse(50, 46, 22, 26), ("#120e18", "#1a1420", "#0a080e"))
    b.fill(b.circle(41, 46, 5), TEAL_GLOW)
    b.fill(b.circle(59, 46, 5), TEAL_GLOW)
    b.shaded(b.poly([(30, 14), (38, 2), (44, 12), (50, 0), (56, 12), (62, 2), (70, 14)]), T_GOLD)


def shop(b):
    b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (30, 34), (4, 70), (14, 94), (50, 94), (86, 94), (96, 70)),
             T_WOOD)
    b.shaded(b.d("M{0} L{1} L{2} L{3} Z", (30, 34), (70, 34), (62, 22), (38, 22)), T_WOOD)
    b.shaded(b.rrect(32, 28, 36, 8, 3), T_CRIMSON)
    G.coin(b, 50, 66, 18)
    G.coin(b, 30, 16, 11)
    G.coin(b, 70, 14, 9)


def codex(b):
    b.shaded(b.rrect(16, 8, 68, 86, 6), ("#4a2a2a", "#643838", "#2e1a1a"))
    b.shaded(b.rrect(16, 8, 12, 86, 4), T_RUST)
    G.skull(b, 56, 36, 20, eyes=TEAL_GLOW)
    b.fill(b.rrect(38, 74, 36, 6, 2), GOLD)


def missions(b):
    G.scroll(b)
    G.check(b, 66, 66, 22)


def attendance_icon(b):
    G.calendar(b)
    G.check(b, 68, 70, 18)


def stamp(b):
    # A wax seal pressed on a claimed day.
    pts_ = []
    for i in range(24):
        a = K.math.radians(i * 15)
        r = 46 if i % 2 == 0 else 41
        pts_.append((50 + r * K.math.cos(a), 50 + r * K.math.sin(a)))
    b.shaded(b.poly(pts_), T_CRIMSON)
    b.s.path(b.circle(50, 50, 32), "none", CRIMSON_LIGHT, 4 * b.k)
    G.check(b, 50, 52, 24, (BONE_LIGHT, "#ffffff", BONE_SHADOW))


def unknown(b):
    b.shaded(b.circle(50, 50, 44), ("#2a2438", "#3b3450", "#1a1420"))
    G.question(b)


def pause(b):
    b.shaded(b.rrect(22, 16, 20, 68, 5), T_BONE)
    b.shaded(b.rrect(58, 16, 20, 68, 5), T_BONE)


def play(b):
    b.shaded(b.poly([(24, 12), (86, 50), (24, 88)]), T_BONE)


def retry(b):
    arc = b.d("M{0} A{2} {2} 0 1 1 {1}", (50, 22), (20, 52), 32)
    b.s.path(arc, "none", OUTLINE, 22 * b.k)
    b.s.path(arc, "none", BONE, 13 * b.k)
    b.shaded(b.poly([(6, 50), (34, 50), (20, 30)]), T_BONE)


def exit_(b):
    b.shaded(b.rrect(14, 8, 46, 86, 4), T_WOOD)
    b.fill(b.rrect(22, 16, 30, 70, 2), OUTLINE)
    b.fill(b.circle(46, 52, 4), GOLD)
    b.shaded(b.poly([(50, 42), (72, 42), (72, 30), (94, 52), (72, 74), (72, 62), (50, 62)]), T_BONE)


def mode_destiny(b):
    for a, tri in ((-16, T_CLOTH), (0, T_VIOLET)):
        p = K.rotate_pts(b.pts([(28, 10), (72, 10), (72, 90), (28, 90)]), b.p(50, 90)[0], b.p(50, 90)[1], a)
        b.shaded(K.poly(p), tri)
    b.shaded(b.star(50, 48, 18, 8), T_GOLD)


def mode_escort(b):
    b.shaded(b.poly([(10, 30), (80, 30), (90, 46), (80, 62), (10, 62)]), T_WOOD)
    b.fill(b.rrect(22, 40, 50, 4, 1), GOLD)
    for u in (28, 70):
        b.shaded(b.circle(u, 72, 14), T_RUST)
        b.fill(b.circle(u, 72, 4), OUTLINE)


def mode_graveyard(b):
    G.tombstone(b)


def goal_bosses(b):
    G.skull(b, 50, 50, 30, eyes=CRIMSON_LIGHT)
    b.shaded(b.poly([(24, 28), (24, 8), (37, 20), (50, 4), (63, 20), (76, 8), (76, 28)]), T_GOLD)


def goal_enemies(b):
    G.shield(b, 50, 44, 34, T_CRIMSON, emblem=GOLD)
    G.sword(b, 14, 92, 88, 12, 9)


def goal_enhance(b):
    b.shaded(b.poly([(14, 62), (86, 62), (76, 74), (64, 74), (64, 88), (36, 88), (36, 74), (24, 74)]), T_RUST)
    p = K.rotate_pts(b.pts([(44, 10), (56, 10), (56, 54), (44, 54)]), b.p(50, 54)[0], b.p(50, 54)[1], 35)
    b.shaded(K.poly(p), T_WOOD)
    p = K.rotate_pts(b.pts([(30, 6), (70, 6), (70, 22), (30, 22)]), b.p(50, 54)[0], b.p(50, 54)[1], 35)
    b.shaded(K.poly(p), T_STEEL)
    b.shaded(b.star(24, 40, 10, 4), T_GOLD)


def goal_gacha(b):
    G.tombstone(b, T_STONE, mark=False)
    G.flame(b, 50, 56, 16, T_TEAL)


def goal_stage(b):
    b.shaded(b.rrect(20, 8, 8, 86, 3), T_WOOD)
    b.shaded(b.poly([(28, 12), (86, 24), (28, 52)]), T_CRIMSON)
    b.shaded(b.ellipse(24, 90, 20, 6), T_EARTH)


def goal_upgrades(b):
    G.arrow_up(b, 36, 56, 26, T_GREEN)
    G.arrow_up(b, 68, 40, 22, T_TEAL)


def goal_victories(b):
    b.shaded(b.d("M{0} L{1} C{2} {3} {4} C{5} {6} {0} Z", (22, 10), (78, 10), (80, 50), (62, 62), (50, 62), (38, 62),
                 (20, 50)), T_GOLD)
    b.shaded(b.rrect(44, 60, 12, 16, 2), T_GOLD)
    b.shaded(b.rrect(28, 76, 44, 14, 3), T_WOOD)
    b.shaded(b.star(50, 32, 13, 6), (BONE_LIGHT, "#ffffff", BONE_SHADOW))


def gem_pack(n):
    def d(b):
        if n >= 4:
            G.chest(b, open_=True)
            if n == 5:
                for u, v in ((20, 30), (80, 28)):
                    G.gem(b, u, v, 14)
            return
        if n == 3:
            b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (32, 40), (6, 70), (16, 94), (50, 94), (84, 94),
                         (94, 70)), T_CLOTH)
            b.shaded(b.rrect(34, 34, 32, 10, 4), T_GOLD)
        spots = {1: [(50, 52, 36)], 2: [(36, 60, 26), (66, 46, 26), (52, 76, 18)],
                 3: [(36, 30, 18), (64, 26, 18), (50, 16, 14), (50, 66, 22)]}[n]
        for u, v, r in spots:
            G.gem(b, u, v, r)
    return d


def gold_pack(n):
    def d(b):
        if n == 1:
            G.coin_stack(b, 40, 84, 4, 24)
            G.coin(b, 68, 50, 22)
        elif n == 2:
            b.shaded(b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (32, 34), (4, 70), (14, 94), (50, 94), (86, 94),
                         (96, 70)), T_WOOD)
            b.shaded(b.rrect(32, 28, 36, 10, 4), T_CRIMSON)
            for u, v in ((34, 22), (52, 14), (68, 24)):
                G.coin(b, u, v, 12)
            G.coin(b, 50, 66, 18)
        else:
            G.chest(b, open_=True)
            G.coin_stack(b, 18, 92, 3, 14)
            G.coin_stack(b, 84, 92, 4, 14)
    return d


def main():
    items = content("Items.json")
    for entry in items["staffs"]:
        sid = entry["spell"]
        head, roundel, shaft = K.need(STAFF_HEADS, sid, "staff")
        icon("icon_staff_" + sid, 256, staff(head, shaft), roundel)
    for entry in items["armor"]:
        aid = entry["id"]
        draw, roundel = K.need(ARMOR, aid, "armour piece")
        icon("icon_armor_" + aid, 256, draw, roundel)
    symbols = skill_symbols()
    for entry in content("HeroSkills.json")["skills"]:
        fam, draw = K.need(symbols, entry["id"], "hero skill")
        icon("icon_skill_" + entry["id"], 128, draw, FAMILY[fam], frame="square")

    icon("icon_currency_gem", 128, lambda b: G.gem(b, 50, 52, 44))
    # Mana is a drop, the premium gem a cut stone: the two never share a picture.
    icon("icon_currency_mana", 128, lambda b: G.mana_drop(b, 50, 54, 32))
    icon("icon_currency_gold", 128, lambda b: G.coin(b, 50, 50, 44))
    shop_cfg = content("Shop.json")
    for i in range(len(shop_cfg["gemPacks"])):
        icon("icon_gem_pack_%d" % (i + 1), 160, gem_pack(i + 1))
    for i in range(len(shop_cfg["goldPacks"])):
        icon("icon_gold_pack_%d" % (i + 1), 240, gold_pack(i + 1))

    simple = {
        "icon_mode_destiny": mode_destiny, "icon_mode_escort": mode_escort, "icon_mode_graveyard": mode_graveyard,
        "icon_menu_attendance": attendance_icon, "icon_menu_missions": missions, "icon_menu_codex": codex,
        "icon_menu_settings": lambda b: G.gear(b), "icon_tab_battle": crossed_swords, "icon_tab_army": army,
        "icon_tab_revenant": revenant, "icon_tab_shop": shop, "icon_unknown": unknown, "icon_stamp": stamp,
        "icon_reward_chest_closed": lambda b: G.chest(b), "icon_reward_chest_open": lambda b: G.chest(b, True),
        "icon_music_on": lambda b: G.note(b), "icon_sound_on": lambda b: G.speaker(b), "icon_pause": pause,
        "icon_play": play, "icon_retry": retry, "icon_exit": exit_, "icon_goal_bosses": goal_bosses,
        "icon_goal_enemies": goal_enemies, "icon_goal_enhance": goal_enhance, "icon_goal_gacha": goal_gacha,
        "icon_goal_stage": goal_stage, "icon_goal_upgrades": goal_upgrades, "icon_goal_victories": goal_victories,
    }
    for name, draw in simple.items():
        icon(name, 128, draw)
