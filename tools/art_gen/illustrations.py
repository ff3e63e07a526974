"""Illustrations (illust_*): the shop keeper, the lottery grave closed and
open, the no-advertisements offer and the attendance header picture."""

import math
import random

import glyphs as G
import svgkit as K
from glyphs import Box
from palette import *  # noqa: F403
from svgkit import Svg, circle, ellipse, poly, rrect, star, write

FOLDER = "illustrations"


def shop_keeper():
    # A hooded lich merchant behind his counter, lantern in hand.
    w, h = 520, 690
    s = Svg(w, h, pivot=(0.5, 0))
    g = s.radial([(0, TEAL, 0.35), (1, TEAL, 0)])
    s.path(ellipse(260, 300, 260, 280), g)
    s.shaded("M120 560 C100 360 150 200 260 160 C370 200 420 360 400 560 Z", T_CLOTH)
    s.shaded("M170 250 C170 120 350 120 350 250 L330 330 L190 330 Z", ("#2a2438", "#3b3450", "#17131f"))
    b = Box(s, 195, 170, 130)
    G.skull(b, 50, 50, 30, eyes=TEAL_GLOW)
    s.shaded("M160 250 C150 120 370 120 360 250 L340 200 C320 150 200 150 180 200 Z", T_CLOTH)
    # Arms and a lantern.
    s.shaded("M380 330 C430 360 440 420 420 450 L390 440 C400 410 390 380 360 360 Z", T_CLOTH)
    s.shaded(rrect(400, 440, 60, 70, 10), T_RUST)
    s.path(rrect(410, 450, 40, 50, 6), TEAL_GLOW)
    g2 = s.radial([(0, TEAL_GLOW, 0.8), (1, TEAL_GLOW, 0)])
    s.path(circle(430, 475, 70), g2)
    s.line([(430, 440), (430, 410)], OUTLINE, 5)
    s.shaded(ellipse(130, 470, 26, 20), T_BONE)
    G.coin(Box(s, 96, 420, 70), 50, 50, 30)
    # The counter in front of him.
    s.shaded(rrect(20, 520, 480, 160, 14), T_WOOD)
    s.path(rrect(36, 536, 448, 20, 6), "#a8744a", opacity=0.8)
    for x in (80, 260, 440):
        s.shaded(rrect(x - 30, 580, 60, 70, 6), ("#6e4a2a", "#8a5a34", "#4a3018"))
        s.path(circle(x, 615, 6), GOLD)
    G.gem(Box(s, 60, 470, 70), 50, 50, 34, T_VIOLET)
    G.coin_stack(Box(s, 330, 440, 90), 50, 86, 4, 26)
    write(FOLDER, "illust_shop_keeper", s)


def grave(open_):
    w, h = 740, 560
    s = Svg(w, h)
    glow = s.radial([(0, TEAL_GLOW if open_ else VIOLET, 0.7 if open_ else 0.35), (1, TEAL, 0)])
    s.path(ellipse(370, 300, 360, 260), glow)
    s.shaded(ellipse(370, 500, 330, 50), T_EARTH)
    # The headstone.
    s.shaded("M230 470 V200 A140 140 0 0 1 510 200 V470 Z", T_STONE)
    s.path("M260 460 V210 A110 110 0 0 1 480 210 V460", "none", STONE_SHADOW, 5)
    b = Box(s, 310, 150, 120)
    G.skull(b, 50, 50, 30, eyes=TEAL_GLOW if open_ else None)
    s.shaded(rrect(290, 330, 160, 20, 6), T_STONE)
    s.shaded(rrect(360, 290, 20, 120, 6), T_STONE)
    if open_:
        # The grave opened: a beam of soul light and the slab pushed aside.
        s.path(poly([(260, 480), (480, 480), (620, 0), (120, 0)]), s.linear([(0, TEAL_GLOW, 0), (1, TEAL_GLOW, 0.75)]))
        s.shaded(poly([(90, 470), (280, 440), (300, 480), (110, 520)]), T_STONE)
        rnd = random.Random(4)
        for _ in range(16):
            x, y = rnd.uniform(200, 540), rnd.uniform(40, 420)
            s.path(star(x, y, rnd.uniform(6, 14), 3, 4), "#ffffff", opacity=0.9)
    else:
        s.shaded(poly([(200, 470), (540, 470), (560, 520), (180, 520)]), T_STONE)
        for x in (300, 440):
            s.shaded(rrect(x - 8, 390, 16, 90, 4), T_RUST)
        s.path("M230 420 C320 440 420 400 510 430", "none", OUTLINE, 12)
        s.path("M230 420 C320 440 420 400 510 430", "none", RUST, 6)
    for x in (80, 640):
        s.shaded(rrect(x - 30, 420, 60, 70, 8), T_STONE)
    write(FOLDER, "illust_gacha_grave_" + ("open" if open_ else "closed"), s)


def no_ads():
    w, h = 400, 300
    s = Svg(w, h)
    g = s.radial([(0, GOLD_LIGHT, 0.5), (1, GOLD, 0)])
    s.path(ellipse(200, 150, 200, 150), g)
    s.shaded(rrect(80, 60, 240, 170, 20), ("#3b3450", "#4e4668", "#2a2438"))
    s.path(rrect(100, 80, 200, 130, 10), "#15111c")
    s.path(poly([(180, 110), (230, 145), (180, 180)]), TEXT_LIGHT)
    s.shaded(rrect(170, 230, 60, 20, 4), T_RUST)
    # A bone barring the screen.
    b = Box(s, 40, 0, 320)
    G.bone(b, 14, 18, 86, 78, 9)
    s.path(K.circle(200, 150, 130), "none", CRIMSON, 20)
    s.path(K.circle(200, 150, 130), "none", OUTLINE, 4)
    write(FOLDER, "illust_no_ads", s)


def attendance():
    w, h = 560, 250
    s = Svg(w, h)
    g = s.radial([(0, GOLD_LIGHT, 0.45), (1, GOLD, 0)])
    s.path(ellipse(280, 130, 280, 125), g)
    # A calendar of bone with a wax seal; a chest waiting on day seven.
    G.calendar(Box(s, 150, 10, 220))
    G.chest(Box(s, 370, 90, 150))
    G.coin(Box(s, 40, 120, 100), 50, 50, 34)
    G.gem(Box(s, 80, 60, 90), 50, 50, 34)
    b = Box(s, 250, 120, 110)
    pts_ = []
    for i in range(24):
        a = math.radians(i * 15)
        r = 46 if i % 2 == 0 else 41
        pts_.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    b.shaded(b.poly(pts_), T_CRIMSON)
    G.check(b, 50, 52, 24, (BONE_LIGHT, "#ffffff", BONE_SHADOW))
    write(FOLDER, "illust_attendance", s)


def main():
    shop_keeper()
    grave(False)
    grave(True)
    no_ads()
    attendance()
