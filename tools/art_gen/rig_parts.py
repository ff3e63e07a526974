"""Builders for the pieces bodies are made of: heads, torsos, arms with what
they hold, legs, shadows. Each draws into a Part in rig space (see rig_draw);
the humanoid builder in rig_humanoid puts them together from a spec.
"""

import math

from rig_draw import (BONE, CRIMSON, DARK, FIRE, GOLD, LEATHER, OUTLINE, PLAGUE, RUST, SKIN, STEEL, TEAL, VIOLET,
                      WOOD, circle, ellipse, poly, rect, rotate_pts)


def mix(a, b, t):
    a = a.lstrip("#")
    b = b.lstrip("#")
    ca = [int(a[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def deeper(tones, t=0.22):
    """The same tones a step into shade: limbs on the far side of a body."""
    return tuple(mix(c, OUTLINE, t) for c in tones)


def shadow(part, width):
    part.flat(ellipse(0, 0, width / 2, width * 0.11), OUTLINE, opacity=0.32)


# --- heads -----------------------------------------------------------------

def skull(part, cx, cy, r, eyes=TEAL, tones=BONE, jaw=True, helm=None):
    """A skull in three-quarter view facing +x, sockets lit by soul light."""
    if jaw:
        part.fill(poly([(cx - r * 0.1, cy - r * 0.55), (cx + r * 0.95, cy - r * 0.45), (cx + r * 0.9, cy - r * 1.0),
                        (cx + r * 0.15, cy - r * 1.05)], smooth=0.6), tones)
        for i in range(4):
            x = cx + r * (0.25 + 0.17 * i)
            part.line([(x, cy - r * 0.62), (x, cy - r * 0.82)], max(1.5, r * 0.06), OUTLINE)
    part.fill(poly([(cx - r * 0.95, cy + r * 0.1), (cx - r * 0.6, cy + r * 0.85), (cx + r * 0.2, cy + r * 1.02),
                    (cx + r * 0.9, cy + r * 0.55), (cx + r * 1.05, cy - r * 0.15), (cx + r * 0.7, cy - r * 0.6),
                    (cx - r * 0.2, cy - r * 0.7), (cx - r * 0.85, cy - r * 0.45)], smooth=0.9), tones)
    # Socket, nose and the cheek line.
    ex, ey = cx + r * 0.45, cy + r * 0.05
    part.flat(ellipse(ex, ey, r * 0.36, r * 0.33), OUTLINE)
    part.flat(poly([(cx + r * 0.85, cy - r * 0.2), (cx + r * 0.98, cy - r * 0.38), (cx + r * 0.78, cy - r * 0.4)]),
              OUTLINE)
    part.line([(cx - r * 0.3, cy - r * 0.3), (cx + r * 0.15, cy - r * 0.45)], max(1.5, r * 0.07), tones[2])
    part.eye(ex + r * 0.04, ey, r * 0.17, eyes)
    if helm:
        helm(part, cx, cy, r)


def human_head(part, cx, cy, r, skin=SKIN, hair=None, beard=None, eye_color=OUTLINE, angry=True, ear=True):
    """A round face in three-quarter view facing +x."""
    if hair and hair[1] == "long":
        part.fill(poly([(cx - r * 1.0, cy + r * 0.5), (cx - r * 1.15, cy - r * 0.9), (cx - r * 0.3, cy - r * 1.05),
                        (cx - r * 0.2, cy + r * 0.3)], smooth=0.5), hair[0])
    part.fill(poly([(cx - r * 0.95, cy), (cx - r * 0.7, cy + r * 0.75), (cx + r * 0.1, cy + r * 1.0),
                    (cx + r * 0.85, cy + r * 0.6), (cx + r * 1.02, cy - r * 0.1), (cx + r * 0.75, cy - r * 0.75),
                    (cx + r * 0.05, cy - r * 1.0), (cx - r * 0.7, cy - r * 0.7)], smooth=0.9), skin)
    # Nose bump on the leading edge.
    part.fill(poly([(cx + r * 0.9, cy + r * 0.05), (cx + r * 1.2, cy - r * 0.25), (cx + r * 0.92, cy - r * 0.35)],
                   smooth=0.3), skin, light=1, dark=2)
    if ear:
        part.fill(ellipse(cx - r * 0.25, cy - r * 0.05, r * 0.2, r * 0.26), skin, light=1, dark=2)
    if hair:
        part.fill(poly([(cx - r * 1.0, cy - r * 0.05), (cx - r * 0.85, cy + r * 0.8), (cx + r * 0.05, cy + r * 1.12),
                        (cx + r * 0.85, cy + r * 0.75), (cx + r * 0.95, cy + r * 0.35), (cx + r * 0.35, cy + r * 0.5),
                        (cx - r * 0.1, cy + r * 0.3), (cx - r * 0.45, cy - r * 0.2)], smooth=0.6), hair[0])
    ex, ey = cx + r * 0.52, cy + r * 0.08
    part.flat(ellipse(ex, ey, r * 0.12, r * 0.17), eye_color)
    part.flat(circle(ex - r * 0.03 * part.f, ey + r * 0.06, r * 0.05), "#ffffff")
    if angry:
        part.line([(ex - r * 0.22, ey + r * 0.32), (ex + r * 0.22, ey + r * 0.2)], max(2, r * 0.12), OUTLINE)
    if beard:
        part.fill(poly([(cx - r * 0.3, cy - r * 0.2), (cx + r * 0.95, cy - r * 0.3), (cx + r * 0.7, cy - r * 1.25),
                        (cx + r * 0.1, cy - r * 1.35), (cx - r * 0.25, cy - r * 0.8)], smooth=0.6), beard)
        part.line([(cx + r * 0.5, cy - r * 0.5), (cx + r * 0.85, cy - r * 0.5)], max(2, r * 0.09), OUTLINE)
    else:
        part.line([(cx + r * 0.55, cy - r * 0.5), (cx + r * 0.85, cy - r * 0.48)], max(2, r * 0.09), OUTLINE)


def helm_cap(tones, crest=None, nasal=True, brim=False, lift=0.2):
    """A rounded helmet; a crest (plume) and a nose guard or a wide brim. It
    sits `lift` head radii above the brow so the eyes stay in sight."""
    def draw(part, cx, cy, r):
        cy = cy + lift * r
        if crest:
            part.fill(poly([(cx - r * 0.2, cy + r * 1.0), (cx - r * 0.6, cy + r * 1.55), (cx - r * 1.45, cy + r * 1.2),
                            (cx - r * 1.2, cy + r * 0.65), (cx - r * 0.7, cy + r * 0.8)], smooth=0.7), crest)
        part.fill(poly([(cx - r * 1.05, cy + r * 0.05), (cx - r * 0.85, cy + r * 0.85), (cx, cy + r * 1.15),
                        (cx + r * 0.85, cy + r * 0.85), (cx + r * 1.1, cy + r * 0.1), (cx + r * 0.2, cy + r * 0.25)],
                       smooth=0.7), tones)
        if brim:
            part.fill(poly([(cx - r * 1.35, cy + r * 0.05), (cx + r * 1.4, cy + r * 0.05),
                            (cx + r * 1.25, cy + r * 0.3), (cx - r * 1.2, cy + r * 0.3)]), tones, light=2, dark=3)
        if nasal:
            part.fill(rect(cx + r * 0.72, cy - r * 0.35, r * 0.2, r * 0.65, r * 0.08), tones, light=1, dark=2)
    return draw


def helm_great(tones, trim=GOLD, plume=None, horns=None, slit=None):
    """A closed great helm with a visor slit: knights and champions."""
    def draw(part, cx, cy, r):
        if plume:
            part.fill(poly([(cx - r * 0.1, cy + r * 1.0), (cx - r * 0.3, cy + r * 1.75), (cx - r * 1.3, cy + r * 1.55),
                            (cx - r * 1.7, cy + r * 0.5), (cx - r * 0.9, cy + r * 0.9)], smooth=0.7), plume)
        if horns:
            for dx, t in ((-0.35, deeper(horns, 0.25)), (0.25, horns)):
                part.fill(poly([(cx + r * (dx - 0.35), cy + r * 0.75), (cx + r * (dx - 0.2), cy + r * 1.5),
                                (cx + r * (dx - 0.75), cy + r * 2.1), (cx + r * (dx + 0.15), cy + r * 1.55),
                                (cx + r * (dx + 0.2), cy + r * 0.85)], smooth=0.5), t)
        part.fill(poly([(cx - r * 1.05, cy - r * 0.9), (cx - r * 1.05, cy + r * 0.55), (cx - r * 0.5, cy + r * 1.1),
                        (cx + r * 0.5, cy + r * 1.1), (cx + r * 1.1, cy + r * 0.5), (cx + r * 1.15, cy - r * 0.5),
                        (cx + r * 0.8, cy - r * 1.0)], smooth=0.35), tones)
        part.tube([(cx + r * 0.3, cy + r * 1.0), (cx + r * 0.35, cy - r * 0.95)], r * 0.16, trim)
        part.fill(rect(cx - r * 0.05, cy + r * 0.02, r * 1.15, r * 0.24, r * 0.08), (OUTLINE, OUTLINE, OUTLINE))
        if slit:
            part.glow(cx + r * 0.6, cy + r * 0.14, r * 0.9, slit[1], strength=0.5)
            part.flat(rect(cx + r * 0.1, cy + r * 0.08, r * 0.9, r * 0.12, r * 0.05), slit[1])
    return draw


def hood(tones, deep=True, eyes=None):
    """A pointed hood over the head, face in shadow with optional glowing eyes."""
    def draw(part, cx, cy, r):
        if not deep:
            part.fill(poly([(cx - r * 1.25, cy - r * 1.05), (cx - r * 1.2, cy + r * 0.4), (cx - r * 0.75, cy + r * 1.2),
                            (cx - r * 0.9, cy + r * 1.6), (cx + r * 0.3, cy + r * 1.2), (cx + r * 0.9, cy + r * 0.8),
                            (cx + r * 0.25, cy + r * 0.6), (cx - r * 0.3, cy + r * 0.15), (cx - r * 0.45, cy - r * 1.1)],
                           smooth=0.4), tones)
            return
        part.fill(poly([(cx - r * 1.2, cy - r * 1.0), (cx - r * 1.15, cy + r * 0.4), (cx - r * 0.6, cy + r * 1.3),
                        (cx - r * 0.6, cy + r * 1.55), (cx + r * 0.5, cy + r * 1.05), (cx + r * 1.15, cy + r * 0.3),
                        (cx + r * 1.1, cy - r * 0.8)], smooth=0.5), tones)
        if deep:
            part.flat(poly([(cx + r * 0.05, cy - r * 0.75), (cx + r * 0.05, cy + r * 0.45), (cx + r * 0.55, cy + r * 0.75),
                            (cx + r * 1.0, cy + r * 0.25), (cx + r * 1.02, cy - r * 0.7)], smooth=0.6), OUTLINE)
        if eyes:
            part.eye(cx + r * 0.6, cy + r * 0.08, r * 0.12, eyes)
            part.eye(cx + r * 0.25, cy + r * 0.1, r * 0.1, eyes)
    return draw


def crown(tones=GOLD, jewel=CRIMSON, tall=1.0):
    def draw(part, cx, cy, r):
        y0 = cy + r * 0.55
        pts = [(cx - r * 0.95, y0), (cx + r * 0.95, y0), (cx + r * 1.0, y0 + r * 0.7 * tall),
               (cx + r * 0.6, y0 + r * 0.35 * tall), (cx + r * 0.3, y0 + r * 0.85 * tall),
               (cx, y0 + r * 0.4 * tall), (cx - r * 0.3, y0 + r * 0.85 * tall),
               (cx - r * 0.6, y0 + r * 0.35 * tall), (cx - r * 1.0, y0 + r * 0.7 * tall)]
        part.fill(poly(pts), tones)
        part.fill(circle(cx + r * 0.2, y0 + r * 0.2, r * 0.14), jewel, light=1, dark=1)
    return draw


def wide_hat(tones, band=None):
    def draw(part, cx, cy, r):
        part.fill(poly([(cx - r * 1.45, cy + r * 0.35), (cx + r * 1.55, cy + r * 0.35), (cx + r * 1.3, cy + r * 0.6),
                        (cx - r * 1.2, cy + r * 0.6)]), tones, light=2, dark=3)
        part.fill(poly([(cx - r * 0.75, cy + r * 0.5), (cx - r * 0.6, cy + r * 1.35), (cx + r * 0.6, cy + r * 1.35),
                        (cx + r * 0.8, cy + r * 0.5)], smooth=0.3), tones)
        if band:
            part.fill(rect(cx - r * 0.72, cy + r * 0.52, r * 1.5, r * 0.22), band, light=1, dark=2)
    return draw


def pointed_hat(tones, band=None, star=None):
    def draw(part, cx, cy, r):
        part.fill(poly([(cx - r * 1.3, cy + r * 0.4), (cx + r * 1.4, cy + r * 0.4), (cx + r * 1.1, cy + r * 0.65),
                        (cx - r * 1.05, cy + r * 0.65)]), tones, light=2, dark=3)
        part.fill(poly([(cx - r * 0.8, cy + r * 0.55), (cx - r * 0.7, cy + r * 1.6), (cx - r * 1.5, cy + r * 2.4),
                        (cx - r * 0.1, cy + r * 1.9), (cx + r * 0.85, cy + r * 0.55)], smooth=0.4), tones)
        if band:
            part.fill(rect(cx - r * 0.8, cy + r * 0.6, r * 1.62, r * 0.24), band, light=1, dark=2)
        if star:
            part.glow(cx - r * 1.45, cy + r * 2.35, r * 0.5, star[1])
            part.fill(circle(cx - r * 1.45, cy + r * 2.35, r * 0.16), star, light=1, dark=1)
    return draw


def mitre(tones, trim=GOLD):
    def draw(part, cx, cy, r):
        part.fill(poly([(cx - r * 0.85, cy + r * 0.5), (cx - r * 0.7, cy + r * 1.5), (cx, cy + r * 2.1),
                        (cx + r * 0.7, cy + r * 1.5), (cx + r * 0.85, cy + r * 0.5)], smooth=0.3), tones)
        part.tube([(cx, cy + r * 0.6), (cx, cy + r * 1.85)], r * 0.18, trim)
        part.tube([(cx - r * 0.35, cy + r * 1.25), (cx + r * 0.35, cy + r * 1.25)], r * 0.18, trim)
    return draw


def halo(color=GOLD):
    """A ring of holy light behind the head: draw it before the head."""
    def draw(part, cx, cy, r):
        hx, hy = cx - r * 0.3, cy + r * 0.35
        part.glow(hx, hy, r * 1.9, color[1], strength=0.3)
        ring = [(hx + math.cos(math.radians(d)) * r * 1.4, hy + math.sin(math.radians(d)) * r * 1.4)
                for d in range(0, 361, 15)]
        part.tube(ring, r * 0.16, color, smooth=0.8)
    return draw


def both(*draws):
    def draw(part, cx, cy, r):
        for d in draws:
            d(part, cx, cy, r)
    return draw


# --- held items ------------------------------------------------------------
# Each draws from the hand at (hx, hy); `s` is the body's height unit
# (a tenth of its height). Angles are degrees from +x (forward), counter-
# clockwise.

def along(hx, hy, deg, dist):
    a = math.radians(deg)
    return hx + math.cos(a) * dist, hy + math.sin(a) * dist


def sword(tones=STEEL, hilt=GOLD, length=4.2, width=0.5, deg=62):
    def draw(part, hx, hy, s):
        tip = along(hx, hy, deg, length * s)
        base = along(hx, hy, deg, 0.45 * s)
        n = math.radians(deg + 90)
        w = width * s / 2
        nx, ny = math.cos(n) * w, math.sin(n) * w
        blade = poly([(base[0] + nx, base[1] + ny), (tip[0] + nx * 0.6, tip[1] + ny * 0.6),
                      along(tip[0], tip[1], deg, w * 1.6), (tip[0] - nx * 0.6, tip[1] - ny * 0.6),
                      (base[0] - nx, base[1] - ny)])
        part.fill(blade, tones, light=max(1.5, w * 0.35), dark=max(1.5, w * 0.5))
        g1, g2 = along(base[0], base[1], deg + 90, 0.75 * s), along(base[0], base[1], deg - 90, 0.75 * s)
        part.tube([g1, g2], 0.32 * s, hilt)
        part.tube([along(hx, hy, deg, -0.45 * s), base], 0.26 * s, LEATHER)
        part.fill(circle(*along(hx, hy, deg, -0.6 * s), 0.22 * s), hilt, light=1, dark=1)
    return draw


def axe(head=RUST, haft=WOOD, length=3.6, deg=70, double=False):
    def draw(part, hx, hy, s):
        top = along(hx, hy, deg, length * s)
        part.tube([along(hx, hy, deg, -0.6 * s), top], 0.36 * s, haft)
        c = along(hx, hy, deg, (length - 0.6) * s)
        fwd = deg - 90
        edge = [along(c[0], c[1], deg, 0.9 * s), along(*along(c[0], c[1], fwd, 1.4 * s), deg, 1.1 * s),
                along(*along(c[0], c[1], fwd, 1.55 * s), deg, -0.1 * s),
                along(*along(c[0], c[1], fwd, 1.35 * s), deg, -1.2 * s), along(c[0], c[1], deg, -0.6 * s)]
        part.fill(poly(edge, smooth=0.35), head)
        if double:
            back = [along(c[0], c[1], deg, 0.7 * s), along(*along(c[0], c[1], fwd + 180, 1.1 * s), deg, 0.9 * s),
                    along(*along(c[0], c[1], fwd + 180, 1.1 * s), deg, -0.9 * s), along(c[0], c[1], deg, -0.5 * s)]
            part.fill(poly(back, smooth=0.35), head)
    return draw


def spear(tip=STEEL, haft=WOOD, length=6.0, deg=55, banner=None):
    def draw(part, hx, hy, s):
        a, b = along(hx, hy, deg, -2.0 * s), along(hx, hy, deg, length * s)
        part.tube([a, b], 0.3 * s, haft)
        if banner:
            p = along(b[0], b[1], deg, -0.9 * s)
            q = along(p[0], p[1], deg, -1.4 * s)
            part.fill(poly([p, along(p[0], p[1], deg + 90, 1.6 * s), along(q[0], q[1], deg + 90, 1.2 * s), q]),
                      banner, light=1.5, dark=2)
        n = math.radians(deg + 90)
        w = 0.42 * s
        nx, ny = math.cos(n) * w, math.sin(n) * w
        c = along(b[0], b[1], deg, -0.2 * s)
        part.fill(poly([(c[0] + nx, c[1] + ny), along(b[0], b[1], deg, 1.5 * s), (c[0] - nx, c[1] - ny),
                        along(c[0], c[1], deg, -0.4 * s)]), tip, light=1.5, dark=2)
    return draw


def hammer(head=STEEL, haft=WOOD, length=3.4, deg=75, big=1.0):
    def draw(part, hx, hy, s):
        top = along(hx, hy, deg, length * s)
        part.tube([along(hx, hy, deg, -0.6 * s), top], 0.36 * s, haft)
        pts = [along(*along(top[0], top[1], deg + 90, 1.2 * s * big), deg, 0.7 * s * big),
               along(*along(top[0], top[1], deg - 90, 1.2 * s * big), deg, 0.7 * s * big),
               along(*along(top[0], top[1], deg - 90, 1.2 * s * big), deg, -0.7 * s * big),
               along(*along(top[0], top[1], deg + 90, 1.2 * s * big), deg, -0.7 * s * big)]
        part.fill(poly(pts), head)
    return draw


def mace(head=STEEL, haft=WOOD, length=3.0, deg=72, spikes=True):
    def draw(part, hx, hy, s):
        top = along(hx, hy, deg, length * s)
        part.tube([along(hx, hy, deg, -0.6 * s), top], 0.34 * s, haft)
        if spikes:
            for k in range(6):
                a = deg + k * 60
                part.fill(poly([along(top[0], top[1], a - 22, 0.7 * s), along(top[0], top[1], a, 1.35 * s),
                                along(top[0], top[1], a + 22, 0.7 * s)]), head, light=1, dark=1.5)
        part.fill(circle(top[0], top[1], 0.85 * s), head)
    return draw


def club(tones=WOOD, length=3.4, deg=70):
    def draw(part, hx, hy, s):
        top = along(hx, hy, deg, length * s)
        part.fill(poly([along(*along(hx, hy, deg, -0.5 * s), deg + 90, 0.25 * s),
                        along(*top, deg + 90, 0.7 * s), along(top[0], top[1], deg, 0.5 * s),
                        along(*top, deg - 90, 0.7 * s), along(*along(hx, hy, deg, -0.5 * s), deg - 90, 0.25 * s)],
                       smooth=0.5), tones)
        for k in (0.55, 0.8):
            p = along(hx, hy, deg, length * s * k)
            part.fill(poly([along(*p, deg + 90, 0.4 * s), along(*p, deg + 80, 0.95 * s), along(*p, deg + 60, 0.35 * s)]),
                      STEEL, light=1, dark=1)
    return draw


def pitchfork(tones=WOOD, metal=RUST, length=5.0, deg=60):
    def draw(part, hx, hy, s):
        a, b = along(hx, hy, deg, -1.5 * s), along(hx, hy, deg, length * s)
        part.tube([a, b], 0.28 * s, tones)
        l, r = along(*b, deg + 90, 0.75 * s), along(*b, deg - 90, 0.75 * s)
        part.tube([l, r], 0.24 * s, metal)
        for p in (l, b, r):
            part.tube([p, along(*p, deg, 1.4 * s)], 0.2 * s, metal)
    return draw


def dagger(tones=STEEL, hilt=DARK, length=1.9, deg=20):
    return sword(tones, hilt, length=length, width=0.45, deg=deg)


def staff(tones=WOOD, orb=VIOLET, length=6.5, deg=84, head="orb", below=2.0):
    def draw(part, hx, hy, s):
        a, b = along(hx, hy, deg, -below * s), along(hx, hy, deg, length * s)
        part.tube([a, b], 0.38 * s, tones, smooth=0.5)
        if head == "orb":
            part.glow(b[0], b[1] + 0.6 * s, 2.2 * s, orb[1], strength=0.35)
            part.tube([along(*b, deg + 90, 0.7 * s), along(*along(*b, deg + 90, 0.8 * s), deg, 1.2 * s)], 0.24 * s, tones)
            part.tube([along(*b, deg - 90, 0.7 * s), along(*along(*b, deg - 90, 0.8 * s), deg, 1.2 * s)], 0.24 * s, tones)
            part.fill(circle(*along(b[0], b[1], deg, 0.75 * s), 0.7 * s), orb)
        elif head == "skull":
            part.glow(b[0], b[1] + 0.7 * s, 2.4 * s, orb[1], strength=0.35)
            skull(part, b[0], b[1] + 0.75 * s, 0.85 * s, eyes=orb, jaw=False)
        elif head == "sun":
            c = along(b[0], b[1], deg, 0.9 * s)
            part.glow(c[0], c[1], 2.4 * s, orb[1], strength=0.35)
            for k in range(8):
                part.fill(poly([along(*c, k * 45 - 12, 0.7 * s), along(*c, k * 45, 1.5 * s),
                                along(*c, k * 45 + 12, 0.7 * s)]), orb, light=1, dark=1)
            part.fill(circle(c[0], c[1], 0.8 * s), orb)
        elif head == "cross":
            c = along(b[0], b[1], deg, 0.2 * s)
            part.glow(c[0], c[1] + 0.6 * s, 2.2 * s, orb[1], strength=0.3)
            part.tube([c, along(*c, deg, 1.8 * s)], 0.42 * s, orb)
            m = along(*c, deg, 1.05 * s)
            part.tube([along(*m, deg + 90, 0.75 * s), along(*m, deg - 90, 0.75 * s)], 0.42 * s, orb)
    return draw


def flask(glass=PLAGUE, deg=90, glow=True):
    def draw(part, hx, hy, s):
        c = (hx + 0.1 * s, hy + 0.75 * s)
        if glow:
            part.glow(c[0], c[1], 1.6 * s, glass[1], strength=0.3)
        part.fill(circle(c[0], c[1], 0.7 * s), glass)
        part.fill(rect(c[0] - 0.22 * s, c[1] + 0.5 * s, 0.44 * s, 0.6 * s, 0.1 * s), glass, light=1, dark=1)
        part.fill(rect(c[0] - 0.28 * s, c[1] + 1.0 * s, 0.56 * s, 0.3 * s, 0.1 * s), WOOD, light=1, dark=1)
    return draw


def sling(cord=LEATHER, stone=RUST):
    def draw(part, hx, hy, s):
        a = (hx + 0.6 * s, hy - 1.6 * s)
        part.curve([(hx, hy), (hx + 0.45 * s, hy - 0.9 * s), a], 0.16 * s, OUTLINE)
        part.fill(circle(a[0], a[1], 0.42 * s), stone, light=1, dark=1.5)
    return draw


def torch(deg=80):
    def draw(part, hx, hy, s):
        top = along(hx, hy, deg, 2.2 * s)
        part.tube([along(hx, hy, deg, -0.6 * s), top], 0.34 * s, WOOD)
        part.glow(top[0], top[1] + 0.8 * s, 2.0 * s, FIRE[1], strength=0.35)
        part.fill(poly([(top[0] - 0.55 * s, top[1]), (top[0] - 0.3 * s, top[1] + 1.1 * s), (top[0], top[1] + 1.8 * s),
                        (top[0] + 0.35 * s, top[1] + 1.0 * s), (top[0] + 0.5 * s, top[1])], smooth=0.6), FIRE)
    return draw


def lantern(glow_tones=TEAL):
    def draw(part, hx, hy, s):
        c = (hx, hy - 1.0 * s)
        part.line([(hx, hy), c], 0.15 * s, OUTLINE)
        part.glow(c[0], c[1] - 0.5 * s, 1.8 * s, glow_tones[1], strength=0.35)
        part.fill(rect(c[0] - 0.45 * s, c[1] - 1.2 * s, 0.9 * s, 1.1 * s, 0.2 * s), glow_tones)
        part.tube([(c[0] - 0.5 * s, c[1] - 0.1 * s), (c[0] + 0.5 * s, c[1] - 0.1 * s)], 0.2 * s, RUST)
    return draw


def book(tones=CRIMSON):
    def draw(part, hx, hy, s):
        part.fill(rect(hx - 0.2 * s, hy - 0.6 * s, 1.3 * s, 1.6 * s, 0.15 * s), tones)
        part.fill(rect(hx + 0.9 * s, hy - 0.5 * s, 0.14 * s, 1.4 * s), GOLD, light=1, dark=1)
    return draw


def shield_round(tones=WOOD, boss=STEEL, rim=STEEL, r=2.0, emblem=None):
    def draw(part, hx, hy, s):
        part.fill(circle(hx, hy, r * s), rim)
        part.fill(circle(hx, hy, r * s * 0.82), tones)
        if emblem:
            emblem(part, hx, hy, r * s * 0.6)
        part.fill(circle(hx, hy, r * s * 0.28), boss, light=1.5, dark=2)
    return draw


def heater(tones, trim=GOLD, w=3.0, h=3.6, emblem=None):
    """A kite-topped heater shield seen from its face, the bearer's arm behind."""
    def draw(part, hx, hy, s):
        W, Hh = w * s, h * s
        top = hy + Hh * 0.45
        pts = [(hx - W / 2, top), (hx + W / 2, top), (hx + W / 2, top - Hh * 0.45), (hx, hy - Hh * 0.55),
               (hx - W / 2, top - Hh * 0.45)]
        part.fill(poly(pts, smooth=0.25), trim)
        k = 0.8
        inner = [(hx - W / 2 * k, top - 0.25 * s), (hx + W / 2 * k, top - 0.25 * s),
                 (hx + W / 2 * k, top - Hh * 0.45), (hx, hy - Hh * 0.55 + 0.45 * s), (hx - W / 2 * k, top - Hh * 0.45)]
        part.fill(poly(inner, smooth=0.25), tones)
        if emblem:
            emblem(part, hx, hy + 0.2 * s, W * 0.25)
    return draw


def emblem_cross(tones=GOLD):
    def draw(part, cx, cy, r):
        part.tube([(cx, cy - r * 1.1), (cx, cy + r * 1.0)], r * 0.45, tones)
        part.tube([(cx - r * 0.75, cy + r * 0.35), (cx + r * 0.75, cy + r * 0.35)], r * 0.45, tones)
    return draw


def emblem_sun(tones=GOLD):
    def draw(part, cx, cy, r):
        for k in range(8):
            part.fill(poly([along(cx, cy, k * 45 - 14, r * 0.5), along(cx, cy, k * 45, r * 1.1),
                            along(cx, cy, k * 45 + 14, r * 0.5)]), tones, light=1, dark=1)
        part.fill(circle(cx, cy, r * 0.55), tones, light=1.5, dark=2)
    return draw


def emblem_skull(eyes=TEAL):
    def draw(part, cx, cy, r):
        skull(part, cx - r * 0.2, cy + r * 0.2, r * 0.7, eyes=eyes)
    return draw


def bow(tones=WOOD, string="#d9cdb0", size=5.0):
    """A bow held upright at the hand, string toward the bearer."""
    def draw(part, hx, hy, s):
        t, b = (hx - 0.9 * s, hy + size / 2 * s), (hx - 0.9 * s, hy - size / 2 * s)
        part.line([t, b], 0.14 * s, string)
        part.tube([t, (hx + 0.35 * s, hy + size * 0.3 * s), (hx + 0.25 * s, hy), (hx + 0.35 * s, hy - size * 0.3 * s), b],
                  0.38 * s, tones, smooth=0.8)
    return draw


def bone_bow(size=5.0):
    return bow(BONE, "#9ff5e6", size)


def arrow_in_hand(tones=WOOD, tip=STEEL):
    """The drawing hand's arrow, nocked, pointing forward."""
    def draw(part, hx, hy, s):
        part.tube([(hx - 0.4 * s, hy), (hx + 2.8 * s, hy)], 0.16 * s, tones)
        part.fill(poly([(hx + 2.7 * s, hy + 0.3 * s), (hx + 3.4 * s, hy), (hx + 2.7 * s, hy - 0.3 * s)]), tip,
                  light=1, dark=1)
        part.fill(poly([(hx - 0.5 * s, hy), (hx - 0.95 * s, hy + 0.35 * s), (hx - 0.25 * s, hy + 0.05 * s)]), CRIMSON,
                  light=1, dark=1)
    return draw


# --- limbs -----------------------------------------------------------------

def arm(part, shoulder, elbow, hand, width, tones, hand_tones, item=None, s=10, bony=False, cuff=None,
        item_behind=False, pauldron=None, fist=1.0):
    if item and item_behind:
        item(part, hand[0], hand[1], s)
    if bony:
        part.tube([shoulder, elbow], width * 0.55, tones)
        part.tube([elbow, hand], width * 0.5, tones)
        part.fill(circle(elbow[0], elbow[1], width * 0.42), tones, light=1, dark=1.5)
    else:
        part.tube([shoulder, elbow, hand], width, tones)
    if cuff:
        part.tube([along(*hand, 90 + 10, width * 0.7), along(*hand, 90 + 10, width * 1.2)], width * 1.15, cuff)
    if pauldron:
        width *= 0.72
        part.fill(poly([(shoulder[0] - width * 1.0, shoulder[1] - width * 0.5),
                        (shoulder[0] - width * 0.8, shoulder[1] + width * 0.6),
                        (shoulder[0] + width * 0.1, shoulder[1] + width * 0.9),
                        (shoulder[0] + width * 1.0, shoulder[1] + width * 0.3),
                        (shoulder[0] + width * 0.9, shoulder[1] - width * 0.6)], smooth=0.6), pauldron)
    if item and not item_behind:
        item(part, hand[0], hand[1], s)
    part.fill(circle(hand[0], hand[1], width * (0.48 if bony else 0.62) * fist), hand_tones, light=1.5, dark=2)


def leg(part, hip, foot, width, tones, boot, s=10, bony=False, knee_fwd=0.25, foot_len=1.0):
    knee = ((hip[0] + foot[0]) / 2 + knee_fwd * s, (hip[1] + foot[1]) / 2 + 0.05 * s)
    ankle = (foot[0], foot[1] + 0.5 * s)
    if bony:
        part.tube([hip, knee], width * 0.55, tones)
        part.tube([knee, ankle], width * 0.5, tones)
        part.fill(circle(knee[0], knee[1], width * 0.45), tones, light=1, dark=1.5)
        part.fill(poly([(ankle[0] - 0.4 * s, ankle[1] + 0.1 * s), (ankle[0] + 1.2 * s * foot_len, foot[1] + 0.25 * s),
                        (ankle[0] + 1.1 * s * foot_len, foot[1]), (ankle[0] - 0.45 * s, foot[1])], smooth=0.4),
                  boot)
    else:
        part.tube([hip, knee, ankle], width, tones)
        part.fill(poly([(ankle[0] - 0.55 * s, ankle[1] + 0.4 * s), (ankle[0] + 0.45 * s, ankle[1] + 0.4 * s),
                        (ankle[0] + 0.55 * s, foot[1] + 0.45 * s), (ankle[0] + 1.35 * s * foot_len, foot[1] + 0.3 * s),
                        (ankle[0] + 1.35 * s * foot_len, foot[1]), (ankle[0] - 0.6 * s, foot[1])], smooth=0.3), boot)
