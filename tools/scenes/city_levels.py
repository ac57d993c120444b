"""The ten City levels of "CityModeGamePlay" (see cityforest_base.py for what `build()` returns).

A first layout: one street, one rooftop, one target per level."""
from scenelib import obj, part


def target(name, oid, pos, yaw=180):
    """A man of primitives whose head and body are the rifle's hit zones."""
    # The zones sit under a level object, so they name their damage manager.
    zone = lambda kind, mult: {"type": kind, "DamageMult": mult, "damageManage": oid, "HitSounds": ["hit_thud"]}
    return obj(name, oid=oid, pos=pos, rot=[0, yaw, 0], tag="Enemy", components=[{"type": "DamageManager", "HP": 100}], children=[
        part("Legs", "Cube", [0, 0.45, 0], [0.42, 0.9, 0.28], "#2C2F33", collider=False),
        part("Torso", "Cube", [0, 1.25, 0], [0.56, 0.72, 0.32], "#3B6FB6", tag="Body", extra=[zone("Hit_Heart", 3)]),
        part("Head", "Sphere", [0, 1.82, 0], [0.3, 0.32, 0.3], "#C89A74", tag="Head", extra=[zone("Hit_Brain", 3)]),
    ])


# The intro table of the mission UI: level index -> helicopter slot.
INTRO_SLOTS = [12, 6, 13, 8, 0, 9, 10, 4, 5, 6]


def intro(slot):
    """A level's intro: for now only the pause that gives the display back."""
    return obj("Intro %d" % slot, oid="intro%d" % slot, components=[
        {"type": "Animation", "enabled": False, "clip": "CityIntroDone"},
        {"type": "AudioSource", "enabled": False, "clip": "helicopter_loop", "spatialBlend": 0, "volume": 0.4}], children=[
        obj("Done", active=False, components=[{"type": "TagActive", "Check": "gameplay"}])])


def build():
    world = [
        obj("Sun", rot=[42, -40, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                                  "color": "#FFF4E0"}]),
        part("Ground", "Plane", [0, 0, 40], [20, 1, 20], "#6B6E70"),
        part("Street", "Cube", [0, 0.02, 40], [12, 0.04, 200], "#3A3C3F", collider=False),
        part("Roof", "Cube", [0, 9.5, 0], [8, 1, 8], "#8A7F72"),
    ]
    levels, spots, views = [], [], []
    for i in range(10):
        levels.append(obj("City Level %d" % i, children=[target("Target", "target%d" % i, [0, 0, 40 + 3 * i])]))
        spots.append(([0, 11.6, 2], 0))
        views.append(([6, 4, 30 + 3 * i], [10, -30, 0]))
    return {
        "world": world,
        "lighting": {"type": "SceneLighting", "ambientLight": "#6E7580", "fog": True, "fogColor": "#C9D2DA",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.002, "skyColor": "#7FA8D0",
                     "horizonColor": "#D6DEE6", "groundColor": "#4A4A48"},
        "levels": levels, "spots": spots, "views": views,
        "kills": [1] * 10, "times": [120.0] * 10,
        "helicopters": {slot: "intro%d" % slot for slot in INTRO_SLOTS}, "chairs": [],
        "extra": [intro(slot) for slot in sorted(set(INTRO_SLOTS))], "player": [], "ui": [],
    }
