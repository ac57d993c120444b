#!/usr/bin/env python3
"""Draws the pictures of the Sea missions' display into assets/textures/ (white shapes on a
clear ground, so an image's colour tints them): the crosshair reticle, round buttons, the
icons of the game-over reasons and the soft edge of the hit flash. Run it again after
changing a shape:

    python3 tools/textures/sea_textures.py

Shapes are signed-distance functions sampled with 4x4 supersampling, so edges are smooth.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")


def png(path, size, alpha):
    """White with the given opacity per pixel."""
    write_png(path, size, size, [(255, 255, 255, a) for a in alpha], alpha=True)


def write_all(textures, size):
    """Each named shape of `textures` as a size x size picture in the assets."""
    os.makedirs(OUT, exist_ok=True)
    for name, shape in textures.items():
        png(os.path.join(OUT, name + ".png"), size, render(size, shape))
        print("wrote", name)


def render(size, inside):
    """inside(x, y) -> bool on the unit square, y up; 4x4 samples per pixel."""
    alpha = []
    n = 4
    for py in range(size):
        for px in range(size):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size * 2 - 1
                    y = 1 - (py + (sy + 0.5) / n) / size * 2
                    hits += 1 if inside(x, y) else 0
            alpha.append(round(255 * hits / (n * n)))
    return alpha


# --- shapes on [-1, 1]^2 ---

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(cx, cy, hw, hh, angle=0.0):
    c, s = math.cos(-angle), math.sin(-angle)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c - dy * s, dx * s + dy * c
        return abs(u) <= hw and abs(v) <= hh
    return f


def segment(x0, y0, x1, y1, w):
    def f(x, y):
        vx, vy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
        return (x - x0 - t * vx) ** 2 + (y - y0 - t * vy) ** 2 <= w * w
    return f


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


TEXTURES = {
    # A ring with four ticks and a centre dot: the colour the aim ray gives it shows the lock.
    "SeaReticle": union(ring(0, 0, 0.42, 0.52), box(0, 0.76, 0.045, 0.2), box(0, -0.76, 0.045, 0.2),
                        box(0.76, 0, 0.2, 0.045), box(-0.76, 0, 0.2, 0.045), circle(0, 0, 0.07)),
    # The same aim locked on a target: a different shape as well as a different colour, so the
    # lock reads without colour. Corner brackets closing in on a solid centre diamond.
    "SeaReticleLocked": union(*[minus(box(sx * 0.62, sy * 0.62, 0.3, 0.3), box(sx * 0.53, sy * 0.53, 0.3, 0.3))
                                for sx in (-1, 1) for sy in (-1, 1)],
                              box(0, 0, 0.2, 0.2, math.pi / 4)),
    # The scope: dark outside the lens with a rim, and the fine cross with its range dots.
    "SeaScopeMask": union(minus(box(0, 0, 1, 1), circle(0, 0, 0.985)), ring(0, 0, 0.955, 0.985)),
    "SeaScopeReticle": union(minus(union(box(0, 0, 0.96, 0.004), box(0, 0, 0.004, 0.96)), circle(0, 0, 0.06)),
                             box(0.55, 0, 0.41, 0.012), box(-0.55, 0, 0.41, 0.012), box(0, -0.55, 0.012, 0.41),
                             *[circle(0, -0.15 * i, 0.012) for i in (1, 2, 3)]),
    "SeaDisc": circle(0, 0, 0.97),
    "SeaRing": ring(0, 0, 0.84, 0.97),
    # Game-over reasons: time ran out, helicopter lost, player down / drone through, friend
    # killed, ship lost.
    "SeaIconClock": union(ring(0, 0, 0.72, 0.88), segment(0, 0, 0, 0.55, 0.08), segment(0, 0, 0.38, -0.2, 0.08),
                          circle(0, 0, 0.12)),
    "SeaIconHeli": union(box(-0.05, -0.05, 0.45, 0.25), circle(0.35, -0.05, 0.27), box(-0.6, 0.0, 0.35, 0.07),
                         box(-0.9, 0.0, 0.05, 0.2), box(0.0, 0.42, 0.85, 0.04), box(0.0, 0.3, 0.05, 0.12),
                         box(0.0, -0.52, 0.5, 0.04), box(-0.25, -0.42, 0.04, 0.1), box(0.25, -0.42, 0.04, 0.1)),
    "SeaIconDown": union(minus(ring(0, 0, 0.6, 0.8), union(box(0, 0, 0.12, 1), box(0, 0, 1, 0.12))),
                         segment(-0.45, -0.45, 0.45, 0.45, 0.1), segment(-0.45, 0.45, 0.45, -0.45, 0.1)),
    "SeaIconFriend": union(circle(0, 0.5, 0.26), box(0, -0.3, 0.42, 0.42),
                           minus(ring(0, -0.3, 0.6, 0.72), box(0, 0.2, 1, 0.5))),
    "SeaIconShip": union(box(0, -0.35, 0.8, 0.16), box(0.05, -0.1, 0.55, 0.1), box(-0.15, 0.12, 0.22, 0.14),
                         box(0.2, 0.5, 0.03, 0.35), box(0.2, 0.55, 0.2, 0.03), box(-0.6, -0.62, 0.3, 0.04),
                         box(0.3, -0.62, 0.4, 0.04)),
}


def edge_glow(size, width):
    """Opaque at the border, fading to clear `width` (of the half size) in: the hit flash,
    stretched over the whole screen."""
    alpha = []
    for py in range(size):
        for px in range(size):
            x = (px + 0.5) / size * 2 - 1
            y = 1 - (py + 0.5) / size * 2
            inset = min(1 - abs(x), 1 - abs(y))
            t = max(0.0, 1 - inset / width)
            alpha.append(round(255 * t * t))
    return alpha


# Soft pictures drawn as alpha ramps rather than shapes.
GLOWS = {
    "SeaHitEdge": lambda size: edge_glow(size, 0.22),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in TEXTURES.items():
        size = 128 if name in ("SeaDisc", "SeaRing", "SeaReticle", "SeaReticleLocked") else 96
        if name.startswith("SeaScope"):
            size = 512  # drawn over the whole view
        png(os.path.join(OUT, name + ".png"), size, render(size, shape))
        print("wrote", name)
    for name, draw in GLOWS.items():
        png(os.path.join(OUT, name + ".png"), 128, draw(128))
        print("wrote", name)


if __name__ == "__main__":
    main()
