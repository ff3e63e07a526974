"""Small helpers for writing flat-shaded, outlined SVG sprites.

Every sprite is one Svg: its root carries the raster size and the optional
pivot, nine-slice border and pixels-per-unit the art pipeline reads. Shapes
are given as path data; `shaded` paints one in the house style: a base fill,
a light rim along the top left, a shadow rim along the bottom right and a dark
outline.
"""

import atexit
import math
import os
import sys

from palette import OUTLINE, outline_width

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "art"))

# `--check` on a generator's command line: it writes nothing and fails, naming
# each file, when a committed file is not what it would write (ctest runs this,
# so a hand edit or a forgotten regeneration shows up as a failing test).
CHECK = "--check" in sys.argv[1:]
DIFFERENCES = []


def emit(path, data):
    """Writes a generated file unless it already holds `data`, so the build only
    rasterises what changed; in check mode notes the difference instead."""
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            old = fh.read()
    if old == data:
        return
    if CHECK:
        DIFFERENCES.append((path, "missing" if old is None else "differs from what the generator writes"))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(data)


def retire(path):
    """Removes a generated file the generator no longer writes; in check mode notes it."""
    if CHECK:
        DIFFERENCES.append((path, "is no longer written by the generator"))
    else:
        os.remove(path)


def _report_check():
    top = os.path.dirname(os.path.dirname(ROOT))
    for path, what in DIFFERENCES:
        sys.stderr.write("art_gen --check: %s %s\n" % (os.path.relpath(path, top), what))
    if DIFFERENCES:
        sys.stderr.write("art_gen --check: %d file(s) differ; rerun the generator and commit its output\n"
                         % len(DIFFERENCES))
        sys.stdout.flush()
        sys.stderr.flush()
        # An exit handler cannot return a status any other way.
        os._exit(1)


if CHECK:
    atexit.register(_report_check)


def f(v):
    """A number as short SVG text."""
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


def poly(points):
    """Closed path through the points."""
    return "M" + " L".join(f(x) + " " + f(y) for x, y in points) + " Z"


def rrect(x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    if r == 0:
        return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    return ("M{0} {1} H{2} A{r} {r} 0 0 1 {3} {4} V{5} A{r} {r} 0 0 1 {2} {6} H{0} A{r} {r} 0 0 1 {7} {5} V{4} "
            "A{r} {r} 0 0 1 {0} {1} Z").format(f(x + r), f(y), f(x + w - r), f(x + w), f(y + r), f(y + h - r),
                                               f(y + h), f(x), r=f(r))


def ellipse(cx, cy, rx, ry):
    return "M{0} {1} A{2} {3} 0 1 0 {4} {1} A{2} {3} 0 1 0 {0} {1} Z".format(
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx))


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def star(cx, cy, r1, r2, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(out)


def regular(cx, cy, r, n, rot=-90):
    return poly([(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
                  cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)])


def rotate_pts(points, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


class Svg:
    def __init__(self, w, h, pivot=None, border=None, ppu=None, scale=1.0):
        # Drawn in w x h coordinates; the raster is scale times that (a cheaper picture, same drawing).
        self.scale = scale
        self.w, self.h = int(round(w * scale)), int(round(h * scale))
        self.pivot, self.border, self.ppu = pivot, border, ppu
        self.defs = []
        self.body = []
        self.n = 0
        self.ow = outline_width(self.h)
        # Outline colour; background layers soften it so the bodies in front stand out.
        self.ink = OUTLINE

    def uid(self, prefix):
        self.n += 1
        return "%s%d" % (prefix, self.n)

    def add(self, s):
        self.body.append(s)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.uid("g")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            i, f(x1), f(y1), f(x2), f(y2), st))
        return "url(#%s)" % i

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        i = self.uid("r")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            i, f(cx), f(cy), f(r), st))
        return "url(#%s)" % i

    def blur(self, sd):
        i = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, f(sd)))
        return "url(#%s)" % i

    def clip(self, d, transform=None):
        i = self.uid("c")
        t = (' transform="%s"' % transform) if transform else ""
        self.defs.append('<clipPath id="%s"><path d="%s"%s/></clipPath>' % (i, d, t))
        return "url(#%s)" % i

    def path(self, d, fill="none", stroke=None, sw=None, opacity=None, extra=""):
        s = '<path d="%s" fill="%s"' % (d, fill)
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, f(sw if sw is not None else self.ow))
        if opacity is not None:
            s += ' opacity="%s"' % f(opacity)
        return self.add(s + extra + "/>")

    def line(self, points, stroke, sw, opacity=None):
        d = "M" + " L".join(f(x) + " " + f(y) for x, y in points)
        return self.path(d, "none", stroke, sw, opacity)

    def outline(self, d, sw=None):
        return self.path(d, "none", self.ink, sw if sw is not None else self.ow)

    def shaded(self, d, tri, light=None, shadow=None, outline=True, sw=None):
        """Paint shape d in the house style with the (base, light, shadow) triad."""
        base, lit, dark = tri
        a = light if light is not None else 0.7 * self.ow + 1
        b = shadow if shadow is not None else 1.4 * self.ow + 2
        outer = self.clip(d)
        inner = self.clip(d, "translate(%s,%s)" % (f(a), f(a)))
        self.add('<g clip-path="%s"><path d="%s" fill="%s"/><g clip-path="%s"><path d="%s" fill="%s"/>'
                 '<path d="%s" fill="%s" transform="translate(%s,%s)"/></g></g>' % (
                     outer, d, lit, inner, d, dark, d, base, f(-b), f(-b)))
        if outline:
            self.outline(d, sw)
        return self

    def group(self, inner, transform=None, opacity=None, extra=""):
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % f(opacity)
        return self.add("<g%s%s>%s</g>" % (attrs, extra, inner))

    def begin(self, transform=None, opacity=None, extra=""):
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % f(opacity)
        return self.add("<g%s%s>" % (attrs, extra))

    def end(self):
        return self.add("</g>")

    def text(self):
        attrs = 'width="%d" height="%d" viewBox="0 0 %d %d"' % (self.w, self.h, self.w, self.h)
        if self.pivot:
            attrs += ' data-pivot="%s %s"' % (f(self.pivot[0]), f(self.pivot[1]))
        if self.border:
            attrs += ' data-border="%s"' % " ".join(str(int(v)) for v in self.border)
        if self.ppu:
            attrs += ' data-ppu="%s"' % f(self.ppu)
        head = '<svg xmlns="http://www.w3.org/2000/svg" %s>\n' % attrs
        defs = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        body = "\n".join(self.body)
        if self.scale != 1.0:
            body = '<g transform="scale(%s)">\n%s\n</g>' % (f(self.scale), body)
        return head + defs + body + "\n</svg>\n"


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


WRITTEN = []


def write(folder, name, svg):
    emit(os.path.join(ROOT, folder, name + ".svg"), svg.text())
    WRITTEN.append((folder, name, svg.w, svg.h))


def need(table, key, what):
    """The drawing for an id the content names; stops the run naming the id when there is none."""
    if key not in table:
        raise SystemExit("art_gen: no drawing for %s '%s'; add one to tools/art_gen" % (what, key))
    return table[key]
