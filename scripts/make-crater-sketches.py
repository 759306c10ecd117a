#!/usr/bin/python3
"""Draws the two crater cross-sections of the crater report into data/source:
voronka1.jpg (376 x 162, one soil layer) and voronka2.jpg (512 x 214, three layers, numbered
from the top, ending at the charge). Run from the repository root; the output is committed."""
import os
from PIL import Image, ImageDraw, ImageFont

FONT = '/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf'
OUT = os.path.join(os.path.dirname(__file__), '..', 'data', 'source')


def font(size):
    return ImageFont.truetype(FONT, size)


def bowl(cx, top, radius, depth, steps=60):
    """Points of a parabolic crater bowl from rim to rim."""
    pts = []
    for i in range(steps + 1):
        x = -radius + 2 * radius * i / steps
        pts.append((cx + x, top + depth * (1 - (x / radius) ** 2)))
    return pts


def arrow(d, a, b, fill='black'):
    d.line([a, b], fill=fill, width=1)
    (x1, y1), (x2, y2) = a, b
    for end, other in ((a, b), (b, a)):
        ex, ey = end
        ox, oy = other
        if ex == ox:
            s = 1 if ey > oy else -1
            d.polygon([(ex, ey), (ex - 3, ey - 7 * s), (ex + 3, ey - 7 * s)], fill=fill)
        else:
            s = 1 if ex > ox else -1
            d.polygon([(ex, ey), (ex - 7 * s, ey - 3), (ex - 7 * s, ey + 3)], fill=fill)


def sketch(width, height, layers, name):
    img = Image.new('RGB', (width, height), 'white')
    d = ImageDraw.Draw(img)
    top = 34
    cx = width // 2 - 20
    radius = int(width * 0.3)
    depth = int((height - top) * 0.45)
    charge = top + int((height - top) * 0.78)
    # Soil bands down to the charge, top layer first.
    shades = [(236, 224, 196), (214, 198, 160), (190, 170, 128)]
    bounds = [top + (charge - top) * k // layers for k in range(layers + 1)]
    for k in range(layers):
        d.rectangle([0, bounds[k], width, bounds[k + 1]], fill=shades[k % 3])
        if layers > 1:
            d.line([(0, bounds[k + 1]), (width, bounds[k + 1])], fill=(120, 100, 70))
            d.text((width - 62, (bounds[k] + bounds[k + 1]) // 2 - 7), '%d слой' % (k + 1), fill='black', font=font(13))
    # The crater, the ground line and the charge.
    d.polygon(bowl(cx, top, radius, depth), fill='white')
    d.line(bowl(cx, top, radius, depth), fill=(252, 60, 217), width=2)
    d.line([(0, top), (cx - radius, top)], fill='black', width=2)
    d.line([(cx + radius, top), (width, top)], fill='black', width=2)
    d.ellipse([cx - 6, charge - 6, cx + 6, charge + 6], fill='black')
    d.text((cx + 10, charge - 8), 'C', fill='black', font=font(15))
    # R from the centre to the rim, Z from the rim level to the bottom, h to the charge.
    arrow(d, (cx, top - 12), (cx + radius, top - 12))
    d.text((cx + radius // 2 - 4, top - 30), 'R', fill='black', font=font(15))
    d.line([(cx, top - 16), (cx, top)], fill='black')
    arrow(d, (cx - 20, top), (cx - 20, top + depth))
    d.text((cx - 36, top + depth // 2 - 8), 'Z', fill='black', font=font(15))
    hx = cx - radius - 24
    arrow(d, (hx, top), (hx, charge))
    d.line([(hx - 4, charge), (cx, charge)], fill='black')
    d.text((hx - 14, (top + charge) // 2 - 8), 'h', fill='black', font=font(15))
    img.save(os.path.join(OUT, name), 'JPEG', quality=92, progressive=False)


sketch(376, 162, 1, 'voronka1.jpg')
sketch(512, 214, 3, 'voronka2.jpg')
