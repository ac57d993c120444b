#!/usr/bin/env python3
"""Draws the menus' pictures into assets/textures/ with the shape helpers of sea_textures.py
(white on clear, tinted by the image colour): the arrow over the next level, the padlock of
closed modes and levels, the badge behind a campaign's title, and the hunt menus' frames (a
thin one round each map, a thick one round the chosen map, and the next level's framed tile).

    python3 tools/textures/menu_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sea_textures import box, circle, minus, ring, union, write_all  # noqa: E402


def triangle_down(half_width, top, bottom):
    """A triangle with its flat side at `top` and its point at `bottom`."""
    def f(x, y):
        if y > top or y < bottom:
            return False
        return abs(x) <= half_width * (y - bottom) / (top - bottom)
    return f


TEXTURES = {
    "MenuArrow": union(triangle_down(0.75, 0.1, -0.9), box(0, 0.5, 0.3, 0.42)),
    # The shackle above the body, the keyhole cut out of the body.
    "MenuLock": minus(union(minus(ring(0, 0.25, 0.34, 0.5), box(0, -0.1, 1, 0.35)), box(0, -0.35, 0.62, 0.45)),
                      union(circle(0, -0.28, 0.12), box(0, -0.48, 0.05, 0.16))),
    "MenuStar": union(circle(0, 0, 0.35), *[box(0, 0, 0.12, 0.9, a * 3.14159 / 5) for a in range(5)]),
    "HuntFrameThin": minus(box(0, 0, 1, 1), box(0, 0, 0.95, 0.95)),
    "HuntFrame": minus(box(0, 0, 1, 1), box(0, 0, 0.86, 0.86)),
    "HuntLevelNext": union(box(0, 0, 0.76, 0.76), minus(box(0, 0, 1, 1), box(0, 0, 0.9, 0.9))),
}


def main():
    write_all(TEXTURES, 96)


if __name__ == "__main__":
    main()
