#!/usr/bin/env python3
"""Draws the hunt shop's tab pictures into assets/textures/ with the shape helpers of
sea_textures.py (white on clear, tinted by the image colour): a tab not chosen is a frame, the
chosen one is filled with a bar along its foot.

    python3 tools/textures/hunt_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sea_textures import OUT, box, minus, png, render, union  # noqa: E402

TEXTURES = {
    "HuntTab": minus(box(0, 0, 0.98, 0.98), box(0, 0, 0.9, 0.9)),
    "HuntTabOn": union(box(0, 0.06, 0.98, 0.92), box(0, -0.9, 0.98, 0.08)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in TEXTURES.items():
        png(os.path.join(OUT, name + ".png"), 96, render(96, shape))
        print("wrote", name)


if __name__ == "__main__":
    main()
