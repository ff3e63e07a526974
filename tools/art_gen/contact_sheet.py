#!/usr/bin/env python3
"""Lays sprites side by side in one SVG, to look at a family by eye.

python3 tools/art_gen/contact_sheet.py OUT.svg [--scale S] [--width W] FILE.svg...
then: rsvg-convert OUT.svg -o OUT.png
"""

import re
import sys


def main(argv):
    out = argv[0]
    scale, width = 1.0, 1800
    files = []
    i = 1
    while i < len(argv):
        if argv[i] == "--scale":
            scale = float(argv[i + 1]); i += 2
        elif argv[i] == "--width":
            width = int(argv[i + 1]); i += 2
        else:
            files.append(argv[i]); i += 1
    x = y = 10
    row = 0
    parts = []
    for n, path in enumerate(files):
        text = open(path, encoding="utf-8").read()
        m = re.search(r'width="(\d+)" height="(\d+)"', text)
        w, h = int(m.group(1)) * scale, int(m.group(2)) * scale
        if x + w > width and x > 10:
            x = 10
            y += row + 14
            row = 0
        text = text.replace('id="', 'id="s%d_' % n).replace("url(#", "url(#s%d_" % n)
        text = re.sub(r"<svg ", '<svg x="%d" y="%d" ' % (x, y), text, count=1)
        text = re.sub(r'width="\d+" height="\d+"', 'width="%d" height="%d"' % (w, h), text, count=1)
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#ff00ff" stroke-width="1" '
                     'stroke-dasharray="4 4"/>' % (x, y, w, h))
        parts.append(text)
        x += w + 14
        row = max(row, h)
    total = y + row + 10
    with open(out, "w", encoding="utf-8") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (width, total))
        fh.write('<rect width="100%%" height="100%%" fill="#7a7a84"/>')
        fh.write("\n".join(parts))
        fh.write("</svg>")


if __name__ == "__main__":
    main(sys.argv[1:])
