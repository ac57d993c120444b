"""Writes the six terrorist-hunt map scenes (assets/scenes/Endless.json, Only_de_dust.json,
Only_de_desert.json, Only_de_city.json, Only_de_snow.json, Only_de_aztec.json) and lists them
in the build list:

    python3 tools/scenes/hunt_maps.py

The maps are described in hunt_worlds.py; hunt_base.py adds the commando, the mission display,
the starts, the routes and the spawn manager.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import hunt_base  # noqa: E402
import hunt_worlds  # noqa: E402


def main():
    for world in hunt_worlds.WORLDS.values():
        hunt_base.mission_scene(world, generator="tools/scenes/hunt_maps.py (with hunt_worlds.py)")


if __name__ == "__main__":
    main()
