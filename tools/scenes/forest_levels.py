"""The ten Forest levels of "ForestModeGamePlay" (see cityforest_base.py for what `build()`
returns).

A first layout: one clearing, one hide, one animal per level."""
from scenelib import obj, part


def animal(name, oid, pos, yaw=90):
    """A four-legged animal of primitives whose head and body are the rifle's hit zones."""
    # The zones sit under a level object, so they name their damage manager.
    zone = lambda kind, mult: {"type": kind, "DamageMult": mult, "damageManage": oid, "HitSounds": ["hit_thud"]}
    return obj(name, oid=oid, pos=pos, rot=[0, yaw, 0], tag="Enemy", components=[{"type": "DamageManager", "HP": 100}], children=[
        part("Body", "Cube", [0, 1.1, 0], [0.6, 0.7, 1.5], "#8A5A32", tag="Body", extra=[zone("Hit_Heart", 3)]),
        part("Head", "Sphere", [0, 1.6, 0.95], [0.36, 0.38, 0.5], "#7A4E2A", tag="Head", extra=[zone("Hit_Brain", 3)]),
        part("Legs", "Cube", [0, 0.4, 0], [0.5, 0.8, 1.2], "#5E3E22", collider=False),
    ])


def build():
    world = [
        obj("Sun", rot=[45, 30, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.0,
                                                 "color": "#FFF0D8"}]),
        part("Ground", "Plane", [0, 0, 40], [20, 1, 20], "#4E6B35"),
        part("Hide", "Cube", [0, 2.5, 0], [4, 1, 4], "#6B4E32"),
    ]
    levels, spots, views = [], [], []
    for i in range(10):
        levels.append(obj("Forest Level %d" % i, children=[animal("Stag", "stag%d" % i, [2, 0, 45 + 3 * i])]))
        spots.append(([0, 4.6, 0.5], 0))
        views.append(([8, 3, 35 + 3 * i], [10, -30, 0]))
    return {
        "world": world,
        "lighting": {"type": "SceneLighting", "ambientLight": "#5E6B58", "fog": True, "fogColor": "#A9B8A0",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.006, "skyColor": "#8DB0C8",
                     "horizonColor": "#C8D4C0", "groundColor": "#3A4A2A"},
        "levels": levels, "spots": spots, "views": views,
        "kills": [1] * 10, "times": [120.0] * 10,
        "extra": [], "player": [], "ui": [],
    }
