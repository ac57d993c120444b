"""Writes assets/prefabs/SeaDrone.json, the bomb drone of the Sea missions."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenelib import one, part, write_objects  # noqa: E402

DARK = "#2A2E33"
parts = [
    part("Body", "Cube", [0, 0, 0], [0.7, 0.22, 0.7], DARK, collider=False),
    part("Arm A", "Cube", [0, 0, 0], [1.5, 0.06, 0.1], DARK, rot=[0, 45, 0], collider=False),
    part("Arm B", "Cube", [0, 0, 0], [1.5, 0.06, 0.1], DARK, rot=[0, -45, 0], collider=False),
    part("Bomb", "Cylinder", [0, -0.25, 0], [0.22, 0.18, 0.22], "#B0301E", collider=False),
    part("Light", "Sphere", [0, 0.1, 0.36], [0.1, 0.1, 0.1], {"color": "#FF3020", "emission": "#FF3020"}, collider=False),
]
for i, (x, z) in enumerate([(0.53, 0.53), (-0.53, 0.53), (0.53, -0.53), (-0.53, -0.53)]):
    parts.append(part(f"Rotor {i + 1}", "Cylinder", [x, 0.08, z], [0.5, 0.01, 0.5], "#9AA0A6", collider=False,
                      extra=[{"type": "rotation1", "y": True, "speed": 1500}]))
# What the aim ray locks on: a hit zone tagged "Enemy" just round the body. It is a trigger, so
# the assault rifle's shots (which pass triggers) strike the drone's own collider behind it.
parts.append({"name": "Hull", "tag": "Enemy", "components": [
    {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 0.6, 1.6]}, {"type": "AS_BulletHiter"}]})
explosion = {"prefab": "SeaExplosion", "id": "explosion", "name": "Explosion", "active": False}
out = """// A bomb drone: a quadcopter with its charge slung below. It flies its waypoint route (the
// scene gives it one) and carries the tag "Drone" the radar's trigger reacts to; its "Hull"
// turns the reticle green. Shot by the
// character kit's weapon it blows up and falls (its body gets gravity), and counts as a kill.
{
  "name": "Drone",
  "tag": "Drone",
  "transform": { "localScale": [1.8, 1.8, 1.8] },
  "components": [
    { "type": "BoxCollider", "size": [1.5, 0.5, 1.5] },
    { "type": "Rigidbody", "useGravity": false, "mass": 4 },
    { "type": "WaypointMover", "speed": 7, "loopMode": "Once", "turnSpeed": 180 },
    { "type": "DroneDamage", "Explosion": "explosion" },
    { "type": "AudioSource", "clip": "engine_loop", "loop": true, "playOnAwake": true, "volume": 0.25, "spatialBlend": 0 },
  ],
  "children": [
""" + write_objects(parts, 4) + "    " + one(explosion) + ",\n  ],\n}\n"
open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs", "SeaDrone.json"), "w").write(out)
