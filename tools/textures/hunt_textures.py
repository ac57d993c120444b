#!/usr/bin/env python3
"""Draws the hunt's pictures into assets/textures/ with the shape helpers of sea_textures.py.

The shop's tabs are white on clear, tinted by the image colour: a tab not chosen is a frame,
the chosen one is filled with a bar along its foot. The radar's pictures are drawn in their own
colours, since the immediate GUI draws textures as they are: a dark round screen with range
rings and the north tick, a red dot for a living terrorist, a grey cross for a dead one, and
the compass: the commando's arrow and view in the middle, which the radar turns with the
heading.

    python3 tools/textures/hunt_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import write_png  # noqa: E402
from sea_textures import OUT, box, circle, minus, render, ring, segment, union, write_all  # noqa: E402

TEXTURES = {
    "HuntTab": minus(box(0, 0, 0.98, 0.98), box(0, 0, 0.9, 0.9)),
    "HuntTabOn": union(box(0, 0.06, 0.98, 0.92), box(0, -0.9, 0.98, 0.08)),
}


def triangle(ax, ay, bx, by, cx, cy):
    def f(x, y):
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return f


# Colour layers, bottom first: (shape, (r, g, b, a)).
RADAR = {
    "HuntRadarBG": (128, [
        (circle(0, 0, 0.98), (12, 30, 22, 150)),
        (ring(0, 0, 0.93, 0.98), (120, 220, 150, 230)),
        (ring(0, 0, 0.62, 0.65), (120, 220, 150, 120)),
        (ring(0, 0, 0.31, 0.34), (120, 220, 150, 120)),
        (union(box(0, 0, 0.93, 0.012), box(0, 0, 0.012, 0.93)), (120, 220, 150, 90)),
        (triangle(0, 0.99, -0.1, 0.8, 0.1, 0.8), (255, 220, 90, 255)),
    ]),
    "HuntRadarFlesh": (8, [(circle(0, 0, 0.95), (255, 60, 40, 255)), (circle(0, 0, 0.45), (255, 170, 150, 255))]),
    "HuntRadarDead": (8, [(union(segment(-0.8, -0.8, 0.8, 0.8, 0.3), segment(-0.8, 0.8, 0.8, -0.8, 0.3)),
                           (170, 170, 170, 230))]),
    # The commando's arrow and the wedge it sees, turned with its heading on the north-up map.
    "HuntRadarCompass": (170, [
        (triangle(0, 0, -0.42, 0.75, 0.42, 0.75), (255, 255, 255, 40)),
        (triangle(0, 0.1, -0.07, -0.07, 0.07, -0.07), (255, 255, 255, 255)),
    ]),
}


def write_layers(name, size, layers):
    pixels = [(0, 0, 0, 0)] * (size * size)
    for shape, (r, g, b, a) in layers:
        cover = render(size, shape)
        out = []
        for (pr, pg, pb, pa), c in zip(pixels, cover):
            k = a * c / 255.0 / 255.0  # this layer's opacity at the pixel
            na = k + pa / 255.0 * (1 - k)
            if na <= 0:
                out.append((0, 0, 0, 0))
                continue
            mix = lambda top, low: round((top * k + low * pa / 255.0 * (1 - k)) / na)
            out.append((mix(r, pr), mix(g, pg), mix(b, pb), round(na * 255)))
        pixels = out
    write_png(os.path.join(OUT, name + ".png"), size, size, pixels, alpha=True)
    print("wrote", name)


def main():
    write_all(TEXTURES, 96)
    for name, (size, layers) in RADAR.items():
        write_layers(name, size, layers)


if __name__ == "__main__":
    main()
