#!/usr/bin/env python3
"""Draws the skins of the City characters into assets/textures/ (CitySkin1.png ...): a face
colour with darker eye and mouth marks on the side the head's front faces, so a head reads as
a face in the scope. NPCTexture picks one per character. Run it again after changing a tone:

    python3 tools/textures/city_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")

# Light to dark skin tones.
TONES = [(238, 200, 170), (214, 170, 130), (170, 120, 84), (112, 74, 50)]
SIZE = 16


def png(path, pixels):
    write_png(path, SIZE, SIZE, pixels)


def skin(tone):
    dark = tuple(int(c * 0.45) for c in tone)
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            colour = tone
            # The sphere's picture wraps once round from its front: the face sits on both
            # edges of the picture, across the seam.
            eye = y in (6, 7) and x in (1, SIZE - 2)
            mouth = y == 10 and x in (0, SIZE - 1)
            if eye or mouth:
                colour = dark
            pixels.append(colour)
    return pixels


if __name__ == "__main__":
    for i, tone in enumerate(TONES):
        png(os.path.join(OUT, f"CitySkin{i + 1}.png"), skin(tone))
