"""Writes assets/prefabs/SeaHelicopter.json, the helicopter of the Sea missions."""
import os, sys; sys.path.insert(0, os.path.dirname(__file__))
from scenelib import *
BODY = "#3E5B3A"
parts = [
 part("Cabin", "Sphere", [0, 0, 0.6], [2.6, 2.3, 4.6], BODY, collider=False),
 part("Canopy", "Sphere", [0, 0.25, 2.2], [1.9, 1.4, 1.8], {"color": "#1E2A36", "emission": "#0A1420"}, collider=False),
 part("Tail Boom", "Cube", [0, 0.35, -3.8], [0.45, 0.5, 5.5], BODY, collider=False),
 part("Tail Fin", "Cube", [0, 1.0, -6.4], [0.15, 1.5, 0.9], BODY, collider=False),
 part("Tail Rotor", "Cube", [0.25, 1.1, -6.4], [0.05, 1.6, 0.2], "#222222", collider=False),
 part("Rotor Mast", "Cylinder", [0, 1.45, 0.4], [0.25, 0.3, 0.25], "#2A2A2A", collider=False),
 part("Skid L", "Cube", [-1.0, -1.45, 0.5], [0.12, 0.12, 4.0], "#2A2A2A", collider=False),
 part("Skid R", "Cube", [1.0, -1.45, 0.5], [0.12, 0.12, 4.0], "#2A2A2A", collider=False),
 part("Strut FL", "Cube", [-0.8, -1.1, 1.5], [0.08, 0.7, 0.08], "#2A2A2A", collider=False, rot=[0, 0, -20]),
 part("Strut FR", "Cube", [0.8, -1.1, 1.5], [0.08, 0.7, 0.08], "#2A2A2A", collider=False, rot=[0, 0, 20]),
 part("Strut BL", "Cube", [-0.8, -1.1, -0.5], [0.08, 0.7, 0.08], "#2A2A2A", collider=False, rot=[0, 0, -20]),
 part("Strut BR", "Cube", [0.8, -1.1, -0.5], [0.08, 0.7, 0.08], "#2A2A2A", collider=False, rot=[0, 0, 20]),
]
rotor = {"name": "Rotor", "transform": {"localPosition": [0, 1.65, 0.4]}, "children": [
 part("Blade A", "Cube", [0, 0, 0], [10, 0.06, 0.35], "#1A1A1A", collider=False),
 part("Blade B", "Cube", [0, 0, 0], [0.35, 0.06, 10], "#1A1A1A", collider=False)]}
out = """// A helicopter of primitives: a rounded cabin with a dark canopy, tail boom and rotors, skids.
// Its collider is tagged "Heli" (the helicopter stops react to it) and rides on a kinematic
// body. Scenes give it a path follower, colours and crew.
{
  "name": "Helicopter",
  "tag": "Heli",
  "components": [
    { "type": "BoxCollider", "size": [2.6, 2.4, 6] },
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "AudioSource", "clip": "helicopter_loop", "loop": true, "playOnAwake": true, "volume": 0.5, "spatialBlend": 0 },
  ],
  "children": [
""" + write_objects(parts, 4) + "    " + one(rotor) + ",\n  ],\n}\n"
open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs", "SeaHelicopter.json"), "w").write(out)
