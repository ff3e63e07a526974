#!/usr/bin/env python3
"""Writes every interface sprite (ui_*) of Ossward, then the icons, portraits,
backdrops, effects and illustrations (their own modules), as SVG under
content/art/. Run it from anywhere: python3 tools/art_gen/interface.py

Sizes are the pixels each piece is drawn at on the 1920x1080 reference
canvas; sliced pieces carry their nine-slice border (left bottom right top).
"""

import sys

import glyphs as G
import svgkit as K
from palette import *  # noqa: F403  (the palette is the vocabulary here)
from svgkit import Svg, circle, ellipse, poly, rrect, star, write

FOLDER = "interface"


def bevel_box(s, x, y, w, h, r, tri, gloss=True, trim=None, sw=None):
    """A rounded slab in the house style, optional gold trim line inside."""
    d = rrect(x, y, w, h, r)
    s.shaded(d, tri, sw=sw)
    if gloss:
        g = min(h * 0.28, 26)
        s.path(rrect(x + r * 0.6, y + s.ow * 0.9 + 2, w - r * 1.2, g, g / 2), "#ffffff", opacity=0.10)
    if trim:
        inset = s.ow + 4
        s.path(rrect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, max(2, r - inset)), "none", trim,
               max(2, s.ow * 0.5), opacity=0.9)


# ---------------------------------------------------------------- buttons
# The primary face a shade deeper than the palette's teal: white labels read on it at better than 3:1.
T_PRIMARY_FACE = ("#279286", "#3fb3a4", "#1a6a61")
BUTTON_FACES = {
    ("", "normal"): T_PRIMARY_FACE, ("", "pressed"): T_PRIMARY_DOWN, ("", "disabled"): T_DISABLED,
    ("_secondary", "normal"): T_SECONDARY, ("_secondary", "pressed"): T_SECONDARY_DOWN,
    ("_secondary", "disabled"): T_DISABLED,
}


def button(size, kind, state):
    w, h, bd = (240, 88, 30) if size == "small" else (360, 128, 44)
    s = Svg(w, h, border=(bd, bd, bd, bd))
    tri = BUTTON_FACES[(kind, state)]
    m = s.ow / 2 + 1
    drop = 0 if state == "pressed" else 5
    # A dark lip under the face: pressed buttons sink onto it.
    s.path(rrect(m, m + 5, w - 2 * m, h - 2 * m - 5, bd * 0.55), FRAME)
    top = m + (5 - drop) if state == "pressed" else m
    bevel_box(s, m, top, w - 2 * m, h - 2 * m - 5, bd * 0.55, tri, gloss=state != "disabled",
              trim=(GOLD if state != "disabled" and kind == "" else (BONE_SHADOW if state != "disabled" else None)))
    write(FOLDER, "ui_button_%s%s_%s" % (size, kind, state), s)


def buttons():
    for size in ("small", "large"):
        for kind in ("", "_secondary"):
            for state in ("normal", "pressed", "disabled"):
                button(size, kind, state)
    # The popup close button: a crimson round plate with a bone cross.
    s = Svg(96, 96)
    s.shaded(circle(48, 48, 42), T_CRIMSON)
    s.path(circle(48, 48, 34), "none", GOLD, 3)
    for a in (45, -45):
        p = K.rotate_pts([(44, 22), (52, 22), (52, 74), (44, 74)], 48, 48, a)
        s.shaded(poly(p), T_BONE, sw=3)
    write(FOLDER, "ui_button_close_normal", s)
    # Advertisement buttons: gold slabs with a play mark on the left, room for the label.
    # Deep amber rather than bright gold, so their white labels read.
    amber = ("#a8721a", "#c99a2c", "#7a5010")
    for name, w, h, bl, tri in (("ui_button_ad_normal", 400, 100, 112, amber),
                                ("ui_button_ad_pressed", 400, 100, 112, ("#8a5e14", "#a8721a", "#5e3e0a")),
                                ("ui_button_ad_small_normal", 240, 80, 84, amber)):
        b = int(h * 0.3)
        s = Svg(w, h, border=(bl, b, b, b))
        m = s.ow / 2 + 1
        bevel_box(s, m, m, w - 2 * m, h - 2 * m, h * 0.28, tri, trim=GOLD_SHADOW)
        # The mark keeps to the left of the border, clear of where the label starts (60 and 70 in).
        cx, cy, r = bl * 0.38, h / 2, h * 0.2
        s.shaded(rrect(cx - r * 1.25, cy - r, r * 2.5, r * 2, r * 0.4), T_CRIMSON, sw=3)
        s.path(poly([(cx - r * 0.4, cy - r * 0.55), (cx + r * 0.6, cy), (cx - r * 0.4, cy + r * 0.55)]), TEXT_LIGHT)
        write(FOLDER, name, s)
    # Round icon buttons of the top bar and the pause button.
    for state, tri in (("normal", T_PANEL), ("pressed", ("#221d2c", "#2b2536", "#16121e"))):
        s = Svg(116, 116)
        s.shaded(circle(58, 58, 52), (FRAME, FRAME, FRAME))
        s.shaded(circle(58, 58 + (3 if state == "pressed" else 0), 46), tri, outline=False)
        s.path(circle(58, 58 + (3 if state == "pressed" else 0), 46), "none", GOLD, 4)
        s.path(circle(58, 58, 52), "none", OUTLINE, 4)
        write(FOLDER, "ui_iconbutton_" + state, s)


# ---------------------------------------------------------------- panels
def corner_ornament(s, x, y, sx, sy, r):
    """A gold corner piece with a bone stud, mirrored by (sx, sy)."""
    p = [(x, y), (x + sx * r * 1.6, y), (x + sx * r * 1.6, y + sy * r * 0.35), (x + sx * r * 0.35, y + sy * r * 0.35),
         (x + sx * r * 0.35, y + sy * r * 1.6), (x, y + sy * r * 1.6)]
    s.shaded(poly(p), T_GOLD, sw=3, light=1.5, shadow=2.5)
    s.shaded(circle(x + sx * r * 0.55, y + sy * r * 0.55, r * 0.28), T_BONE, sw=3, light=1.5, shadow=2.5)


def inset_card(name, size, border, tri, light, shadow, radius, inset, edge):
    """A square nine-sliced card: a shaded slab with a thin line set in from its edge."""
    s = Svg(size, size, border=(border,) * 4)
    m = s.ow / 2 + 1
    s.shaded(rrect(m, m, size - 2 * m, size - 2 * m, radius), tri, light=light, shadow=shadow)
    s.path(rrect(m + inset, m + inset, size - 2 * m - 2 * inset, size - 2 * m - 2 * inset, radius - inset + 1), "none",
           edge, 2)
    write(FOLDER, name, s)


def panels():
    # Popup window: a dark frame, gold trim and corner pieces; a flat centre that stretches.
    w = h = 256
    bd = 72
    s = Svg(w, h, border=(bd, bd, bd, bd))
    m = s.ow / 2 + 1
    s.path(rrect(m, m, w - 2 * m, h - 2 * m, 28), FRAME, OUTLINE, s.ow)
    s.shaded(rrect(m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, 20), T_PANEL, outline=False, light=4, shadow=7)
    s.path(rrect(m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, 20), "none", GOLD_SHADOW, 3)
    s.path(rrect(m + 16, m + 16, w - 2 * m - 32, h - 2 * m - 32, 14), "none", GOLD, 2, opacity=0.7)
    for sx, sy, x, y in ((1, 1, m + 4, m + 4), (-1, 1, w - m - 4, m + 4), (1, -1, m + 4, h - m - 4),
                         (-1, -1, w - m - 4, h - m - 4)):
        corner_ornament(s, x, y, sx, sy, 26)
    write(FOLDER, "ui_window", s)

    # Panel: the lighter card inside windows and screens; slot: a sunken cell for icons.
    inset_card("ui_panel", 160, 40, ("#241f2e", "#332c44", "#191520"), 3, 5, 20, 8, "#4d4466")
    inset_card("ui_slot", 128, 32, ("#1b1724", "#120e18", "#2f2840"), 6, 3, 16, 6, "#514870")

    # List rows.
    for state, tri, edge in (("normal", ("#2e283c", "#3a3350", "#221d2c"), "#4a4260"),
                             ("selected", ("#3c3158", "#52447a", "#2a2240"), GOLD)):
        w, h, bd = 200, 76, 26
        s = Svg(w, h, border=(bd, bd, bd, bd))
        m = s.ow / 2 + 1
        s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 14), tri, light=2.5, shadow=4)
        s.path(rrect(m + 5, m + 5, w - 2 * m - 10, h - 2 * m - 10, 10), "none", edge, 2.5 if state == "selected" else 1.5)
        if state == "selected":
            s.path(poly([(m + 3, h / 2 - 10), (m + 13, h / 2), (m + 3, h / 2 + 10)]), GOLD_LIGHT)
        write(FOLDER, "ui_listrow_" + state, s)

    # Product card (shop) and the lottery card front.
    w, h, bd = 200, 260, 48
    s = Svg(w, h, border=(bd, bd, bd, bd))
    m = s.ow / 2 + 1
    s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 22), ("#2f2740", "#43395c", "#1f1a2a"), light=3, shadow=6)
    s.path(rrect(m + 9, m + 9, w - 2 * m - 18, h - 2 * m - 18, 15), "none", GOLD_SHADOW, 2.5)
    for x, y in ((m + 18, m + 18), (w - m - 18, m + 18), (m + 18, h - m - 18), (w - m - 18, h - m - 18)):
        s.path(K.regular(x, y, 6, 4), GOLD)
    write(FOLDER, "ui_productcard_normal", s)

    w, h = 200, 270
    s = Svg(w, h)
    m = s.ow / 2 + 1
    s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 18), ("#33294a", "#4a3d6a", "#221b32"))
    s.path(rrect(m + 8, m + 8, w - 2 * m - 16, h - 2 * m - 16, 12), "none", GOLD, 3)
    glow = s.radial([(0, TEAL_GLOW, 0.55), (0.6, TEAL, 0.18), (1, TEAL, 0)])
    s.path(circle(w / 2, 100, 88), glow)
    s.path(rrect(m + 20, h - 78, w - 2 * m - 40, 52, 10), "#1a1524", "#5a4e78", 2)
    write(FOLDER, "ui_gachacard_front", s)

    # Title plate (region name over the map) and the title logo's crest.
    w, h = 760, 130
    s = Svg(w, h)
    # Ribbon tails behind a wide plate: the region's name needs most of the width.
    tail = [(8, 34), (96, 34), (96, 112), (8, 112), (36, 73)]
    s.shaded(poly(tail), T_CRIMSON)
    s.shaded(poly([(w - x, y) for x, y in tail]), T_CRIMSON)
    s.shaded(rrect(52, 12, w - 104, 104, 20), T_PANEL)
    s.path(rrect(64, 24, w - 128, 80, 12), "none", GOLD, 3)
    write(FOLDER, "ui_title_plate", s)

    logo_deco()


def logo_deco():
    """The crest over the game's name: the name itself is written by the game on the banner (y 345 to 455)."""
    w, h = 800, 494
    s = Svg(w, h)
    cx = w / 2
    g = s.radial([(0, TEAL_GLOW, 0.55), (0.55, TEAL, 0.22), (1, VIOLET, 0)])
    s.path(ellipse(cx, 250, 390, 240), g)
    # Crossed staffs behind the skull, their soul gems high on either side.
    for sx in (1, -1):
        p = K.rotate_pts([(cx - 9, 40), (cx + 9, 40), (cx + 9, 380), (cx - 9, 380)], cx, 250, sx * 38)
        s.shaded(poly(p), T_WOOD)
        gx, gy = K.rotate_pts([(cx, 52)], cx, 250, sx * 38)[0]
        s.shaded(K.regular(gx, gy, 30, 6), T_VIOLET)
        s.path(K.regular(gx, gy, 13, 6), VIOLET_LIGHT)
    # Bone wings: five long bones a side, fanned from high to level, shorter towards the bottom.
    for sx in (1, -1):
        for i in range(5):
            ang = -42 + i * 15
            length = 280 - i * 30
            x0, y0 = cx + sx * 60, 214
            p = [(x0, y0 - 12), (x0 + sx * length, y0 - 16), (x0 + sx * (length + 20), y0),
                 (x0 + sx * length, y0 + 16), (x0, y0 + 12)]
            s.shaded(poly(K.rotate_pts(p, x0, y0, ang * sx)), T_BONE)
    # The skull, crowned.
    s.shaded(K.rrect(cx - 52, 236, 104, 62, 16), T_BONE)
    for i in range(-2, 3):
        s.line([(cx + i * 18, 246), (cx + i * 18, 290)], OUTLINE, 4)
    s.shaded(ellipse(cx, 190, 100, 92), T_BONE)
    for sx in (-1, 1):
        s.path(ellipse(cx + sx * 40, 200, 26, 30), OUTLINE)
        gl = s.radial([(0, TEAL_GLOW, 1), (1, TEAL, 0)])
        s.path(circle(cx + sx * 40, 202, 24), gl)
        s.path(circle(cx + sx * 40, 202, 8), "#ffffff")
    s.path(poly([(cx, 228), (cx - 12, 252), (cx + 12, 252)]), OUTLINE)
    s.path(ellipse(cx - 48, 140, 30, 16), BONE_LIGHT, opacity=0.9)
    s.shaded(poly([(cx - 80, 118), (cx - 96, 46), (cx - 48, 90), (cx, 20), (cx + 48, 90), (cx + 96, 46),
                   (cx + 80, 118)]), T_GOLD)
    for x in (cx - 48, cx, cx + 48):
        s.shaded(circle(x, 100, 9), T_CRIMSON, sw=3, light=2, shadow=3)
    # The banner the name is written on, with ribbon tails.
    for sx in (1, -1):
        x = cx + sx * 300
        s.shaded(poly([(x, 360), (x + sx * 90, 360), (x + sx * 60, 402), (x + sx * 90, 444), (x, 444)]), T_CRIMSON)
    s.shaded(rrect(110, 340, w - 220, 124, 28), T_CLOTH)
    s.path(rrect(124, 354, w - 248, 96, 18), "none", GOLD, 4)
    write(FOLDER, "ui_logo_deco", s)


# ---------------------------------------------------------------- tabs and bars of the menu frame
def tabs():
    for state, tri, edge in (("selected", T_VIOLET, GOLD), ("unselected", ("#3b3450", "#4e4668", "#2a2438"), None)):
        w, h, bd = 210, 66, 24
        s = Svg(w, h, border=(bd, bd, bd, bd))
        m = s.ow / 2 + 1
        bevel_box(s, m, m, w - 2 * m, h - 2 * m, 16, tri, trim=edge)
        write(FOLDER, "ui_tab_" + state, s)
    w, h = 256, 140
    s = Svg(w, h, border=(24, 24, 24, 40))
    s.path(rrect(-20, 0, w + 40, h + 20, 0), "#1e1928")
    s.path(rrect(-20, 0, w + 40, 14, 0), "#2b2536")
    s.path("M0 16 H%d" % w, "none", GOLD_SHADOW, 4)
    s.path("M0 4 H%d" % w, "none", OUTLINE, 6)
    write(FOLDER, "ui_tabbar_bg", s)
    for state, w, h, tri, edge in (("selected", 420, 150, T_VIOLET, GOLD), ("unselected", 400, 122, T_CLOTH, "#5a5070")):
        bd = 44
        s = Svg(w, h, border=(bd, bd, bd, bd))
        m = s.ow / 2 + 1
        bevel_box(s, m, m, w - 2 * m, h - 2 * m + 20, 26, tri, trim=edge)
        write(FOLDER, "ui_tabbar_tab_" + state, s)

    s = Svg(100, 100)
    s.shaded(circle(50, 50, 45), T_GOLD)
    s.shaded(circle(50, 50, 33), ("#1f1a2a", "#120e18", "#2f2840"), light=4, shadow=3)
    for i in range(8):
        a = K.math.radians(i * 45 - 90)
        s.path(circle(50 + 39 * K.math.cos(a), 50 + 39 * K.math.sin(a), 2.5), GOLD_SHADOW)
    write(FOLDER, "ui_topbar_level_ring", s)

    s = Svg(300, 26, border=(13, 13, 13, 13))
    s.shaded(rrect(1.5, 1.5, 297, 23, 11), ("#120e18", "#0a080e", "#2a2438"), light=3, shadow=2, sw=3)
    write(FOLDER, "ui_xp_track", s)
    s = Svg(294, 20)
    s.path(rrect(0, 0, 294, 20, 9), TEAL)
    s.path(rrect(0, 0, 294, 8, 4), TEAL_GLOW, opacity=0.7)
    s.path(rrect(0, 14, 294, 6, 3), TEAL_DEEP)
    write(FOLDER, "ui_xp_fill", s)

    s = Svg(128, 64, border=(32, 32, 32, 32))
    s.shaded(rrect(2, 2, 124, 60, 30), ("#15111c", "#241f2e", "#0c0a10"), light=2, shadow=4, sw=3)
    s.path(rrect(6, 6, 116, 52, 26), "none", GOLD_SHADOW, 2.5)
    write(FOLDER, "ui_currency_pill", s)

    s = Svg(36, 36)
    s.shaded(circle(18, 18, 15), T_CRIMSON, sw=3, light=2, shadow=3)
    s.path(circle(13, 13, 4), CRIMSON_LIGHT)
    write(FOLDER, "ui_badge_dot", s)

    # Progress bars of missions and goals.
    s = Svg(120, 32, border=(16, 16, 16, 16))
    s.shaded(rrect(1.5, 1.5, 117, 29, 13), ("#120e18", "#0a080e", "#2a2438"), light=3, shadow=2, sw=3)
    write(FOLDER, "ui_progress_track", s)
    s = Svg(120, 32, border=(16, 16, 16, 16))
    s.shaded(rrect(1.5, 1.5, 117, 29, 13), T_TEAL, light=3, shadow=4, sw=3)
    s.path(rrect(8, 5, 104, 7, 3.5), "#ffffff", opacity=0.35)
    write(FOLDER, "ui_progress_fill", s)

    for state in ("on", "off"):
        s = Svg(150, 80)
        on = state == "on"
        s.shaded(rrect(3, 6, 144, 68, 34), T_PRIMARY if on else T_DISABLED)
        x = 110 if on else 40
        s.shaded(circle(x, 40, 27), T_BONE)
        if on:
            s.path(circle(x, 40, 9), TEAL)
        else:
            s.path(circle(x, 40, 9), "none", RUST_SHADOW, 4)
        write(FOLDER, "ui_toggle_" + state, s)

    s = Svg(120, 40)
    s.shaded(rrect(3, 3, 114, 34, 12), T_PRIMARY_FACE, sw=3)
    s.path(rrect(8, 7, 104, 8, 4), "#ffffff", opacity=0.2)
    write(FOLDER, "ui_tag_equipped", s)

    s = Svg(110, 46)
    s.shaded(poly([(3, 3), (107, 3), (96, 23), (107, 43), (3, 43)]), T_CRIMSON, sw=3)
    s.path(poly([(8, 8), (96, 8), (88, 12), (8, 12)]), CRIMSON_LIGHT, opacity=0.6)
    write(FOLDER, "ui_ribbon_new", s)

    s = Svg(60, 60)
    s.shaded(circle(30, 30, 26), T_GREEN, sw=3)
    s.shaded(poly([(30, 12), (46, 30), (36, 30), (36, 46), (24, 46), (24, 30), (14, 30)]), T_BONE, sw=3, light=1.5,
             shadow=2.5)
    write(FOLDER, "ui_badge_upgrade", s)


# ---------------------------------------------------------------- stage select
def stage_select():
    w, h = 220, 136
    faces = {
        "open": (("#2c4a52", "#3c6670", "#1e343a"), TEAL),
        "cleared": (("#3e3a2a", "#57513a", "#2a2618"), GOLD),
        "locked": (("#3a3842", "#4a4852", "#2a2830"), "#5a5862"),
        "boss": (("#5a1e28", "#7a2a34", "#3e141c"), CRIMSON_LIGHT),
        "special": (("#3a2a5e", "#4e3a7c", "#281c44"), VIOLET_LIGHT),
    }
    for state, (tri, edge) in faces.items():
        s = Svg(w, h)
        m = s.ow / 2 + 1
        s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 18), tri)
        s.path(rrect(m + 8, m + 8, w - 2 * m - 16, h - 2 * m - 16, 12), "none", edge, 3)
        # The band at the bottom holds the tag and stars.
        s.path(rrect(m + 12, h * 0.64, w - 2 * m - 24, h * 0.28, 8), "#000000", opacity=0.28)
        if state == "locked":
            # A small padlock in the corner; the number stays readable.
            s.path("M180 34 V26 A10 10 0 0 1 200 26 V34", "none", OUTLINE, 9)
            s.path("M180 34 V26 A10 10 0 0 1 200 26 V34", "none", STEEL_SHADOW, 4)
            s.shaded(rrect(173, 32, 34, 26, 5), T_RUST, sw=3)
            s.path(circle(190, 44, 3.5), OUTLINE)
        if state == "boss":
            for sx in (1, -1):
                x = w / 2 + sx * 88
                s.shaded(poly([(x, 30), (x + sx * 24, 4), (x + sx * 4, 40)]), T_BONE, sw=3)
        if state == "cleared":
            s.shaded(poly([(w - 40, 10), (w - 16, 10), (w - 16, 46), (w - 28, 38), (w - 40, 46)]), T_CRIMSON, sw=3)
        write(FOLDER, "ui_stage_tile_" + state, s)

    s = Svg(44, 44)
    s.shaded(star(22, 23, 20, 9), T_GOLD, sw=3, light=2, shadow=3)
    write(FOLDER, "ui_star_filled", s)

    s = Svg(76, 96, pivot=(0.5, 0))
    d = "M38 92 C24 70 8 56 8 36 A30 30 0 0 1 68 36 C68 56 52 70 38 92 Z"
    s.shaded(d, T_CRIMSON, sw=3)
    s.shaded(circle(38, 36, 15), T_BONE, sw=3)
    s.path(circle(38, 36, 6), TEAL)
    write(FOLDER, "ui_map_pin", s)

    for side in ("left", "right"):
        for state in ("normal", "disabled"):
            s = Svg(90, 200)
            tri = T_GOLD if state == "normal" else T_DISABLED
            p = [(78, 10), (78, 190), (12, 100)]
            if side == "right":
                p = [(90 - x, y) for x, y in p]
            s.shaded(poly(p), tri)
            q = [(64, 50), (64, 150), (30, 100)]
            if side == "right":
                q = [(90 - x, y) for x, y in q]
            s.path(poly(q), CRIMSON if state == "normal" else "#3a3842")
            write(FOLDER, "ui_arrow_%s_%s" % (side, state), s)


# ---------------------------------------------------------------- attendance
def attendance():
    for big, w in (("", 146), ("big_", 212)):
        for state in ("claimed", "today", "pending"):
            h = 196
            s = Svg(w, h)
            m = s.ow / 2 + 1
            if state == "today":
                glow = s.radial([(0, TEAL_GLOW, 0.9), (0.7, TEAL, 0.35), (1, TEAL, 0)])
                s.path(rrect(0, 0, w, h, 22), glow)
                tri, edge = ("#2c5a5a", "#3e7a78", "#1c3c3c"), TEAL_GLOW
            elif state == "claimed":
                tri, edge = ("#221e2a", "#2c2636", "#17131d"), "#4a4456"
            else:
                tri, edge = ("#342c48", "#463c60", "#241e34"), GOLD_SHADOW
            s.shaded(rrect(m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 6, 16), tri)
            s.path(rrect(m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, 10), "none", edge,
                   4 if state == "today" else 2.5)
            # The day's name sits on a band at the top.
            s.path(rrect(m + 12, m + 10, w - 2 * m - 24, 34, 8), "#000000", opacity=0.3)
            if big:
                for x in (m + 24, w - m - 24):
                    s.shaded(star(x, h - 30, 10, 4.5), T_GOLD, sw=3, light=1.5, shadow=2)
            write(FOLDER, "ui_attend_tile_%s%s" % (big, state), s)


# ---------------------------------------------------------------- result banners
def results():
    w, h = 1000, 250
    for name, tri, dark in (("victory", T_GOLD, T_CRIMSON), ("defeat", T_RUST, T_CLOTH)):
        s = Svg(w, h)
        # Ribbon tails.
        for sx in (1, -1):
            x = w / 2 + sx * 400
            s.shaded(poly([(x, 110), (x + sx * 90, 110), (x + sx * 60, 160), (x + sx * 90, 210), (x, 210)]), dark)
        if name == "victory":
            for i in range(9):
                a = -90 + (i - 4) * 16
                p = K.rotate_pts([(w / 2 - 10, 125), (w / 2 + 10, 125), (w / 2 + 4, 5), (w / 2 - 4, 5)],
                                 w / 2, 125, a + 90)
                s.path(poly(p), GOLD_LIGHT, opacity=0.35)
        else:
            # Cracks for the defeat plate.
            pass
        s.shaded(rrect(110, 70, w - 220, 130, 30), dark)
        s.path(rrect(124, 84, w - 248, 102, 20), "none", tri[0], 5)
        # Crest on top: laurels for victory, a cracked skull for defeat.
        if name == "victory":
            for sx in (1, -1):
                for i in range(5):
                    cx = w / 2 + sx * (60 + i * 12)
                    cy = 60 - i * 8 + i * i * 2
                    s.shaded(ellipse(cx, cy, 16, 8), T_GOLD, sw=3, light=1.5, shadow=2.5)
            s.shaded(star(w / 2, 44, 40, 18), T_GOLD)
        else:
            s.shaded(ellipse(w / 2, 50, 44, 40), T_BONE)
            s.path(ellipse(w / 2 - 16, 52, 10, 12), OUTLINE)
            s.path(ellipse(w / 2 + 16, 52, 10, 12), OUTLINE)
            s.line([(w / 2 + 4, 12), (w / 2 - 4, 28), (w / 2 + 6, 38)], OUTLINE, 4)
        write(FOLDER, "ui_result_" + name, s)


# ---------------------------------------------------------------- graveyard lanes
LANE_MOODS = {
    # suffix: grass (base, light, shadow), earth (base, light, shadow), lip
    "": (("#3e5a3a", "#527a4a", "#2a3e28"), ("#5e4436", "#72564a", "#3e2c24"), "#241a16"),
    "_day": (("#6f8a4e", "#88a262", "#4f6a38"), ("#8a6a48", "#a4845e", "#5e4630"), "#3e2e20"),
    "_sunset": (("#6a7044", "#82884e", "#4e5232"), ("#8e6244", "#a8785a", "#5e3e2a"), "#3a2618"),
}


def lane_strip(suffix, grass, earth, lip):
    """A graveyard lane's own ground: a grass top the bodies stand on and an earth bank under it, so a lane
    reads as a ledge over the field rather than a line in the sky. Tiles along x (the ends meet)."""
    w, h, feet = 480, 60, 16
    s = Svg(w, h, pivot=(0.5, (h - feet) / h), ppu=120)
    # The bank: earth, a darker lip at the foot, a soft shadow under it all.
    bank = poly([(0, feet - 2), (w, feet - 2), (w, h - 10), (0, h - 10)])
    s.path(rrect(0, h - 12, w, 10, 4), "#000000", opacity=0.25)
    s.path(bank, earth[0])
    s.path(poly([(0, feet + 14), (w, feet + 14), (w, h - 10), (0, h - 10)]), earth[2])
    s.path("M0 %s H%d" % (K.f(h - 11), w), "none", lip, 3)
    # Stones and roots in the bank, at even steps so the tile's ends meet.
    for i in range(8):
        x = 30 + i * w / 8
        y = feet + 20 + (i % 3) * 5
        s.path(ellipse(x, y, 9 + (i % 2) * 4, 5), earth[1], opacity=0.9)
        s.path(ellipse(x + 1, y + 3, 8, 2), earth[2], opacity=0.8)
    # The grass top, a little wavy, with tufts standing up behind the feet line.
    top = [(x, feet - 3 + (2 if (x // 40) % 2 else 0)) for x in range(0, w + 1, 40)]
    s.path(poly(top + [(w, feet + 8), (0, feet + 8)]), grass[0])
    s.path(poly([(0, feet + 5), (w, feet + 5), (w, feet + 9), (0, feet + 9)]), grass[2])
    for i in range(24):
        x = 6 + i * w / 24
        s.path(poly([(x, feet), (x + 4, feet - 10 - (i % 3) * 2), (x + 8, feet)]), grass[1], opacity=0.9)
    s.path("M0 %s H%d" % (K.f(feet - 2), w), "none", OUTLINE, 2, opacity=0.35)
    write("backdrops", "bg_lane" + suffix, s)


def lanes():
    for suffix, (grass, earth, lip) in LANE_MOODS.items():
        lane_strip(suffix, grass, earth, lip)


# ---------------------------------------------------------------- battle heads-up display
def soul_flame(s, cx, cy, r, tri=T_TEAL):
    d = "M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z".format(
        K.f(cx), K.f(cy - r * 1.4), K.f(cx + r * 0.2), K.f(cy - r * 0.6), K.f(cx + r * 1.1), K.f(cy + r * 0.1),
        K.f(cy + r), K.f(cx - r * 1.1), K.f(cx - r * 0.2))
    s.shaded(d, tri, sw=3, light=1.5, shadow=2.5)
    s.path(circle(cx, cy + r * 0.25, r * 0.35), tri[1])


def hud():
    # Bars: one sprite is both the track (tinted dark) and the fill, so each is a full, bright bar.
    bars = {
        "ui_bar_hero_hp": (560, T_VIOLET, "skull"),
        "ui_bar_base_hp": (560, T_CRIMSON, "tower"),
        "ui_bar_boss_hp": (560, ("#a82030", "#d8404a", "#6e1420"), "crown"),
        "ui_bar_escort": (560, T_GOLD, "wheel"),
        "ui_bar_score_undead": (560, T_TEAL, "skull"),
        "ui_bar_score_kingdom": (560, T_BLUE, "tower"),
        "ui_bar_soul": (1144, T_TEAL, "flame"),
        "ui_bar_mana": (410, G.MANA, "drop"),
    }
    for name, (w, tri, mark) in bars.items():
        h = 44
        s = Svg(w, h)
        s.shaded(rrect(2, 2, w - 4, h - 4, 14), tri, light=3, shadow=5, sw=3)
        s.path(rrect(10, 6, w - 20, 9, 4.5), "#ffffff", opacity=0.28)
        # Notches every tenth: readable at a glance.
        for i in range(1, 10):
            x = w * i / 10
            s.path("M%s 30 V38" % K.f(x), "none", tri[2], 2, opacity=0.8)
        mark_x = 24
        if mark == "skull":
            s.shaded(ellipse(mark_x, 20, 13, 12), T_BONE, sw=2.5, light=1.5, shadow=2)
            s.path(circle(mark_x - 5, 21, 3), OUTLINE)
            s.path(circle(mark_x + 5, 21, 3), OUTLINE)
        elif mark == "tower":
            s.shaded(poly([(mark_x - 11, 36), (mark_x - 11, 14), (mark_x - 7, 14), (mark_x - 7, 9), (mark_x - 2, 9),
                           (mark_x - 2, 14), (mark_x + 2, 14), (mark_x + 2, 9), (mark_x + 7, 9), (mark_x + 7, 14),
                           (mark_x + 11, 14), (mark_x + 11, 36)]), T_STEEL, sw=2.5, light=1.5, shadow=2)
        elif mark == "crown":
            s.shaded(poly([(mark_x - 13, 32), (mark_x - 13, 12), (mark_x - 6, 20), (mark_x, 8), (mark_x + 6, 20),
                           (mark_x + 13, 12), (mark_x + 13, 32)]), T_GOLD, sw=2.5, light=1.5, shadow=2)
        elif mark == "wheel":
            s.shaded(circle(mark_x, 22, 13), T_WOOD, sw=2.5, light=1.5, shadow=2)
            s.path(circle(mark_x, 22, 4), OUTLINE)
        elif mark == "flame":
            soul_flame(s, mark_x, 24, 10)
        elif mark == "drop":
            # A pale drop: the bar is already mana blue.
            G.mana_drop(G.Box(s, mark_x - 17, 5, 34), tri=("#b4beff", "#e4e8ff", "#6a78e0"))
        write(FOLDER, name, s)

    # Summon buttons, spell buttons, move arrows and the all-out button.
    for name, w, tri, down in (("ui_btn_summon", 120, T_CLOTH, False), ("ui_btn_summon_pressed", 120, T_CLOTH, True),
                               ("ui_btn_spell", 130, ("#3a3c7a", "#50529a", "#282a58"), False),
                               ("ui_btn_spell_pressed", 130, ("#3a3c7a", "#50529a", "#282a58"), True)):
        h = 160
        s = Svg(w, h)
        m = s.ow / 2 + 1
        t = tri if not down else (tri[2], tri[0], FRAME)
        s.path(rrect(m, m + 4, w - 2 * m, h - 2 * m - 4, 16), FRAME)
        s.shaded(rrect(m, m + (4 if down else 0), w - 2 * m, h - 2 * m - 4, 16), t)
        s.path(rrect(m + 7, m + 7 + (4 if down else 0), w - 2 * m - 14, h - 2 * m - 18, 11), "none",
               GOLD_SHADOW if "summon" in name else VIOLET_LIGHT, 2.5)
        if "summon" in name:
            # Portrait window at the top and the cost band with a soul flame.
            s.path(rrect(8, 8 + (4 if down else 0), w - 16, 104, 10), "#15111c", opacity=0.8)
            soul_flame(s, 22, 138 + (4 if down else 0), 9)
        else:
            s.path(rrect(8, 8 + (4 if down else 0), w - 16, 90, 10), "#15111c", opacity=0.5)
            # Mana is a drop here as on every other mana mark, never the premium gem's diamond.
            G.mana_drop(G.Box(s, 6, 119.4 + (4 if down else 0), 32))
        write(FOLDER, name, s)

    for side in ("left", "right"):
        w, h = 140, 160
        s = Svg(w, h)
        m = s.ow / 2 + 1
        s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 20), T_PANEL)
        p = [(96, 34), (96, 126), (40, 80)]
        if side == "right":
            p = [(w - x, y) for x, y in p]
        s.shaded(poly(p), T_BONE)
        write(FOLDER, "ui_btn_move_" + side, s)

    w, h = 410, 160
    s = Svg(w, h)
    m = s.ow / 2 + 1
    s.path(rrect(m, m + 4, w - 2 * m, h - 2 * m - 4, 20), FRAME)
    s.shaded(rrect(m, m, w - 2 * m, h - 2 * m - 4, 20), T_CRIMSON)
    s.path(rrect(m + 8, m + 8, w - 2 * m - 16, h - 2 * m - 20, 14), "none", GOLD, 3)
    for sx in (1, -1):
        x = w / 2 + sx * 165
        p = K.rotate_pts([(x - 5, 30), (x + 5, 30), (x + 5, 120), (x - 5, 120)], x, 75, sx * 25)
        s.shaded(poly(p), T_STEEL, sw=3)
    write(FOLDER, "ui_button_allout", s)

    for name, tri, edge in (("ui_card_unit", T_CLOTH, TEAL), ("ui_card_staff", ("#30346a", "#44488a", "#20224a"),
                                                             VIOLET_LIGHT)):
        w, h = 220, 160
        s = Svg(w, h)
        m = s.ow / 2 + 1
        s.shaded(rrect(m, m, w - 2 * m, h - 2 * m, 16), tri)
        s.path(rrect(m + 7, m + 7, w - 2 * m - 14, h - 2 * m - 14, 10), "none", edge, 3)
        s.path(rrect(m + 14, h * 0.66, w - 2 * m - 28, h * 0.24, 8), "#000000", opacity=0.3)
        for x, y in ((m + 16, m + 16), (w - m - 16, m + 16)):
            s.path(K.regular(x, y, 6, 4), edge)
        write(FOLDER, name, s)

    # The plate under the display's free-standing texts (stage, timer, mode hint): they sit over the sky.
    w, h, bd = 96, 48, 22
    s = Svg(w, h, border=(bd, bd, bd, bd))
    s.path(rrect(1, 1, w - 2, h - 2, 20), FRAME, opacity=0.72)
    s.path(rrect(4, 4, w - 8, h - 8, 17), "none", GOLD_SHADOW, 2, opacity=0.8)
    write(FOLDER, "ui_hud_plate", s)

    s = Svg(136, 176)
    g = s.radial([(0.6, GOLD_LIGHT, 0), (0.85, GOLD_LIGHT, 0.5), (1, GOLD, 0)], r=0.7)
    s.path(rrect(0, 0, 136, 176, 22), g)
    s.path(rrect(5, 5, 126, 166, 18), "none", GOLD_LIGHT, 5)
    s.path(rrect(5, 5, 126, 166, 18), "none", OUTLINE, 1.5, opacity=0.6)
    write(FOLDER, "ui_summon_selected", s)


def main():
    buttons()
    panels()
    tabs()
    stage_select()
    attendance()
    results()
    lanes()
    hud()
    import icons
    import portraits
    import backdrops
    import effects
    import illustrations
    for module in (icons, portraits, backdrops, effects, illustrations):
        module.main()
    print("wrote %d sprites" % len(K.WRITTEN))


if __name__ == "__main__":
    sys.path.insert(0, __file__.rsplit("/", 1)[0] if "/" in __file__ else ".")
    main()
