#!/usr/bin/env python3
"""Lists every sprite name and rig id the game looks up, for the artists.

Names come from two places: the string literals of the game's sources (a
literal ending in "_" is a prefix the code completes from content ids or
states, expanded here), and, when given, the lookups a headless tour of the
game recorded (the art coverage test writes them when OSSWARD_ART_NAMES
names a file). Each name is marked "have" when content/art holds its SVG.

    tools/art_build/art_names.py [--recorded FILE] [--root .] > art-names.txt
"""
import argparse
import glob
import json
import os
import re
import sys

KINDS = ("ui", "icon", "portrait", "codex", "bg", "fx", "illust", "prop")
MOODS = ("", "_day", "_sunset")
BUTTON_STATES = ("normal", "pressed", "disabled")
# What the rig animation moves by name; other part names stand still.
PART_NAMES = ("shadow", "body", "head", "neck", "arm_front", "arm_front_cast", "arm_back", "legs", "leg_front",
              "leg_back", "cape", "scarf", "tail", "aura", "flag", "wing_front", "wing_back", "rider",
              "horse_front", "horse_back", "horse_head", "pony_head", "pony_tail", "pony_leg_front_near",
              "pony_leg_front_far", "pony_leg_back_near", "pony_leg_back_far", "wheel_front")


def load(root, *parts):
    with open(os.path.join(root, "content", *parts), encoding="utf-8") as f:
        return json.load(f)


def ids(root, folder):
    return sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(root, "content", folder, "*.json")))


def families(root):
    units, enemies, spells = ids(root, "units"), ids(root, "enemies"), ids(root, "spells")
    items = load(root, "config", "Items.json")
    shop = load(root, "config", "Shop.json")
    skills = [s["id"] for s in load(root, "config", "HeroSkills.json")["skills"]]
    regions = max(1, (len(load(root, "config", "StageCatalog.json")["stages"]) + 11) // 12)
    # The stage select shows one map per chapter of regions.
    with open(os.path.join(root, "src", "screens", "StageSelectScreen.h"), encoding="utf-8") as f:
        per = re.search(r"RegionsPerChapter\s*=\s*(\d+)", f.read())
    chapters = (regions + int(per.group(1)) - 1) // int(per.group(1)) if per else regions
    return {
        "bg_map_": [str(n) for n in range(1, chapters + 1)],
        "codex_enemy_": enemies,
        "codex_unit_": units,
        "portrait_unit_": units,
        "fx_spell_": spells,
        "icon_staff_": sorted({s["spell"] for s in items["staffs"]}),
        "icon_armor_": sorted(a["id"] for a in items["armor"]),
        "icon_skill_": skills,
        "icon_gem_pack_": [str(n) for n in range(1, len(shop["gemPacks"]) + 1)],
        "icon_gold_pack_": [str(n) for n in range(1, len(shop["goldPacks"]) + 1)],
        "ui_arrow_": [f"{side}_{state}" for side in ("left", "right") for state in ("normal", "disabled")],
        "ui_attend_tile_": ["claimed", "today", "pending"],
        "ui_attend_tile_big_": ["claimed", "today", "pending"],
        "ui_stage_tile_": ["open", "locked", "cleared", "boss"],
        "ui_button_": [f"{size}{kind}_{state}" for size in ("small", "large") for kind in ("", "_secondary")
                       for state in BUTTON_STATES],
        "ui_listrow_": ["normal", "selected"],
    }, units, enemies


def literals(root):
    pattern = re.compile(r'"((?:%s)_[a-z0-9_]*)"' % "|".join(KINDS))
    found = set()
    for path in glob.glob(os.path.join(root, "src", "**", "*.*"), recursive=True):
        if path.endswith((".cpp", ".h")):
            with open(path, encoding="utf-8") as f:
                found.update(pattern.findall(f.read()))
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    ap.add_argument("--recorded", help="lookups recorded by the art coverage test")
    args = ap.parse_args()
    root = args.root
    fam, units, enemies = families(root)
    sounds = {s["id"] for s in load(root, "audio", "SoundCatalog.json")["sounds"]}

    recorded_sprites, recorded_rigs = set(), set()
    if args.recorded:
        with open(args.recorded, encoding="utf-8") as f:
            for line in f:
                words = line.split()
                if len(words) >= 2:
                    (recorded_rigs if words[0] == "rig" else recorded_sprites).add(words[1])

    sprites = set(recorded_sprites)
    rig_ids = set(recorded_rigs)
    for name in literals(root):
        if name in fam:
            sprites.update(name + tail for tail in fam[name])
        elif name.endswith("_"):
            continue  # a prefix completed elsewhere
        elif name in sounds and name not in recorded_sprites:
            continue  # a sound id, not a sprite
        elif name.startswith("prop_coffin_cart_"):
            rig_ids.add(name)
        elif name in ("bg_sky", "bg_far", "bg_mid", "bg_ground"):
            sprites.update(name + mood for mood in MOODS)
        else:
            sprites.add(name)
    rig_ids.update(["hero", "hero_mounted", "enemy_base_100", "enemy_base_50", "enemy_base_25"])
    rig_ids.update("unit_" + u for u in units)
    rig_ids.update("enemy_" + e for e in enemies)

    art = os.path.join(root, "content", "art")
    have = set()
    for p in glob.glob(os.path.join(art, "**", "*.svg"), recursive=True):
        rel = os.path.relpath(p, art).replace(os.sep, "/").split("/")
        stem = os.path.splitext(rel[-1])[0]
        have.add(f"rig_{rel[1]}_{stem}" if rel[0] == "rigs" and len(rel) == 3 else stem)
    have_rigs = {os.path.basename(os.path.dirname(p)) for p in glob.glob(os.path.join(art, "rigs", "*", "rig.json"))}

    out = sys.stdout
    out.write("# Every sprite name and rig id the game looks up (tools/art_build/art_names.py).\n")
    out.write("# \"have\" = content/art holds it; \"asked\" = a headless tour of the game asked for it.\n")
    out.write("# bg_* layers: the game asks NAME_day / NAME_sunset for day and sunset stages, then NAME.\n")
    out.write("# ui_button_*_pressed/_disabled and ui_arrow_*_disabled are asked only once _normal exists.\n")
    out.write("# Folders: ui_* interface/, icon_* icons/, portrait_* and codex_* portraits/, bg_* backdrops/,\n")
    out.write("# fx_* effects/, illust_* illustrations/, prop_* props/ (prop_coffin_cart_body/_wheel are rigs).\n\n")
    out.write("[sprites]\n")
    for name in sorted(sprites):
        marks = [m for m, on in (("have", name in have), ("asked", name in recorded_sprites)) if on]
        out.write(f"{name}{'  ' + ' '.join(marks) if marks else ''}\n")
    out.write("\n[rigs]  (content/art/rigs/<id>/rig.json; parts are sprites rig_<id>_<part>)\n")
    for rig in sorted(rig_ids):
        marks = [m for m, on in (("have", rig in have_rigs), ("asked", rig in recorded_rigs)) if on]
        out.write(f"{rig}{'  ' + ' '.join(marks) if marks else ''}\n")
    out.write("\n[rig part names the animation moves]  (any other part name is drawn and stands still)\n")
    out.write("shadow stays on the ground; arm_front_cast replaces arm_front while casting (hero);\n")
    out.write("aura makes the rig float; wheel_front spins with the distance walked.\n")
    out.write(" ".join(PART_NAMES) + "\n")


if __name__ == "__main__":
    main()
