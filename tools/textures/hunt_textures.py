#!/usr/bin/env python3
"""Draws the hunt shop's tab pictures into assets/textures/ with the shape helpers of
sea_textures.py (white on clear, tinted by the image colour): a tab not chosen is a frame, the
chosen one is filled with a bar along its foot.

    python3 tools/textures/hunt_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sea_textures import box, minus, union, write_all  # noqa: E402

TEXTURES = {
    "HuntTab": minus(box(0, 0, 0.98, 0.98), box(0, 0, 0.9, 0.9)),
    "HuntTabOn": union(box(0, 0.06, 0.98, 0.92), box(0, -0.9, 0.98, 0.08)),
}


def main():
    write_all(TEXTURES, 96)


if __name__ == "__main__":
    main()
