"""The ten Forest levels of "ForestModeGamePlay" (see cityforest_base.py for what `build()`
returns).

The player sits in a low hunting hide in the middle of a wide meadow ringed by forest, looking
north (+z); each level puts its own ground in front of the hide (a glade, a stream, savanna, a
pond...) with the animals its task names, from tools/scenes/forest_actors.py. Calm animals
graze on their spots; the aggressive ones (and the lions, the danger of levels 5 and 9) run at the hide from
the start of play. Some animals stand in bushes, hard to see without the infrared view, which
draws them on top in a hot colour through "AnimalCamera". Vegetation, rocks and water carry
no collider: only the ground and the animals' zones stop a ray, so every target can be struck
from the hide.

Targets are named per level ("Bear 1", "Bear 2"...) so driver scripts reach them by path:
"Levels/Forest Level 1/Bear 2/Brain".
"""
import math

from scenelib import obj, part

EYE = [0, 1.7, 0]  # the player's eye in the hide, looking north

# The targets per level, as the task lines tell them (index = level index).
STORIES = [
    ["Stag"],
    ["Bear", "Bear"],
    ["Elephant", "Elephant", "Elephant"],
    ["Boar", "Boar", "Boar", "Boar"],
    ["Hippo", "Hippo", "Hippo"],
    ["Zebra"] * 5,
    ["Stag", "Stag", "Bear"],
    ["Stag", "Stag", "Bear", "Elephant"],
    ["Zebra", "Zebra", "Hippo", "Bear", "Elephant"],
    ["Bear", "Boar", "Boar", "Elephant", "Hippo", "Stag", "Stag", "Zebra"],
]
# Seconds on the clock: the hunt's shots with a fair margin (a kill takes about five seconds
# with the bullet camera and the death camera).
TIMES = [90.0, 120.0, 120.0, 150.0, 120.0, 150.0, 150.0, 180.0, 180.0, 240.0]

PINE, PINE_DARK, OAK, AUTUMN, GOLD = "#2F5A2E", "#264A26", "#3D6B30", "#C0642A", "#D9A03A"
TRUNK, ROCK, WATER, REED, BUSH = "#5A3E26", "#8C8A84", {"color": "#3B7FA8", "emission": "#0A1A24"}, "#7A8F3A", "#3E6B2C"


def deco(name, mesh, pos, scale, color, rot=None):
    """Scenery: drawn, never in the way of a shot."""
    return part(name, mesh, pos, scale, color, rot=rot, collider=False)


def pine(name, x, z, h=9.0, color=PINE):
    return obj(name, pos=[x, 0, z], children=[
        deco("Trunk", "Cylinder", [0, h * 0.2, 0], [0.35, h * 0.2, 0.35], TRUNK),
        deco("Crown", "Cone", [0, h * 0.6, 0], [h * 0.42, h * 0.42, h * 0.42], color),
    ])


def far_pine(name, x, z, h=18.0):
    return obj(name, pos=[x, 0, z], children=[
        deco("Trunk", "Cylinder", [0, h * 0.2, 0], [0.5, h * 0.2, 0.5], TRUNK),
        deco("Crown", "Cone", [0, h * 0.6, 0], [h * 0.45, h * 0.42, h * 0.45], PINE_DARK),
    ])


def leafy(name, x, z, h=8.0, color=OAK):
    return obj(name, pos=[x, 0, z], children=[
        deco("Trunk", "Cylinder", [0, h * 0.3, 0], [0.45, h * 0.3, 0.45], TRUNK),
        deco("Crown", "Sphere", [0, h * 0.72, 0], [h * 0.6, h * 0.5, h * 0.6], color),
    ])


def acacia(name, x, z, h=6.0):
    return obj(name, pos=[x, 0, z], children=[
        deco("Trunk", "Cylinder", [0, h * 0.4, 0], [0.3, h * 0.4, 0.3], TRUNK, rot=[0, 0, 6]),
        deco("Crown", "Cylinder", [0.3, h * 0.85, 0], [h * 1.1, 0.35, h * 0.9], "#6B8E3A"),
    ])


def bush(name, x, z, s=2.2, color=BUSH):
    return obj(name, pos=[x, 0, z], children=[
        deco("Leaves", "Sphere", [0, s * 0.4, 0], [s * 1.3, s * 0.9, s], color),
        deco("Leaves 2", "Sphere", [s * 0.45, s * 0.3, s * 0.2], [s * 0.8, s * 0.7, s * 0.8], color),
    ])


def rock(name, x, z, s=1.5, yaw=0):
    return deco(name, "Cube", [x, s * 0.3, z], [s * 1.4, s * 0.7, s], ROCK, rot=[8, yaw, 4])


def patch(name, x, z, w, d, color, y=0.01):
    """A piece of ground of its own colour (savanna grass, sand)."""
    return deco(name, "Plane", [x, y, z], [w / 10.0, 1, d / 10.0], color)


def pond(name, x, z, r):
    return obj(name, pos=[x, 0, z], children=[
        deco("Shore", "Cylinder", [0, 0.02, 0], [r * 2 + 3, 0.02, r * 1.5 + 3], "#8A7A52"),
        deco("Water", "Cylinder", [0, 0.05, 0], [r * 2, 0.02, r * 1.5], WATER),
    ] + [deco("Reed %d" % i, "Cylinder", [math.cos(i * 0.9) * (r + 0.8), 0.6, math.sin(i * 0.9) * (r * 0.75 + 0.8)],
              [0.08, 0.6, 0.08], REED) for i in range(7)])


def animal(kind, name, x, z, yaw, angry=False):
    """A target (or a lion) from forest_actors.py; aggressive ones flash the player's screen
    when they strike."""
    o = obj(name, pos=[x, 0, z], rot=[0, yaw, 0], prefab="Animal" + kind + ("Aggressive" if angry else ""))
    if angry:
        o["overrides"] = {"Bite": {"components": [{"type": "damageGiver", "DamageImage": "rig/Hud/Hit Flash"}]}}
    else:
        # Grazing on its spot, it keeps the side it shows the hide: the level's shots stay open.
        o["components"] = [{"type": "AnimalGraze", "wanderRadius": 0}]
    return o


def facing_hide(x, z):
    """The yaw that faces the hide from (x, z)."""
    return math.degrees(math.atan2(-x, -z))


def look(frm, to):
    """(position, [pitch, yaw, 0]) of a camera at `frm` looking at `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (frm, [round(pitch, 1), round(yaw, 1), 0])


def ring(prefix, cx, cz, r, n, maker, gap=0.0, **kw):
    """Trees round a clearing; `gap` degrees either side of the way to the hide stay open."""
    out = []
    for i in range(n):
        a = 360.0 * i / n
        if min(a, 360.0 - a) < gap:
            continue
        rad = math.radians(a + 180)  # 0 degrees points back at the hide (south)
        out.append(maker("%s %d" % (prefix, i + 1), round(cx + math.sin(rad) * r, 2), round(cz + math.cos(rad) * r, 2),
                         **kw))
    return out


def level0():
    """A stag alone in a pine glade."""
    return ([animal("Stag", "Stag", 4, 42, 90)] + ring("Pine", 2, 48, 16, 14, pine, gap=60) +
            [bush("Fern 1", -6, 38, 1.2), bush("Fern 2", 10, 46, 1.4), rock("Stone", -3, 50, 1.2)],
            look([-14, 4, 30], [4, 1.2, 42]))


def level1():
    """Two bears at a rocky stream; the second one has seen the hide and comes for it."""
    stream = [deco("Stream", "Cube", [0, 0.03, 56], [140, 0.04, 6], WATER, rot=[0, 4, 0])]
    rocks = [rock("Rock %d" % i, x, z, s) for i, (x, z, s) in
             enumerate([(-14, 52, 2.2), (-4, 58, 1.4), (9, 54, 1.8), (22, 59, 2.5), (-26, 57, 1.6)])]
    trees = [pine("Pine %d" % i, x, z, h) for i, (x, z, h) in
             enumerate([(-30, 70, 11), (-18, 78, 9), (-6, 84, 12), (30, 80, 10), (40, 68, 9), (12, 92, 11)])]
    return ([animal("Bear", "Bear 1", -8, 50, 75), animal("Bear", "Bear 2", 18, 76, facing_hide(18, 76), angry=True)]
            + stream + rocks + trees, look([-20, 5, 28], [0, 1, 55]))


def level2():
    """Three elephants on the savanna, between flat-topped acacias."""
    grass = [patch("Savanna", 0, 75, 160, 90, "#B8A456")]
    trees = [acacia("Acacia %d" % i, x, z, h) for i, (x, z, h) in
             enumerate([(-38, 78, 7), (-5, 100, 6), (40, 88, 7.5), (14, 62, 5), (-26, 95, 6)])]
    return ([animal("Elephant", "Elephant 1", -22, 70, 80), animal("Elephant", "Elephant 2", 4, 86, 100),
             animal("Elephant", "Elephant 3", 28, 64, 250)] + grass + trees, look([-45, 8, 40], [4, 2, 75]))


def level3():
    """Four boars in the undergrowth, three rooting among the bushes and one that charges."""
    bushes = [bush("Bush %d" % i, x, z, s) for i, (x, z, s) in
              enumerate([(-12, 37, 2.6), (-5, 45, 2.4), (7, 35, 2.2), (-17, 42, 2.0), (2, 40, 1.8), (12, 43, 2.5),
                         (-9, 50, 2.2), (18, 38, 2.0)])]
    trees = [leafy("Oak %d" % i, x, z, h) for i, (x, z, h) in
             enumerate([(-22, 55, 9), (-8, 62, 8), (10, 58, 10), (24, 52, 8), (32, 66, 9)])]
    return ([animal("Boar", "Boar 1", -11, 38, 90), animal("Boar", "Boar 2", -4, 44, 270),
             animal("Boar", "Boar 3", 8, 36, 80), animal("Boar", "Boar 4", 26, 62, facing_hide(26, 62), angry=True)]
            + bushes + trees, look([-24, 5, 22], [0, 0.5, 40]))


def level4():
    """Three hippos round a pond in the reeds."""
    return ([animal("Hippo", "Hippo 1", -16, 45, 60), animal("Hippo", "Hippo 2", 13, 43, 290),
             animal("Hippo", "Hippo 3", 3, 72, 90), pond("Pond", 0, 57, 11)] +
            [leafy("Willow %d" % i, x, z, 9, "#4F7A3A") for i, (x, z) in enumerate([(-30, 62), (24, 70), (-10, 85)])],
            look([-30, 6, 30], [0, 1, 55]))


def level5():
    """A herd of five zebras on open grass; a lion stalks them and turns on the hide."""
    herd = [animal("Zebra", "Zebra %d" % (i + 1), x, z, yaw) for i, (x, z, yaw) in
            enumerate([(-15, 50, 90), (-8, 58, 100), (0, 52, 80), (9, 60, 95), (16, 48, 85)])]
    grass = [patch("Grassland", 0, 65, 160, 80, "#9DAE4E")]
    trees = [acacia("Acacia %d" % i, x, z, h) for i, (x, z, h) in enumerate([(-40, 75, 6), (35, 82, 7), (5, 95, 6)])]
    lion = animal("Lion", "Lion", -45, 72, facing_hide(-45, 72), angry=True)
    return herd + [lion] + grass + trees, look([-30, 6, 28], [0, 1, 55])


def level6():
    """Two stags and a bear in an autumn wood."""
    trees = [leafy("Beech %d" % i, x, z, h, c) for i, (x, z, h, c) in
             enumerate([(-25, 55, 10, AUTUMN), (-14, 64, 9, GOLD), (-2, 70, 11, AUTUMN), (14, 62, 9, GOLD),
                        (28, 50, 10, AUTUMN), (34, 66, 9, GOLD), (-34, 44, 8, GOLD)])]
    leaves = [patch("Fallen Leaves", 0, 52, 90, 40, "#8C6A34")]
    return ([animal("Stag", "Stag 1", -12, 46, 90), animal("Stag", "Stag 2", 6, 55, 270),
             animal("Bear", "Bear", 21, 40, 250), bush("Bush", 24, 38, 2.0, "#8C5A2A")] + trees + leaves,
            look([-26, 5, 30], [4, 1, 47]))


def level7():
    """Two stags and a bear by a forest river, an elephant wading across it."""
    river = [deco("River", "Cube", [10, 0.03, 72], [160, 0.04, 10], WATER, rot=[0, -8, 0])]
    trees = ring("Pine", 0, 60, 38, 16, pine, gap=70)
    return ([animal("Stag", "Stag 1", -18, 50, 80), animal("Stag", "Stag 2", -6, 60, 100),
             animal("Bear", "Bear", 12, 45, 260), animal("Elephant", "Elephant", 30, 80, 95)] + river + trees,
            look([-28, 6, 30], [6, 1, 58]))


def level8():
    """A waterhole: two zebras, a hippo and an elephant drinking, and a bear coming for the hide."""
    return ([animal("Zebra", "Zebra 1", -20, 55, 90), animal("Zebra", "Zebra 2", -12, 61, 80),
             animal("Hippo", "Hippo", 6, 60, 270), animal("Elephant", "Elephant", 25, 88, 100),
             animal("Bear", "Bear", 42, 70, facing_hide(42, 70), angry=True), pond("Waterhole", 4, 72, 10),
             patch("Dry Grass", 0, 70, 150, 80, "#B3A55E")] +
            [acacia("Acacia %d" % i, x, z, h) for i, (x, z, h) in enumerate([(-35, 80, 6), (38, 95, 7), (-5, 98, 6)])],
            look([-32, 7, 34], [6, 1, 66]))


def level9():
    """The whole forest: eight animals of five kinds spread over meadow, bush and pond, and a
    lion that charges the hide."""
    cover = [bush("Bush %d" % i, x, z, s) for i, (x, z, s) in
             enumerate([(-15, 39, 2.4), (-7, 43, 2.2), (-11, 46, 2.0), (-31, 63, 2.6)])]
    trees = [pine("Pine %d" % i, x, z, h) for i, (x, z, h) in
             enumerate([(-42, 70, 11), (-22, 80, 10), (0, 88, 12), (14, 110, 10), (46, 92, 11), (-50, 50, 9)])]
    return ([animal("Bear", "Bear", -30, 60, 80), animal("Boar", "Boar 1", -14, 40, 90),
             animal("Boar", "Boar 2", -8, 44, 270), animal("Elephant", "Elephant", 20, 96, 100),
             animal("Hippo", "Hippo", 36, 70, 280), animal("Stag", "Stag 1", -2, 70, 90),
             animal("Stag", "Stag 2", 8, 62, 270), animal("Zebra", "Zebra", 18, 50, 95),
             animal("Lion", "Lion", 50, 40, facing_hide(50, 40), angry=True), pond("Pond", 40, 78, 8)]
            + cover + trees, look([-40, 9, 30], [6, 1, 60]))


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9]


def hide():
    """The hunting hide round the player's eye: a floor, a low front wall of planks, walls at the
    back, the front posts and a camouflaged roof, open to the north and the flanks."""
    wood, dark, net = "#7A5A3A", "#5A4028", "#4C5E34"
    parts = [
        deco("Floor", "Cube", [0, 0.05, 0], [3.2, 0.1, 3.2], dark),
        deco("Front Wall", "Cube", [0, 0.55, 1.55], [3.2, 1.0, 0.1], wood),
        deco("Back Wall", "Cube", [0, 1.2, -1.55], [3.2, 2.3, 0.1], wood),
        # The side walls close the back half only: the view stays open to the flanks, where
        # the chargers come from.
        deco("Left Wall", "Cube", [-1.55, 1.0, -0.8], [0.1, 1.9, 1.6], wood),
        deco("Right Wall", "Cube", [1.55, 1.0, -0.8], [0.1, 1.9, 1.6], wood),
        deco("Roof", "Cube", [0, 2.45, 0.1], [3.6, 0.12, 3.6], net),
        deco("Net", "Cube", [0, 2.3, 1.75], [3.6, 0.35, 0.06], net),
    ]
    for i, x in enumerate([-1.55, 1.55]):
        parts.append(deco("Post %d" % (i + 1), "Cube", [x, 1.2, 1.55], [0.16, 2.4, 0.16], dark))
    return obj("Hide", children=parts)


def world():
    ground = part("Ground", "Plane", [0, 0, 40], [60, 1, 60], "#5E7F3A", collider=False,
                  extra=[{"type": "BoxCollider", "size": [10, 0.02, 10], "center": [0, -0.01, 0]}])
    # Far off and half in the fog: few and simple, since every renderer costs its culling.
    forest = ring("Far Pine", 0, 40, 170, 22, far_pine)
    forest += ring("Far Oak", 0, 40, 140, 11, leafy, h=14)
    return [
        obj("Sun", rot=[40, 25, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.05,
                                                 "color": "#FFF0D8"}]),
        ground, hide(), obj("Far Forest", children=forest),
    ]


# The infrared view: a camera under the player's, drawing the "Animal" layer over everything
# in one hot colour with the player's zoom. LevelsContoller switches it (and the red filter
# on "FPSCamera") on for five seconds.
ANIMAL_CAMERA = obj("AnimalCamera", components=[{
    "type": "Camera", "enabled": False, "depth": 0.5, "clearFlags": "Depth", "cullingMask": 1 << 9,
    "nearClipPlane": 0.1, "farClipPlane": 900, "fieldOfViewFrom": "rig/Player/FPSCamera",
    "replacementColor": "#FFE24A"}])


def build():
    levels, spots, views, kills = [], [], [], []
    for i, make in enumerate(LEVELS):
        content, view = make()
        levels.append(obj("Forest Level %d" % i, children=content))
        spots.append((EYE, 0))
        views.append(view)
        kills.append(len(STORIES[i]))
    return {
        "world": world(),
        "lighting": {"type": "SceneLighting", "ambientLight": "#5E6B58", "fog": True, "fogColor": "#A9B8A0",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.0075, "skyColor": "#8DB0C8",
                     "horizonColor": "#C8D4C0", "groundColor": "#3A4A2A"},
        "levels": levels, "spots": spots, "views": views,
        "kills": kills, "times": TIMES,
        "extra": [],
        "player": [{"type": "DamageCharacter", "TotalHealth": 100, "currentHealth": 100, "HealthBar": "healthFill"}],
        "eye": [ANIMAL_CAMERA],
        "ui": [],
    }
