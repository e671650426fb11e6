#!/usr/bin/python3
"""Draws the application icon: the histogram under a bell curve of the
"计算CPK" tool button, on the dark blue tile of the about picture.

Writes icons/<id>.svg (scalable) and icons/<size>/<id>.png for the hicolor
sizes, both from the one description below. Needs Debian's python3-pil.
Run from this folder: /usr/bin/python3 make_icons.py
"""
import math
import os

from PIL import Image, ImageDraw

APP_ID = "io.github.capaview.Capaview"
SIZES = (16, 24, 32, 48, 64, 128, 256)
UNIT = 96.0  # the drawing is described on a 96 x 96 canvas

TILE = (4, 4, 92, 92, 18)              # x0, y0, x1, y1, corner radius
TILE_TOP, TILE_BOTTOM = "#2a64a8", "#0b2140"
BARS = [(16, 58, 28, 78), (30, 40, 42, 78), (44, 28, 56, 78), (58, 44, 70, 78), (72, 62, 80, 78)]
BAR_FILL = "#8fb8e6"
BASE = (12, 80, 84, 80, 3)             # x0, y, x1, y, width
BASE_COLOUR = "#d7e4f3"
CURVE_COLOUR = "#f2a33a"
CURVE_WIDTH = 6


def curve_points():
    """A normal density over 12..84, peak at 48, from y 78 up to y 16."""
    pts = []
    for i in range(41):
        x = 12 + 72 * i / 40
        z = (x - 48) / 12.5
        y = 78 - 62 * math.exp(-z * z / 2)
        pts.append((round(x, 2), round(y, 2)))
    return pts


def write_svg(path):
    x0, y0, x1, y1, r = TILE
    bars = "\n".join(
        f'  <rect x="{a}" y="{b}" width="{c - a}" height="{d - b}" fill="{BAR_FILL}"/>' for a, b, c, d in BARS)
    pts = " ".join(f"{x},{y}" for x, y in curve_points())
    bx0, by, bx1, _, bw = BASE
    svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{int(UNIT)}" height="{int(UNIT)}" viewBox="0 0 {int(UNIT)} {int(UNIT)}">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{TILE_TOP}"/>
      <stop offset="1" stop-color="{TILE_BOTTOM}"/>
    </linearGradient>
  </defs>
  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" ry="{r}" fill="url(#tile)"/>
{bars}
  <line x1="{bx0}" y1="{by}" x2="{bx1}" y2="{by}" stroke="{BASE_COLOUR}" stroke-width="{bw}" stroke-linecap="round"/>
  <polyline points="{pts}" fill="none" stroke="{CURVE_COLOUR}" stroke-width="{CURVE_WIDTH}" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def draw_png(size, path):
    k = 4 * size / UNIT  # drawn at four times the size, then reduced
    big = 4 * size
    s = lambda v: v * k
    x0, y0, x1, y1, r = TILE
    # the tile: a vertical gradient through a rounded mask
    top, bottom = hex_rgb(TILE_TOP), hex_rgb(TILE_BOTTOM)
    grad = Image.new("RGBA", (big, big))
    gd = ImageDraw.Draw(grad)
    for y in range(big):
        t = min(max((y - s(y0)) / (s(y1) - s(y0)), 0.0), 1.0)
        gd.line([(0, y), (big, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle([s(x0), s(y0), s(x1), s(y1)], radius=s(r), fill=255)
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    img.paste(grad, (0, 0), mask)
    d = ImageDraw.Draw(img)
    for a, b, c, e in BARS:
        d.rectangle([s(a), s(b), s(c), s(e)], fill=BAR_FILL)
    bx0, by, bx1, _, bw = BASE
    d.line([(s(bx0), s(by)), (s(bx1), s(by))], fill=BASE_COLOUR, width=max(1, round(s(bw))))
    for end in ((bx0, by), (bx1, by)):
        d.ellipse([s(end[0]) - s(bw) / 2, s(end[1]) - s(bw) / 2, s(end[0]) + s(bw) / 2, s(end[1]) + s(bw) / 2],
                  fill=BASE_COLOUR)
    pts = [(s(x), s(y)) for x, y in curve_points()]
    w = round(s(CURVE_WIDTH))
    d.line(pts, fill=CURVE_COLOUR, width=w, joint="curve")
    for px, py in (pts[0], pts[-1]):
        d.ellipse([px - w / 2, py - w / 2, px + w / 2, py + w / 2], fill=CURVE_COLOUR)
    img.resize((size, size), Image.LANCZOS).save(path, optimize=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "icons")
    os.makedirs(out, exist_ok=True)
    write_svg(os.path.join(out, APP_ID + ".svg"))
    for size in SIZES:
        os.makedirs(os.path.join(out, str(size)), exist_ok=True)
        draw_png(size, os.path.join(out, str(size), APP_ID + ".png"))


if __name__ == "__main__":
    main()
