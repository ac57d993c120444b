"""Writes assets/prefabs/SeaShip.json, the ship of the Sea missions."""
import math, os, sys; sys.path.insert(0, os.path.dirname(__file__))
from scenelib import *
HULL = "#46525E"; DECK = "#8A8478"; WHITE = "#D9DDE0"; DARK = "#1E2A36"; RED = "#8E2B24"
hull = [
 part("Hull", "Cube", [0, 2, 0], [18, 8, 110], HULL),
 part("Bow", "Cube", [0, 2, 55], [12.73, 8, 12.73], HULL, rot=[0, 45, 0]),
 part("Boot Top", "Cube", [0, -0.6, 0], [18.3, 1.2, 110.3], RED, collider=False),
 part("Bow Stripe", "Cube", [0, -0.6, 55], [12.95, 1.2, 12.95], RED, rot=[0, 45, 0], collider=False),
 part("Hull Band", "Cube", [0, 5.2, 0], [18.1, 0.5, 110.1], "#D4D8DC", collider=False),
 part("Deck", "Cube", [0, 6.1, -1], [17.4, 0.2, 108], DECK),
 part("Foredeck", "Cube", [0, 6.1, 55], [12.4, 0.2, 12.4], DECK, rot=[0, 45, 0]),
]
RAIL = "#E8EAEC"
# The bow's deck is a square turned 45 degrees: its side corners at z = 55, its point at z = 63.77.
BOW_HALF = 8.77


def rail(name, a, b, y):
    """A visible two-bar rail from a to b (x, z) at deck height y. The bars carry no collider:
    the rail wall beside it stops the player."""
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = round(math.degrees(math.atan2(x1 - x0, z1 - z0)), 3)
    mid = [round((x0 + x1) / 2, 3), None, round((z0 + z1) / 2, 3)]
    return [part(name, "Cube", [mid[0], y + 0.8, mid[2]], [0.12, 0.1, length], RAIL, rot=[0, yaw, 0], collider=False),
            part(name + " Low", "Cube", [mid[0], y + 0.4, mid[2]], [0.1, 0.08, length], RAIL, rot=[0, yaw, 0],
                 collider=False)]


def rail_wall(name, a, b, y, height=1.3):
    """An invisible wall along an edge, from just under the floor at y to `height` above it, so
    the player cannot walk or jump off. On "Ignore Raycast": the aim ray, bullets and the
    soldiers' sight pass it, so it never stands between a shooter and a target."""
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = round(math.degrees(math.atan2(x1 - x0, z1 - z0)), 3)
    return obj(name, pos=[round((x0 + x1) / 2, 3), round(y - 0.1 + height / 2, 3), round((z0 + z1) / 2, 3)],
               rot=[0, yaw, 0], layer="Ignore Raycast",
               components=[{"type": "BoxCollider", "size": [0.1, round(height + 0.1, 3), round(length + 0.1, 3)]}])


# Every edge of the main deck: both sides, the stern, the two sides of the bow.
deck_edges = [
    ("Port", (-8.8, -55.05), (-8.8, 55)), ("Starboard", (8.8, -55.05), (8.8, 55)),
    ("Stern", (-8.8, -55.05), (8.8, -55.05)),
    ("Bow Port", (-BOW_HALF, 55), (0, 55 + BOW_HALF)), ("Bow Starboard", (BOW_HALF, 55), (0, 55 + BOW_HALF)),
]
for side, a, b in deck_edges:
    hull += rail(f"Rail {side}", a, b, 6.2)
walls = [rail_wall(f"Rail Wall {side}", a, b, 6.2) for side, a, b in deck_edges]
bridge = [
 part("Bridge", "Cube", [0, 10.2, -30], [14, 8, 16], WHITE),
 part("Bridge Windows", "Cube", [0, 12.6, -30], [14.1, 1.3, 16.1], DARK, collider=False),
 part("Wheelhouse", "Cube", [0, 15.7, -28], [10, 3, 8], WHITE),
 part("Wheelhouse Windows", "Cube", [0, 16.2, -28], [10.1, 1.1, 8.1], DARK, collider=False),
 part("Bridge Wing", "Cube", [0, 14.3, -23.5], [18, 0.3, 2], WHITE),
 part("Radar Mast", "Cylinder", [0, 19.2, -28], [0.35, 2.0, 0.35], "#B0B5BA"),
 part("Radar", "Cube", [0, 21.3, -28], [4.2, 0.5, 0.6], "#E6E8EA", tag="Radar"),
 part("Funnel", "Cylinder", [0, 17.5, -40], [3.6, 3.5, 4.4], "#2C3440"),
 part("Funnel Band", "Cylinder", [0, 19.8, -40], [3.7, 0.5, 4.5], RED, collider=False),
]
# The top of the bridge house (roof at y = 14.2, the wing across it at 14.45): a rail round it,
# so that from the wing nobody steps down onto the deck or off the wing's ends into the sea.
bridge_edges = [
    ("Front", (-9.05, -22.05), (9.05, -22.05)),
    ("Wing Port", (-9.05, -24.55), (-9.05, -22.05)), ("Wing Starboard", (9.05, -24.55), (9.05, -22.05)),
    ("Wing Back Port", (-9.05, -24.55), (-7.05, -24.55)), ("Wing Back Starboard", (7.05, -24.55), (9.05, -24.55)),
    ("Roof Port", (-7.05, -38.05), (-7.05, -24.55)), ("Roof Starboard", (7.05, -38.05), (7.05, -24.55)),
    ("Roof Back", (-7.05, -38.05), (7.05, -38.05)),
]
for side, a, b in bridge_edges:
    bridge += rail(f"Bridge Rail {side}", a, b, 14.45)
walls += [rail_wall(f"Bridge Rail Wall {side}", a, b, 14.2) for side, a, b in bridge_edges]
mast = [
 part("Mast", "Cylinder", [0, 20, 4], [0.6, 14, 0.6], "#9CA3AA"),
 part("Crow's Nest", "Cube", [0, 30, 4], [3.2, 0.3, 7], "#5B636B"),
 part("Nest Rail Front", "Cube", [-1.55, 30.55, 4], [0.08, 0.8, 7], "#5B636B", collider=False),
 part("Nest Rail Back", "Cube", [1.55, 30.55, 4], [0.08, 0.8, 7], "#5B636B", collider=False),
 part("Yard", "Cube", [0, 33, 4], [0.3, 0.3, 10], "#9CA3AA", collider=False),
 part("Mast Light", "Sphere", [0, 34.2, 4], [0.5, 0.5, 0.5], {"color": "#FF4030", "emission": "#FF4030"}, collider=False),
]
cargo = []
for i, (p, c) in enumerate([([-4.5, 7.5, 18], "#B8452F"), ([-4.5, 10.1, 18], "#2F6E8C"), ([4.2, 7.5, 24], "#D0A030"),
                            ([-3.8, 7.5, 34], "#3C7A4A"), ([4.5, 7.5, 40], "#2F6E8C"), ([4.5, 10.1, 40], "#B8452F")]):
    cargo.append(part(f"Container {i + 1}", "Cube", p, [2.5, 2.6, 6], c))
cargo += [
 part("Gun Turret", "Cube", [0, 7.4, 46], [3.6, 2.4, 4], "#5B636B"),
 part("Gun Barrel", "Cylinder", [0, 7.9, 50], [0.35, 2.6, 0.35], "#2E3338", rot=[90, 0, 0], collider=False),
 part("Crane", "Cube", [6.5, 10, -14], [0.6, 8, 0.6], "#D0A030"),
 part("Crane Jib", "Cube", [3.5, 13.8, -14], [6.5, 0.4, 0.4], "#D0A030", rot=[0, 0, 15], collider=False),
 part("Hatch", "Cube", [0, 6.5, -12], [3, 0.8, 3], "#5B636B"),
]
pad = [
 part("Helipad", "Cube", [0, 6.25, -47], [13, 0.1, 12], "#3D4A3F", collider=False),
 part("Helipad H Left", "Cube", [-2, 6.32, -47], [0.6, 0.02, 5], "#F2F2F2", collider=False),
 part("Helipad H Right", "Cube", [2, 6.32, -47], [0.6, 0.02, 5], "#F2F2F2", collider=False),
 part("Helipad H Bar", "Cube", [0, 6.32, -47], [4, 0.02, 0.6], "#F2F2F2", collider=False),
]
out = """// The ship of the Sea missions, low-poly and readable from far off: a grey hull with a red
// boot top, a steel deck with containers for cover, the white bridge house aft with the radar
// (tagged "Radar") and the funnel, the main mast amidships with the crow's nest, a bow gun and
// the stern helipad, rails round the deck and the top of the bridge house, each with an
// invisible wall that keeps the player aboard. Origin at the waterline amidships, bow towards
// +z, deck at y = 6.2.
{
  "name": "Ship",
  "children": [
    // Hull and deck.
""" + write_objects(hull, 4) + "    // The bridge house.\n" + write_objects(bridge, 4) + "    // The main mast and the crow's nest (top at y = 30.15).\n" + write_objects(mast, 4) + \
"    // Cargo, the bow gun, the crane and the hatch to the lower decks.\n" + write_objects(cargo, 4) + "    // The helipad.\n" + write_objects(pad, 4) + \
"    // The rails' invisible walls along every edge the player could walk off.\n" + write_objects(walls, 4) + "  ],\n}\n"
open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs", "SeaShip.json"), "w").write(out)
