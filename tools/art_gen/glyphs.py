"""Symbols drawn into a square box, shared by the icon families.

Each glyph is laid out on a 100 x 100 grid and mapped into the box it is
given, so the same book or shield serves a 38-pixel skill row and a
256-pixel codex picture. Strokes stay in the sprite's own pixels.
"""

import math

import svgkit as K
from palette import *  # noqa: F403
from svgkit import circle, ellipse, poly, rrect, star


class Box:
    def __init__(self, s, x, y, size):
        self.s, self.x, self.y, self.k = s, x, y, size / 100.0

    def p(self, u, v):
        return (self.x + u * self.k, self.y + v * self.k)

    def pts(self, seq):
        return [self.p(u, v) for u, v in seq]

    def poly(self, seq):
        return poly(self.pts(seq))

    def circle(self, u, v, r):
        x, y = self.p(u, v)
        return circle(x, y, r * self.k)

    def ellipse(self, u, v, rx, ry):
        x, y = self.p(u, v)
        return ellipse(x, y, rx * self.k, ry * self.k)

    def rrect(self, u, v, w, h, r):
        x, y = self.p(u, v)
        return rrect(x, y, w * self.k, h * self.k, r * self.k)

    def star(self, u, v, r1, r2, n=5, rot=-90):
        x, y = self.p(u, v)
        return star(x, y, r1 * self.k, r2 * self.k, n, rot)

    def regular(self, u, v, r, n, rot=-90):
        x, y = self.p(u, v)
        return K.regular(x, y, r * self.k, n, rot)

    def d(self, template, *uv):
        """Path data with {0}.. filled by mapped coordinates (pairs) and lengths."""
        out = []
        for item in uv:
            if isinstance(item, tuple):
                x, y = self.p(*item)
                out.append(K.f(x) + " " + K.f(y))
            else:
                out.append(K.f(item * self.k))
        return template.format(*out)

    def shaded(self, d, tri, **kw):
        self.s.shaded(d, tri, **kw)

    def fill(self, d, color, opacity=None):
        self.s.path(d, color, opacity=opacity)

    def stroke(self, seq, color, width, opacity=None):
        self.s.line(self.pts(seq), color, width * self.k, opacity)


def flame(b, cx, cy, r, tri):
    d = b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx, cy - r * 1.5), (cx + r * 0.3, cy - r * 0.6),
            (cx + r * 1.15, cy - r * 0.1), (cx, cy + r), (cx - r * 1.15, cy - r * 0.1), (cx - r * 0.3, cy - r * 0.6))
    b.shaded(d, tri)
    d2 = b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (cx, cy - r * 0.5), (cx + r * 0.1, cy), (cx + r * 0.55, cy + r * 0.2),
             (cx, cy + r * 0.75), (cx - r * 0.55, cy + r * 0.2), (cx - r * 0.1, cy))
    b.fill(d2, tri[1])


def skull(b, cx=50, cy=46, r=30, eyes=TEAL_GLOW, tri=T_BONE):
    b.shaded(b.poly([(cx - r * 0.5, cy + r * 0.6), (cx + r * 0.5, cy + r * 0.6), (cx + r * 0.42, cy + r * 1.05),
                     (cx - r * 0.42, cy + r * 1.05)]), tri)
    b.shaded(b.ellipse(cx, cy, r, r * 0.9), tri)
    b.fill(b.ellipse(cx - r * 0.38, cy + r * 0.12, r * 0.24, r * 0.28), OUTLINE)
    b.fill(b.ellipse(cx + r * 0.38, cy + r * 0.12, r * 0.24, r * 0.28), OUTLINE)
    if eyes:
        b.fill(b.circle(cx - r * 0.38, cy + r * 0.16, r * 0.1), eyes)
        b.fill(b.circle(cx + r * 0.38, cy + r * 0.16, r * 0.1), eyes)
    b.fill(b.poly([(cx, cy + r * 0.4), (cx - r * 0.1, cy + r * 0.6), (cx + r * 0.1, cy + r * 0.6)]), OUTLINE)
    for i in (-1, 0, 1):
        b.stroke([(cx + i * r * 0.2, cy + r * 0.72), (cx + i * r * 0.2, cy + r * 1.0)], OUTLINE, 2.5)


def gem(b, cx=50, cy=50, r=34, tri=T_VIOLET):
    top = [(cx - r, cy - r * 0.25), (cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8),
           (cx + r, cy - r * 0.25), (cx, cy + r)]
    b.shaded(b.poly(top), tri)
    b.fill(b.poly([(cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8), (cx + r * 0.3, cy - r * 0.25),
                   (cx - r * 0.3, cy - r * 0.25)]), tri[1])
    b.fill(b.poly([(cx + r * 0.3, cy - r * 0.25), (cx + r, cy - r * 0.25), (cx, cy + r)]), tri[2], 0.8)
    b.fill(b.poly([(cx - r * 0.62, cy - r * 0.55), (cx - r * 0.4, cy - r * 0.72), (cx - r * 0.3, cy - r * 0.3),
                   (cx - r * 0.52, cy - r * 0.3)]), "#ffffff", 0.7)
    b.s.outline(b.poly(top))


MANA = ("#5a6ee8", "#8e9cff", "#3a46a8")


def mana_drop(b, cx=50, cy=52, r=30, tri=MANA):
    """Mana: a blue drop, never the premium gem's facets."""
    b.shaded(b.d("M{0} C{1} {2} {3} A{4} {4} 0 0 1 {5} C{6} {7} {0} Z", (cx, cy - r * 1.45),
                 (cx + r * 0.3, cy - r * 0.95), (cx + r, cy - r * 0.35), (cx + r, cy + r * 0.05), r,
                 (cx - r, cy + r * 0.05), (cx - r, cy - r * 0.35), (cx - r * 0.3, cy - r * 0.95)), tri)
    b.fill(b.ellipse(cx - r * 0.42, cy - r * 0.2, r * 0.14, r * 0.34), "#ffffff", 0.8)
    b.fill(b.circle(cx + r * 0.35, cy + r * 0.5, r * 0.12), "#dfe4ff", 0.7)


def well(b, tri=T_STONE, water=MANA):
    """Deep Well: a stone well brimming with mana under its little roof."""
    b.shaded(b.rrect(26, 18, 48, 8, 3), T_WOOD)
    b.shaded(b.rrect(30, 24, 6, 36, 2), T_WOOD)
    b.shaded(b.rrect(64, 24, 6, 36, 2), T_WOOD)
    b.shaded(b.ellipse(50, 62, 34, 10), water)
    b.shaded(b.d("M{0} L{1} C{2} {3} {4} L{5} C{6} {7} {0} Z", (16, 62), (20, 90), (30, 96), (70, 96), (80, 90),
                 (84, 62), (70, 70), (30, 70)), tri)
    for u in (30, 50, 70):
        b.stroke([(u, 72), (u, 92)], STONE_SHADOW, 2.5)
    b.fill(b.ellipse(44, 60, 14, 3.5), "#dfe4ff", 0.8)


def potion(b, tri=MANA, glass=T_STEEL, level=0.5):
    """A stoppered round flask, filled to `level`."""
    b.shaded(b.rrect(42, 14, 16, 10, 3), T_WOOD)
    b.shaded(b.rrect(44, 22, 12, 16, 3), glass)
    b.shaded(b.circle(50, 62, 30), glass)
    top = 62 + 30 - 60 * level
    b.s.add('<g clip-path="%s">' % b.s.clip(b.circle(50, 62, 26)))
    b.fill(b.rrect(20, top, 60, 96 - top, 0), tri[0])
    b.fill(b.rrect(20, top, 60, 5, 0), tri[1])
    b.s.add('</g>')
    b.s.outline(b.circle(50, 62, 30))
    b.fill(b.ellipse(38, 50, 5, 9), "#ffffff", 0.7)


def coin(b, cx=50, cy=50, r=32, tri=T_GOLD):
    b.shaded(b.circle(cx, cy, r), tri)
    b.fill(b.circle(cx, cy, r * 0.7), "none")
    b.s.path(b.circle(cx, cy, r * 0.68), "none", tri[2], max(2, r * b.k * 0.08))
    # A skull stamped on the face.
    b.fill(b.ellipse(cx, cy - r * 0.08, r * 0.34, r * 0.3), tri[2])
    b.fill(b.rrect(cx - r * 0.18, cy + r * 0.12, r * 0.36, r * 0.22, r * 0.05), tri[2])
    b.fill(b.circle(cx - r * 0.13, cy - r * 0.06, r * 0.08), tri[1])
    b.fill(b.circle(cx + r * 0.13, cy - r * 0.06, r * 0.08), tri[1])


def coin_stack(b, cx, base, n, r=24):
    for i in range(n):
        y = base - i * r * 0.42
        b.shaded(b.ellipse(cx, y, r, r * 0.42), T_GOLD)
        b.fill(b.ellipse(cx, y - r * 0.05, r * 0.66, r * 0.24), GOLD_SHADOW, 0.5)


def shield(b, cx=50, cy=50, r=36, tri=T_STEEL, emblem=None):
    d = b.d("M{0} L{1} C{2} {3} {4} C{5} {6} {7} Z", (cx - r, cy - r * 0.8), (cx + r, cy - r * 0.8),
            (cx + r, cy + r * 0.2), (cx + r * 0.5, cy + r * 0.8), (cx, cy + r * 1.1), (cx - r * 0.5, cy + r * 0.8),
            (cx - r, cy + r * 0.2), (cx - r, cy - r * 0.8))
    b.shaded(d, tri)
    if emblem:
        b.fill(b.d("M{0} L{1} L{2} Z", (cx, cy - r * 0.5), (cx + r * 0.45, cy + r * 0.1), (cx, cy + r * 0.7)),
               emblem, 0.9)
        b.fill(b.d("M{0} L{1} L{2} Z", (cx, cy - r * 0.5), (cx - r * 0.45, cy + r * 0.1), (cx, cy + r * 0.7)),
               emblem, 0.6)


def heart(b, cx=50, cy=52, r=32, tri=T_CRIMSON):
    d = b.d("M{0} C{1} {2} {3} C{4} {5} {6} C{7} {8} {9} C{10} {11} {0} Z",
            (cx, cy + r), (cx - r * 0.6, cy + r * 0.5), (cx - r * 1.1, cy), (cx - r, cy - r * 0.45),
            (cx - r * 0.9, cy - r), (cx - r * 0.1, cy - r * 1.0), (cx, cy - r * 0.5),
            (cx + r * 0.1, cy - r * 1.0), (cx + r * 0.9, cy - r), (cx + r, cy - r * 0.45),
            (cx + r * 1.1, cy), (cx + r * 0.6, cy + r * 0.5))
    b.shaded(d, tri)


def plus(b, cx, cy, r, tri=T_GREEN):
    t = r * 0.36
    b.shaded(b.poly([(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t),
                     (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t),
                     (cx - r, cy - t), (cx - t, cy - t)]), tri)


def minus(b, cx, cy, r, tri=T_CRIMSON):
    t = r * 0.36
    b.shaded(b.rrect(cx - r, cy - t, 2 * r, 2 * t, t * 0.4), tri)


def arrow_up(b, cx, cy, r, tri=T_GREEN):
    b.shaded(b.poly([(cx, cy - r), (cx + r * 0.85, cy), (cx + r * 0.35, cy), (cx + r * 0.35, cy + r),
                     (cx - r * 0.35, cy + r), (cx - r * 0.35, cy), (cx - r * 0.85, cy)]), tri)


def bone(b, x1, y1, x2, y2, w=9, tri=T_BONE):
    ang = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(ang) * w / 2, math.cos(ang) * w / 2
    b.shaded(b.poly([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]), tri)
    for x, y in ((x1, y1), (x2, y2)):
        ox, oy = math.cos(ang) * w * 0.2, math.sin(ang) * w * 0.2
        b.shaded(b.circle(x + nx * 0.9 - ox, y + ny * 0.9 - oy, w * 0.62), tri)
        b.shaded(b.circle(x - nx * 0.9 - ox, y - ny * 0.9 - oy, w * 0.62), tri)


def sword(b, x1, y1, x2, y2, w=10, tri=T_STEEL, hilt=T_GOLD):
    ang = math.atan2(y2 - y1, x2 - x1)
    c, s_ = math.cos(ang), math.sin(ang)
    nx, ny = -s_ * w / 2, c * w / 2
    L = math.hypot(x2 - x1, y2 - y1)
    gx, gy = x1 + c * L * 0.22, y1 + s_ * L * 0.22
    blade = [(gx + nx, gy + ny), (x2 - c * w + nx * 0.8, y2 - s_ * w + ny * 0.8), (x2, y2),
             (x2 - c * w - nx * 0.8, y2 - s_ * w - ny * 0.8), (gx - nx, gy - ny)]
    b.shaded(b.poly(blade), tri)
    b.shaded(b.poly([(x1 + nx * 0.5, y1 + ny * 0.5), (gx + nx * 0.5, gy + ny * 0.5), (gx - nx * 0.5, gy - ny * 0.5),
                     (x1 - nx * 0.5, y1 - ny * 0.5)]), T_WOOD)
    b.shaded(b.poly([(gx + nx * 2.4, gy + ny * 2.4), (gx + nx * 2.4 + c * 5, gy + ny * 2.4 + s_ * 5),
                     (gx - nx * 2.4 + c * 5, gy - ny * 2.4 + s_ * 5), (gx - nx * 2.4, gy - ny * 2.4)]), hilt)
    b.shaded(b.circle(x1, y1, w * 0.55), hilt)


def book(b, tri=T_VIOLET, page=BONE):
    b.shaded(b.poly([(12, 30), (50, 38), (88, 30), (88, 80), (50, 88), (12, 80)]), tri)
    b.shaded(b.poly([(18, 28), (49, 34), (49, 80), (18, 74)]), (page, BONE_LIGHT, BONE_SHADOW))
    b.shaded(b.poly([(82, 28), (51, 34), (51, 80), (82, 74)]), (page, BONE_LIGHT, BONE_SHADOW))
    for i in range(4):
        y = 42 + i * 8
        b.stroke([(24, y - 2 + i * 0.5), (44, y + 2)], BONE_SHADOW, 2.5)
        b.stroke([(56, y + 2), (76, y - 2 + i * 0.5)], BONE_SHADOW, 2.5)


def eye(b, tri=T_TEAL):
    d = b.d("M{0} C{1} {2} {3} C{4} {5} {0} Z", (10, 50), (30, 22), (70, 22), (90, 50), (70, 78), (30, 78))
    b.shaded(d, T_BONE)
    b.shaded(b.circle(50, 50, 17), tri)
    b.fill(b.circle(50, 50, 8), OUTLINE)
    b.fill(b.circle(44, 44, 4), "#ffffff", 0.9)


def hourglass(b, tri=T_TEAL):
    b.shaded(b.rrect(22, 10, 56, 10, 3), T_WOOD)
    b.shaded(b.rrect(22, 80, 56, 10, 3), T_WOOD)
    b.shaded(b.poly([(28, 20), (72, 20), (54, 50), (72, 80), (28, 80), (46, 50)]), (BONE_LIGHT, "#ffffff", BONE_SHADOW))
    b.fill(b.poly([(36, 28), (64, 28), (50, 46)]), tri[0])
    b.fill(b.poly([(50, 58), (66, 78), (34, 78)]), tri[0])


def urn(b, tri=T_RUST, soul=T_TEAL):
    flame(b, 50, 24, 14, soul)
    b.shaded(b.d("M{0} C{1} {2} {3} L{4} C{5} {6} {7} Z", (34, 34), (14, 50), (24, 82), (36, 90), (64, 90),
                 (76, 82), (86, 50), (66, 34)), tri)
    b.shaded(b.rrect(30, 28, 40, 10, 3), tri)
    b.fill(b.rrect(30, 56, 40, 6, 2), GOLD)


def horseshoe(b, tri=T_STEEL):
    d = b.d("M{0} A{4} {4} 0 1 1 {1} L{2} A{5} {5} 0 1 0 {3} Z", (22, 82), (78, 82), (62, 82), (38, 82), 30, 14)
    b.shaded(d, tri)
    for u, v in ((27, 68), (73, 68), (24, 46), (76, 46), (38, 26), (62, 26)):
        b.fill(b.circle(u, v, 3), OUTLINE)


def helm(b, tri=T_RUST, plume=None, gem_tri=None):
    if plume:
        b.shaded(b.d("M{0} C{1} {2} {3} L{4} Z", (50, 22), (60, 2), (88, 6), (92, 22), (56, 30)), plume)
    d = b.d("M{0} C{1} {2} {3} L{4} L{5} L{6} L{7} C{8} {9} {0} Z", (50, 14), (78, 14), (86, 40), (86, 60),
            (84, 86), (16, 86), (14, 60), (14, 40), (14, 40), (22, 14))
    b.shaded(d, tri)
    b.fill(b.rrect(26, 48, 48, 10, 3), OUTLINE)
    b.fill(b.rrect(46, 58, 8, 22, 2), OUTLINE)
    if gem_tri:
        gem(b, 50, 32, 11, gem_tri)


def banner(b, tri=T_CRIMSON):
    b.shaded(b.rrect(20, 8, 8, 86, 3), T_WOOD)
    b.shaded(b.poly([(28, 14), (84, 14), (72, 34), (84, 54), (28, 54)]), tri)
    skull(b, 50, 30, 10, eyes=None)


def boot(b, tri=T_CLOTH, wing=None):
    if wing:
        for i in range(3):
            b.shaded(b.poly([(58, 30 + i * 10), (92 - i * 6, 18 + i * 12), (86 - i * 6, 34 + i * 10)]), wing)
    b.shaded(b.d("M{0} L{1} L{2} C{3} {4} {5} L{6} L{7} Z", (30, 12), (60, 12), (60, 62), (78, 64), (90, 72),
                 (88, 86), (18, 86), (26, 60)), tri)
    b.fill(b.rrect(26, 12, 36, 10, 2), tri[1])


def gear(b, tri=T_STEEL):
    n = 8
    outer = []
    for i in range(n * 4):
        a = math.radians(i * 360 / (n * 4) - 90)
        r = 42 if (i % 4) in (1, 2) else 32
        outer.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    b.shaded(b.poly(outer), tri)
    b.shaded(b.circle(50, 50, 14), T_PANEL)


def tombstone(b, tri=T_STONE, mark=True):
    b.shaded(b.d("M{0} L{1} A{4} {4} 0 0 1 {2} L{3} Z", (20, 90), (20, 42), (80, 42), (80, 90), 30), tri)
    b.shaded(b.rrect(10, 84, 80, 10, 3), T_EARTH)
    if mark:
        b.fill(b.rrect(46, 30, 8, 36, 2), tri[2])
        b.fill(b.rrect(36, 40, 28, 8, 2), tri[2])


def chest(b, open_=False, tri=T_WOOD):
    if open_:
        g = b.s.radial([(0, GOLD_LIGHT, 0.95), (1, GOLD, 0)])
        b.fill(b.ellipse(50, 40, 46, 36), g)
        b.shaded(b.poly([(14, 46), (86, 46), (80, 14), (20, 14)]), tri)
        b.fill(b.poly([(22, 44), (78, 44), (74, 22), (26, 22)]), OUTLINE, 0.8)
        coin_stack(b, 40, 50, 2, 12)
        gem(b, 60, 44, 11, T_TEAL)
    b.shaded(b.rrect(12, 48, 76, 40, 5), tri)
    if not open_:
        b.shaded(b.d("M{0} L{1} C{2} {3} {4} C{5} {6} {0} Z", (12, 50), (88, 50), (88, 24), (70, 18), (50, 18),
                     (30, 18), (12, 24)), tri)
        b.shaded(b.rrect(10, 44, 80, 9, 2), T_GOLD)
    b.shaded(b.rrect(22, 48, 8, 40, 1), T_GOLD)
    b.shaded(b.rrect(70, 48, 8, 40, 1), T_GOLD)
    b.shaded(b.rrect(43, 50, 14, 16, 3), T_GOLD)
    b.fill(b.circle(50, 57, 2.5), OUTLINE)


def scroll(b, tri=T_BONE):
    b.shaded(b.rrect(22, 16, 56, 70, 4), tri)
    b.shaded(b.rrect(14, 10, 72, 12, 6), T_WOOD)
    b.shaded(b.rrect(14, 80, 72, 12, 6), T_WOOD)
    for i in range(4):
        b.stroke([(32, 32 + i * 11), (68, 32 + i * 11)], BONE_SHADOW, 3)


def check(b, cx, cy, r, tri=T_GREEN):
    b.shaded(b.poly([(cx - r, cy), (cx - r * 0.55, cy - r * 0.45), (cx - r * 0.2, cy - r * 0.05),
                     (cx + r * 0.6, cy - r * 0.9), (cx + r, cy - r * 0.45), (cx - r * 0.2, cy + r * 0.75)]), tri)


def calendar(b):
    b.shaded(b.rrect(12, 18, 76, 70, 8), T_BONE)
    b.shaded(b.rrect(12, 18, 76, 20, 6), T_CRIMSON)
    for u in (30, 70):
        b.shaded(b.rrect(u - 4, 10, 8, 18, 3), T_RUST)
    for r_ in range(3):
        for c in range(4):
            b.fill(b.rrect(20 + c * 16, 44 + r_ * 13, 10, 8, 2), BONE_SHADOW)
    b.fill(b.rrect(52, 57, 10, 8, 2), TEAL_DEEP)


def note(b, tri=T_TEAL):
    b.shaded(b.poly([(36, 22), (82, 12), (82, 68), (74, 68), (74, 26), (44, 32), (44, 78), (36, 78)]), tri)
    b.shaded(b.ellipse(30, 78, 14, 10), tri)
    b.shaded(b.ellipse(68, 68, 14, 10), tri)


def speaker(b, tri=T_BONE):
    b.shaded(b.poly([(12, 38), (30, 38), (54, 18), (54, 82), (30, 62), (12, 62)]), tri)
    for r_ in (14, 26):
        b.s.path(b.d("M{0} A{2} {2} 0 0 1 {1}", (62, 50 - r_ * 0.8), (62, 50 + r_ * 0.8), r_), "none", OUTLINE,
                 9 * b.k)
        b.s.path(b.d("M{0} A{2} {2} 0 0 1 {1}", (62, 50 - r_ * 0.8), (62, 50 + r_ * 0.8), r_), "none", TEAL,
                 4.5 * b.k)


def staff_shaft(b, tri=T_WOOD, top=(66, 30), bottom=(22, 92)):
    (x1, y1), (x2, y2) = top, bottom
    ang = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(ang) * 4.5, math.cos(ang) * 4.5
    b.shaded(b.poly([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]), tri)
    for t in (0.35, 0.6):
        x, y = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
        b.fill(b.poly([(x + nx * 1.3, y + ny * 1.3), (x + nx * 1.3 + 2, y + ny * 1.3 + 3),
                       (x - nx * 1.3 + 2, y - ny * 1.3 + 3), (x - nx * 1.3, y - ny * 1.3)]), GOLD)


def bolt(b, tri=T_VIOLET):
    b.shaded(b.poly([(58, 6), (26, 54), (46, 54), (36, 94), (76, 40), (54, 40), (70, 6)]), tri)


def question(b, color=BONE_SHADOW):
    """A hooked mark for unknown things, drawn as shapes."""
    b.s.path(b.d("M{0} C{1} {2} {3} C{4} {5} {6}", (32, 36), (32, 12), (70, 12), (70, 36), (70, 52), (50, 50),
                 (50, 66)), "none", OUTLINE, 22 * b.k)
    b.s.path(b.d("M{0} C{1} {2} {3} C{4} {5} {6}", (32, 36), (32, 12), (70, 12), (70, 36), (70, 52), (50, 50),
                 (50, 66)), "none", color, 12 * b.k)
    b.shaded(b.circle(50, 84, 8), (color, BONE_LIGHT, BONE_SHADOW))
