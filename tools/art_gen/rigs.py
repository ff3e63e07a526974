#!/usr/bin/env python3
"""Writes every battlefield body and prop of Ossward as SVG: the character
rigs under content/art/rigs/<rig_id>/ (one SVG per part and a rig.json) and
the battlefield props under content/art/props/.

    python3 tools/art_gen/rigs.py [--check]

The units and enemies are the content's (content/units, content/enemies): each
needs a drawing here, and the run stops naming one that has none. --check
writes nothing and fails when a committed file differs from what it writes.

Undead face right (+x), the kingdom faces left; the art is never mirrored in
the game, so every kingdom body is drawn facing left here. See
content/art/rigs/README.md for the conventions.
"""

import glob
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import rig_parts as P  # noqa: E402
from rig_draw import (BONE, CLOTH_UNDEAD, CRIMSON, DARK, GOLD, GREEN_CLOAK, LEATHER, LINEN, PLAGUE, ROTTEN,  # noqa: E402
                      RUST, SKIN, STEEL, STEEL_BLUE, STRAW, TEAL, VIOLET, WHITE_ROBE, WOOD, FIRE, STONE)
from rig_humanoid import humanoid, plate, ribs, robe, tunic  # noqa: E402
import rig_creatures as C  # noqa: E402
import svgkit  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RIGS = os.path.join(ROOT, "content", "art", "rigs")
PROPS = os.path.join(ROOT, "content", "art", "props")

U, K = 1, -1  # facings

# Blackened grave-plate of the death knight: dark, but light enough to read.
GRAVE = ("#57506e", "#7a7396", "#39334a")
HAIR_BROWN = ("#6b4428", "#8a5d3a", "#4a2d18")
HAIR_BLACK = ("#2e2a33", "#454050", "#1f1c24")
HAIR_BLOND = ("#d9a94a", "#eecb78", "#a87b2c")
HAIR_GREY = ("#a8a4a0", "#cfcac4", "#7a7672")
HAIR_RED = ("#b0522a", "#d27548", "#7a3418")
PALE = ("#e4d6cc", "#f4ebe4", "#b8a89c")


# --- the undead army ---------------------------------------------------------

def undead():
    yield humanoid("unit_skeleton_soldier", U, 144, skin=BONE, bony=True, limb=0.9,
                   head=P.both(lambda p, x, y, r: P.skull(p, x, y, r),
                               P.helm_cap(RUST, nasal=False)),
                   torso=ribs(cloth=CLOTH_UNDEAD), front=P.sword(STEEL, RUST, length=3.8, deg=40),
                   back=P.shield_round(WOOD, RUST, RUST, r=1.6), shield_arm=True, neck=False,
                   # The shield rides low, so the rib cage shows above it.
                   back_pose=lambda sh, s: ((sh[0] + 0.5 * s, sh[1] - 1.8 * s), (sh[0] + 1.9 * s, sh[1] - 2.9 * s)))
    yield humanoid("unit_skeleton_archer", U, 142, skin=BONE, bony=True, limb=0.9,
                   head=P.both(lambda p, x, y, r: P.skull(p, x, y, r), P.hood(CLOTH_UNDEAD, deep=False)),
                   torso=ribs(cloth=CLOTH_UNDEAD), bow_arm=True, back=P.bone_bow(5.6), front=P.arrow_in_hand(),
                   extra_body=C.quiver, neck=False)
    yield C.ghoul()
    yield C.zombie_brute()
    yield C.corpse_golem()
    yield humanoid("unit_plague_thrower", U, 140, skin=ROTTEN, build=1.0,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, ROTTEN, eye_color="#9ff5e6", angry=False),
                               C.plague_mask),
                   torso=tunic(CLOTH_UNDEAD, belt=LEATHER, buckle=RUST, skirt=C.deeper(CLOTH_UNDEAD)),
                   pants=CLOTH_UNDEAD, boots=LEATHER, front=P.flask(PLAGUE), back=P.flask(PLAGUE, glow=False),
                   extra_body=C.satchel, legs="pair", hunch=0.25)
    yield humanoid("unit_death_knight", U, 192, skin=BONE, build=1.25, limb=1.15, head_r=1.3,
                   head=P.both(lambda p, x, y, r: P.skull(p, x, y, r, eyes=VIOLET),
                               P.helm_great(GRAVE, trim=VIOLET, horns=BONE, slit=VIOLET)),
                   torso=plate(GRAVE, tabard=VIOLET, trim=RUST, emblem=P.emblem_skull(VIOLET)),
                   pants=GRAVE, boots=DARK, front=P.sword(("#7b6fa0", "#b89cff", "#4a3f70"), DARK, length=5.2,
                                                         width=0.7, deg=48),
                   back=P.heater(GRAVE, trim=VIOLET, w=3.0, h=3.8, emblem=P.emblem_skull(VIOLET)), shield_arm=True,
                   cape=CLOTH_UNDEAD, pauldron=GRAVE, hand=GRAVE, neck=False)
    yield C.banshee()
    yield C.bone_dragon()


def hero():
    kw = dict(skin=BONE, build=1.1, limb=1.05, head_r=1.5,
              head=P.both(lambda p, x, y, r: P.skull(p, x, y, r, eyes=VIOLET), P.hood(CLOTH_UNDEAD, deep=False),
                          C.revenant_crown),
              torso=robe(CLOTH_UNDEAD, trim=VIOLET, sash=RUST, collar=C.deeper(CLOTH_UNDEAD, 0.05),
                         emblem=P.emblem_skull(VIOLET)),
              legs="robe", pants=CLOTH_UNDEAD, boots=DARK, hand=BONE, neck=False, cuff=VIOLET,
              front=P.staff(WOOD, VIOLET, length=6.2, head="skull", deg=80),
              cast=P.staff(WOOD, VIOLET, length=6.2, head="skull", deg=95),
              back=None, cape=C.deeper(VIOLET, 0.45))
    yield humanoid("hero", U, 168, **kw)
    yield C.hero_mounted()


# --- the kingdom -------------------------------------------------------------

def kingdom():
    # The soldiers tell apart by colour block and outline at phone size: the
    # militia's straw hat and red tabard, the slinger's small yellow figure, the
    # thief's black hood, the blacksmith's bulk and bare arms.
    yield humanoid("enemy_militia", K, 132, build=0.95,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BROWN, "short")),
                               P.wide_hat(STRAW, band=CRIMSON)),
                   torso=tunic(LINEN, tabard=CRIMSON, sleeve=LINEN), pants=LEATHER,
                   front=P.pitchfork(WOOD, RUST, length=4.6, deg=50))
    yield humanoid("enemy_village_guard", K, 140,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BLACK, "short")),
                               P.helm_cap(STEEL, crest=None)),
                   torso=tunic(STEEL_BLUE, tabard=CRIMSON, sleeve=STEEL_BLUE, buckle=GOLD), pants=LEATHER,
                   front=P.spear(STEEL, WOOD, length=5.2, deg=48),
                   back=P.heater(CRIMSON, trim=GOLD, w=2.8, h=3.4, emblem=P.emblem_cross(GOLD)), shield_arm=True)
    yield humanoid("enemy_blacksmith", K, 158, build=1.5, limb=1.35,
                   head=lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BLACK, "short"), beard=HAIR_BLACK),
                   torso=tunic(LINEN, belt=LEATHER, sleeve=SKIN, belly=0.5,
                               tabard=LEATHER), pants=C.deeper(LEATHER, 0.1), boots=DARK,
                   front=P.hammer(STEEL, WOOD, length=3.3, deg=70, big=1.1))
    yield humanoid("enemy_slinger", K, 118, build=0.85, head_r=1.55,
                   head=lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_RED, "short")),
                   torso=tunic(GOLD, tabard=None, sleeve=GOLD, belt=LEATHER, buckle=None), pants=LEATHER,
                   front=P.sling(), extra_body=C.pouch)
    yield humanoid("enemy_hunter", K, 136,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BROWN, "short"),
                                                               beard=HAIR_BROWN),
                               P.wide_hat(LEATHER, band=CRIMSON)),
                   torso=tunic(LEATHER, tabard=None, sleeve=LEATHER, trim=GREEN_CLOAK), pants=C.deeper(LEATHER),
                   bow_arm=True, back=P.bow(WOOD, "#efe6cf", 5.2), front=P.arrow_in_hand(), extra_body=C.quiver)
    yield humanoid("enemy_thief", K, 132, build=0.9,
                   head=P.hood(DARK, deep=True, eyes=(GOLD[1], "#ffffff", GOLD[0])),
                   torso=tunic(DARK, belt=LEATHER, sleeve=DARK, buckle=None, tabard=None, trim=CRIMSON), pants=DARK,
                   boots=C.deeper(LEATHER), front=P.dagger(STEEL, DARK, length=2.0, deg=15),
                   back=P.dagger(STEEL, DARK, length=1.7, deg=-60), cape=C.deeper(CRIMSON, 0.35), hunch=0.2)
    yield humanoid("enemy_forest_ranger", K, 144,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BLOND, "long")),
                               P.hood(GREEN_CLOAK, deep=False)),
                   torso=tunic(GREEN_CLOAK, tabard=None, sleeve=GREEN_CLOAK, trim=GOLD), pants=LEATHER,
                   bow_arm=True, back=P.bow(WOOD, "#efe6cf", 6.2), front=P.arrow_in_hand(), extra_body=C.quiver,
                   cape=C.deeper(GREEN_CLOAK, 0.15))
    yield humanoid("enemy_bottle_thrower", K, 134, build=1.05,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_GREY, "short")),
                               P.pointed_hat(CRIMSON, band=GOLD)),
                   torso=tunic(CRIMSON, belt=LEATHER, sleeve=CRIMSON, tabard=LINEN), pants=LEATHER,
                   front=P.flask(("#e85a5f", "#ffb0a8", "#8e1f2a")), extra_body=C.bottle_belt)
    yield humanoid("enemy_mace_monk", K, 158, build=1.3, limb=1.2,
                   head=lambda p, x, y, r: P.human_head(p, x, y, r, hair=None, beard=None),
                   torso=robe(LEATHER, trim=GOLD, sash=CRIMSON, sleeve=LEATHER),
                   legs="robe", pants=LEATHER, boots=C.deeper(LEATHER),
                   front=P.mace(GOLD, WOOD, length=3.0, deg=70), extra_body=C.beads)
    yield humanoid("enemy_village_chief", K, 176, build=1.2, limb=1.1, head_r=1.4,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_GREY, "short"),
                                                               beard=HAIR_GREY),
                               P.wide_hat(CRIMSON, band=GOLD)),
                   torso=tunic(CRIMSON, belt=GOLD, sleeve=CRIMSON, tabard=GOLD, buckle=CRIMSON), pants=LEATHER,
                   front=P.spear(GOLD, WOOD, length=6.4, deg=80, banner=CRIMSON), cape=STEEL_BLUE)


def bosses():
    # Each boss has a colour block and a silhouette of its own: the captain is
    # the militia grown large, crimson brigandine and leather under a brimmed
    # kettle hat, a broad axe and a round shield, no plate.
    yield humanoid("enemy_militia_captain", K, 256, build=1.4, limb=1.3, head_r=1.35,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_RED, "short"), beard=HAIR_RED),
                               P.helm_cap(STEEL, crest=CRIMSON, nasal=False, brim=True)),
                   torso=tunic(CRIMSON, belt=LEATHER, buckle=GOLD, sleeve=LEATHER, tabard=None, trim=GOLD, belly=0.5),
                   pants=LEATHER, boots=C.deeper(LEATHER),
                   front=P.axe(STEEL, WOOD, length=4.6, deg=62, double=True), pauldron=LEATHER,
                   back=P.shield_round(WOOD, GOLD, CRIMSON, r=2.3, emblem=P.emblem_cross(CRIMSON)), shield_arm=True)
    yield humanoid("enemy_court_magician", K, 236, build=1.05, head_r=1.35,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_GREY, "long"), beard=HAIR_GREY),
                               P.pointed_hat(STEEL_BLUE, band=GOLD, star=GOLD)),
                   torso=robe(STEEL_BLUE, trim=GOLD, sash=GOLD, emblem=P.emblem_sun(GOLD)), legs="robe",
                   pants=STEEL_BLUE, boots=C.deeper(STEEL_BLUE),
                   front=P.staff(WOOD, ("#e8b53a", "#fff1b0", "#a87b1c"), length=6.6, head="sun", deg=82),
                   back=P.book(CRIMSON), cape=CRIMSON)
    yield C.iron_sentinel()
    # The inquisitor is no thief: an upright gaunt judge under a tall black
    # hat with a crimson band, a white collar, a crimson cross staff and a book.
    yield humanoid("enemy_shadow_inquisitor", K, 248, build=1.05, limb=1.05, head_r=1.25,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, skin=PALE, hair=(HAIR_BLACK, "long")),
                               P.pointed_hat(DARK, band=CRIMSON)),
                   torso=robe(DARK, trim=CRIMSON, sash=CRIMSON, collar=WHITE_ROBE, emblem=P.emblem_cross(CRIMSON)),
                   legs="robe", pants=DARK, boots=C.deeper(DARK),
                   front=P.staff(DARK, CRIMSON, length=6.6, head="cross", deg=84),
                   back=P.book(CRIMSON), cape=CRIMSON)
    yield humanoid("enemy_high_priestess", K, 244, build=1.05, head_r=1.35,
                   head=P.both(P.halo(GOLD),
                               lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_BLOND, "long"), angry=False),
                               P.crown(GOLD, STEEL_BLUE, 0.7)),
                   torso=robe(WHITE_ROBE, trim=GOLD, sash=STEEL_BLUE, emblem=P.emblem_sun(GOLD)), legs="robe",
                   pants=WHITE_ROBE, boots=GOLD,
                   front=P.staff(GOLD, ("#f7d774", "#fffbe0", "#a87b1c"), length=7.0, head="cross", deg=84),
                   cape=STEEL_BLUE)
    # The templar in white enamel and gold, a gilt helm with a white plume.
    yield humanoid("enemy_grand_templar", K, 268, build=1.35, limb=1.25, head_r=1.3,
                   head=P.helm_great(GOLD, trim=WHITE_ROBE, plume=WHITE_ROBE),
                   torso=plate(WHITE_ROBE, tabard=CRIMSON, trim=GOLD, emblem=P.emblem_cross(GOLD)),
                   pants=WHITE_ROBE, boots=GOLD, hand=GOLD, pauldron=GOLD,
                   front=P.hammer(GOLD, WOOD, length=4.4, deg=72, big=1.3),
                   back=P.heater(WHITE_ROBE, trim=GOLD, w=3.2, h=4.0, emblem=P.emblem_cross(CRIMSON)), shield_arm=True,
                   cape=GOLD)
    yield C.blessed_effigy()
    yield C.dragon_rider()
    # The champion in the king's blue plate, a crimson plume and a greatsword
    # held high in both hands: no shield, a tall blade for a silhouette.
    yield humanoid("enemy_royal_champion", K, 262, build=1.3, limb=1.2, head_r=1.3,
                   head=P.helm_great(STEEL_BLUE, trim=GOLD, plume=CRIMSON),
                   torso=plate(STEEL_BLUE, tabard=CRIMSON, trim=GOLD, emblem=P.emblem_sun(GOLD)),
                   pants=STEEL_BLUE, boots=GOLD, hand=STEEL, pauldron=GOLD,
                   front=P.sword(STEEL, GOLD, length=7.2, width=0.85, deg=78),
                   back_pose=lambda sh, s: ((sh[0] + 1.2 * s, sh[1] - 1.2 * s), (sh[0] + 2.3 * s, sh[1] - 1.9 * s)),
                   cape=CRIMSON)
    yield humanoid("enemy_kingdom_king", K, 288, build=1.35, limb=1.2, head_r=1.35,
                   head=P.both(lambda p, x, y, r: P.human_head(p, x, y, r, hair=(HAIR_GREY, "long"), beard=WHITE_ROBE),
                               P.crown(GOLD, CRIMSON, 1.2)),
                   torso=plate(GOLD, tabard=CRIMSON, trim=GOLD, emblem=P.emblem_sun(GOLD), sleeve=CRIMSON),
                   pants=CRIMSON, boots=GOLD, hand=GOLD, pauldron=GOLD,
                   front=P.sword(STEEL, GOLD, length=6.0, width=0.8, deg=58), cape=C.ermine_cape)


def content_ids(folder):
    return sorted(os.path.splitext(os.path.basename(p))[0]
                  for p in glob.glob(os.path.join(ROOT, "content", folder, "*.json")))


def all_rigs():
    """The rigs the game looks up: the hero's, the structures', and one per unit
    and enemy of the content (the game asks for "unit_" or "enemy_" + its id)."""
    drawn = {}
    for group in (undead(), kingdom(), bosses()):
        for rig in group:
            drawn[rig.id] = rig
    for group in (hero(), C.structures()):
        for rig in group:
            yield rig
    for folder, prefix in (("units", "unit_"), ("enemies", "enemy_")):
        for cid in content_ids(folder):
            yield svgkit.need(drawn, prefix + cid, folder[:-1] if folder == "units" else "enemy")


def main():
    os.makedirs(RIGS, exist_ok=True)
    rows = []
    for rig in all_rigs():
        bounds, sizes = rig.write(RIGS)
        rows.append((rig.id, bounds, sizes))
    written = {rid for rid, _, _ in rows}
    for folder in sorted(os.listdir(RIGS)):
        path = os.path.join(RIGS, folder)
        if os.path.isdir(path) and folder not in written:
            for name in sorted(os.listdir(path)):
                svgkit.retire(os.path.join(path, name))
            if not svgkit.CHECK:
                os.rmdir(path)
    C.write_props(PROPS)
    if svgkit.CHECK:
        return
    for rid, b, sizes in rows:
        print("%-28s %4d x %4d px  (%s)" % (rid, round(b["width"] * 120), round((b["y"] + b["height"]) * 120),
                                            " ".join(sorted(sizes))))


if __name__ == "__main__":
    main()
