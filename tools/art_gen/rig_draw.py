"""Drawing helpers for the battlefield bodies: cel-shaded shapes, shaded tubes
(limbs, shafts, bones), soft glows, and a Part that gathers them in rig space
and writes one SVG sprite with its pivot.

Rig space: pixels at the battle camera's scale (PPU pixels per world unit),
origin at the feet, x pointing the way the body faces, y up. A part drawn for
the kingdom (facing -1) is mirrored into the picture, but its light still comes
from the top left of the screen: every shading offset is given in screen space
and turned into rig space with the facing.
"""

import math

# Pixels per world unit of the battle camera at 1920x1080 (orthographic
# half-height 4.5 units over 540 pixels).
PPU = 120

OUTLINE = "#1a1420"

BONE = ("#e8dfc8", "#f7f1e1", "#b9ad92")
TEAL = ("#3fe0c5", "#9ff5e6", "#1f8f80")
VIOLET = ("#8a5cf0", "#b89cff", "#5a37a8")
CLOTH_UNDEAD = ("#3b3450", "#4d4566", "#2a2438")
RUST = ("#6e6a72", "#8a868e", "#4a4650")
CRIMSON = ("#c8323c", "#e85a5f", "#8e1f2a")
GOLD = ("#e8b53a", "#f7d774", "#a87b1c")
STEEL_BLUE = ("#4f7fb8", "#7fa8d8", "#345a88")
STEEL = ("#b8c0cc", "#dde2ea", "#7d8794")
SKIN = ("#e7b48f", "#f3cdb0", "#c98e6a")
WOOD = ("#8a5a34", "#a87448", "#5e3b20")
# Tones the palette leaves open, kept muted so the units stay the brightest.
ROTTEN = ("#8fa86a", "#b2c98a", "#617a48")      # zombie flesh
LEATHER = ("#7a5232", "#96694a", "#54361f")
LINEN = ("#d9cdb0", "#efe6cf", "#ab9f83")
WHITE_ROBE = ("#f1ede4", "#ffffff", "#c4bfb4")
DARK = ("#3a3442", "#524a5c", "#26212c")
GREEN_CLOAK = ("#5d7a3e", "#7d9a56", "#3f5a2a")
PLAGUE = ("#a6d23a", "#d3f06e", "#6f9a1c")
FIRE = ("#ff8a2a", "#ffd35a", "#c8401c")
STONE = ("#9a9ca4", "#b8bac2", "#6c6e76")
STRAW = ("#d8b45a", "#eed48a", "#a8843a")


def outline_width(height_px):
    """The outline thickness for a sprite of this height (pixels)."""
    if height_px >= 256:
        return 6
    if height_px >= 96:
        return 4
    return 3


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Shape:
    """A path in rig space and the points that bound it."""

    def __init__(self, d, points):
        self.d = d
        self.points = points

    def box(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)


def poly(points, smooth=0.0, closed=True):
    """A polygon; smooth 0..1 rounds it through its points (Catmull-Rom)."""
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)
    if smooth <= 0 or n < 3:
        d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts)
        return Shape(d + (" Z" if closed else ""), pts)
    t = smooth / 6.0 * 1.0
    d = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        d += " C%s %s %s %s %s %s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]), fmt(p2[0]), fmt(p2[1]))
    return Shape(d + (" Z" if closed else ""), pts)


def ellipse(cx, cy, rx, ry):
    d = "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx + rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx - rx), fmt(cy))
    return Shape(d, [(cx - rx, cy - ry), (cx + rx, cy + ry)])


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x, y, w, h, r=0.0):
    """An axis-aligned box from its lower-left corner (rig space, y up)."""
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    k = 0.45 * r
    pts = [(x + r, y), (x + w - r, y), (x + w, y + r), (x + w, y + h - r), (x + w - r, y + h), (x + r, y + h),
           (x, y + h - r), (x, y + r)]
    d = ("M%s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s "
         "L%s %s C%s %s %s %s %s %s Z") % tuple(fmt(v) for v in (
             x + r, y, x + w - r, y, x + w - k, y, x + w, y + k, x + w, y + r,
             x + w, y + h - r, x + w, y + h - k, x + w - k, y + h, x + w - r, y + h,
             x + r, y + h, x + k, y + h, x, y + h - k, x, y + h - r,
             x, y + r, x, y + k, x + k, y, x + r, y))
    return Shape(d, pts)


def rotate_pts(points, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


class Part:
    """One rig part: its drawing in rig space, its pivot and draw order."""

    def __init__(self, name, pivot, order, facing=1, outline=4, prefix=""):
        self.name = name
        # Ids are numbered per part and carry its name, so a file changes only
        # when its own drawing does and sheets that inline many parts stay valid.
        self.prefix = (prefix or name).replace("_", "")
        self._ids = 0
        self.pivot = pivot
        self.order = order
        self.f = facing
        self.o = outline
        self.defs = []
        self.body = []
        self.box = None
        self.solid = None  # the drawing without its soft glows

    # -- bookkeeping -------------------------------------------------------
    def uid(self, stem):
        self._ids += 1
        return "%s%s%d" % (self.prefix, stem, self._ids)

    def grow(self, x0, y0, x1, y1, solid=True):
        if solid:
            b = self.solid
            self.solid = [x0, y0, x1, y1] if b is None else [min(b[0], x0), min(b[1], y0), max(b[2], x1),
                                                             max(b[3], y1)]
        if self.box is None:
            self.box = [x0, y0, x1, y1]
        else:
            b = self.box
            self.box = [min(b[0], x0), min(b[1], y0), max(b[2], x1), max(b[3], y1)]

    def grow_pts(self, pts, margin):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.grow(min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin)

    def local(self, sx, sy):
        """A screen-space offset (x right, y down) in rig space."""
        return sx * self.f, -sy

    # -- drawing -----------------------------------------------------------
    def fill(self, shape, tones, outline=True, light=None, dark=None, opacity=1.0):
        """A cel-shaded shape: base tone, a light rim toward the top left and
        a shadow rim toward the bottom right, with the dark outline behind."""
        base, lit, shade = tones
        x0, y0, x1, y1 = shape.box()
        size = min(x1 - x0, y1 - y0)
        lw = light if light is not None else max(1.5, min(9.0, size * 0.13))
        sw = dark if dark is not None else max(2.0, min(14.0, size * 0.2))
        self.grow_pts(shape.points, (self.o if outline else 0) + 2 + size * 0.08)
        ca, cb = self.uid("a"), self.uid("b")
        lx, ly = self.local(lw, lw)
        dx, dy = self.local(-sw, -sw)
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (ca, shape.d))
        self.defs.append('<clipPath id="%s"><path d="%s" transform="translate(%s %s)"/></clipPath>'
                         % (cb, shape.d, fmt(lx), fmt(ly)))
        op = '' if opacity >= 1 else ' opacity="%s"' % fmt(opacity)
        s = '<g%s>' % op
        if outline:
            s += ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                  % (shape.d, OUTLINE, OUTLINE, fmt(2 * self.o)))
        s += '<g clip-path="url(#%s)"><path d="%s" fill="%s"/>' % (ca, shape.d, lit)
        s += '<g clip-path="url(#%s)"><path d="%s" fill="%s"/>' % (cb, shape.d, shade)
        s += '<path d="%s" fill="%s" transform="translate(%s %s)"/></g></g></g>' % (shape.d, base, fmt(dx), fmt(dy))
        self.body.append(s)

    def flat(self, shape, color, opacity=1.0, outline=False):
        self.grow_pts(shape.points, (self.o if outline else 0) + 1)
        op = '' if opacity >= 1 else ' opacity="%s"' % fmt(opacity)
        st = (' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (OUTLINE, fmt(self.o))) if outline else ''
        self.body.append('<path d="%s" fill="%s"%s%s/>' % (shape.d, color, st, op))

    def line(self, points, width, color, opacity=1.0, cap="round"):
        sh = poly(points, closed=False)
        self.grow_pts(sh.points, width / 2 + 1)
        op = '' if opacity >= 1 else ' opacity="%s"' % fmt(opacity)
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
                         'stroke-linejoin="round"%s/>' % (sh.d, color, fmt(width), cap, op))

    def curve(self, points, width, color, smooth=1.0, opacity=1.0):
        sh = poly(points, smooth=smooth, closed=False)
        self.grow_pts(sh.points, width / 2 + 2)
        op = '' if opacity >= 1 else ' opacity="%s"' % fmt(opacity)
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                         'stroke-linejoin="round"%s/>' % (sh.d, color, fmt(width), op))

    def tube(self, points, width, tones, smooth=0.0, outline=True):
        """A rounded limb or shaft along the points, shaded across its width."""
        base, lit, shade = tones
        sh = poly(points, smooth=smooth, closed=False)
        self.grow_pts(sh.points, width / 2 + (self.o if outline else 0) + 2)
        d = sh.d
        common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
        s = ''
        if outline:
            s += '<path d="%s" %s stroke="%s" stroke-width="%s"/>' % (d, common, OUTLINE, fmt(width + 2 * self.o))
        s += '<path d="%s" %s stroke="%s" stroke-width="%s"/>' % (d, common, shade, fmt(width))
        bx, by = self.local(-width * 0.1, -width * 0.1)
        s += '<path d="%s" %s stroke="%s" stroke-width="%s" transform="translate(%s %s)"/>' % (
            d, common, base, fmt(width * 0.7), fmt(bx), fmt(by))
        lx, ly = self.local(-width * 0.2, -width * 0.2)
        s += '<path d="%s" %s stroke="%s" stroke-width="%s" transform="translate(%s %s)"/>' % (
            d, common, lit, fmt(width * 0.26), fmt(lx), fmt(ly))
        self.body.append(s)

    def glow(self, cx, cy, r, color, core=None, strength=0.35):
        """A soft halo of soul light: rings fading outward, then a bright core."""
        self.grow(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, solid=False)
        gid = self.uid("g")
        self.defs.append('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                         % (gid, color, fmt(strength * 2), color))
        self.body.append('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (fmt(cx), fmt(cy), fmt(r), gid))
        if core:
            self.body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy), fmt(r * 0.28), core))

    def eye(self, cx, cy, r, tones=TEAL):
        """A glowing socket light."""
        self.glow(cx, cy, r * 2.6, tones[0], strength=0.4)
        self.flat(circle(cx, cy, r), tones[0])
        self.flat(circle(cx - r * 0.25 * self.f, cy + r * 0.25, r * 0.5), tones[1])

    def group_start(self, transform):
        self.body.append('<g transform="%s">' % transform)

    def group_end(self):
        self.body.append('</g>')

    # -- output ------------------------------------------------------------
    def svg(self, pad=2):
        """The SVG text, its pixel size, and the pivot normalised from the
        bottom left. Rig space maps to the picture mirrored by the facing."""
        x0, y0, x1, y1 = self.box
        px, py = self.pivot
        # Keep the pivot inside the picture so its normalised place is sane.
        x0, y0, x1, y1 = min(x0, px - 1), min(y0, py - 1), max(x1, px + 1), max(y1, py + 1)
        if self.f > 0:
            left = math.floor(x0) - pad
            w = int(math.ceil(x1) + pad - left)
            tx = -left
        else:
            left = math.floor(-x1) - pad
            w = int(math.ceil(-x0) + pad - left)
            tx = -left
        bottom = math.floor(y0) - pad
        h = int(math.ceil(y1) + pad - bottom)
        ty = h + bottom
        # screen = (f*x + tx, -y + ty)
        sx = self.f * px + tx
        sy = -py + ty
        pivot = (sx / w, 1 - sy / h)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
               'data-pivot="%s %s" data-ppu="%d">' % (w, h, w, h, "%.4f" % pivot[0], "%.4f" % pivot[1], PPU)]
        out.append('<g transform="matrix(%d 0 0 -1 %s %s)">' % (self.f, fmt(tx), fmt(ty)))
        if self.defs:
            out.append('<defs>' + ''.join(self.defs) + '</defs>')
        out.extend(self.body)
        out.append('</g></svg>')
        # The part's rectangle in world units around the feet, for the bounds.
        return "\n".join(out) + "\n", (w, h), pivot, self.solid_world()

    def solid_world(self):
        """The drawing's extent without glows, in world units around the feet
        (x, y, width, height), or None for a part that is all glow."""
        if self.solid is None:
            return None
        x0, y0, x1, y1 = self.solid
        wx0, wx1 = (x0, x1) if self.f > 0 else (-x1, -x0)
        return (wx0 / PPU, y0 / PPU, (wx1 - wx0) / PPU, (y1 - y0) / PPU)
