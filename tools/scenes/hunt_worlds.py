"""The six terrorist-hunt maps as data: one generator, six parameter sets (look, prop kinds,
layout seed). hunt_maps.py turns each `World` into a scene.

Every map is the same street plan: an 80 x 80 yard walled all round (inside x, z in -40..40),
five lanes each way at -36, -18, 0, 18 and 36, and sixteen blocks of 13 x 13 between them.
Everything solid stands inside a block, so the lanes stay open ground: the patrol routes run
along them (every leg a straight walk down a lane), and the player starts at the lane ends by
the wall, looking down a lane at the routes nearest to them. The blocks' props are the cover
that lets the player close in on a patrol.

Heights: the ground's top is y = 0; waypoints and player starts (the commando's feet) lie on it.
"""
import math
import random

from scenelib import obj, part

from hunt_base import World

HALF = 40.0
LANES = [-36.0, -18.0, 0.0, 18.0, 36.0]
BLOCKS = [-27.0, -9.0, 9.0, 27.0]
ROOM = 6.5          # half the side of a block: solid props stay inside it
LANE_CLEAR = 2.5    # half the open width of a lane (18 / 2 - ROOM)
WALL_HEIGHT = 5.0
GROUPS_PER_SET = 16
TERRORIST = "HuntTerrorist"

# Player starts: at the lane ends by the wall, looking in (yaw 0 looks along +z).
STARTS = [(0, -36, 0), (-36, 0, 90), (36, 0, 270), (0, 36, 180),
          (-36, -36, 0), (36, 36, 180), (36, -36, 270), (-36, 36, 90)]
# Each route set keeps to its own side of the lane, so two sets never walk the same line.
SET_OFFSETS = [-1.2, 1.2, -0.4, 0.4]


def box(name, pos, size, colour, collider=True, rot=None):
    return part(name, "Cube", pos, size, colour, rot=rot, collider=collider)


def cyl(name, pos, radius, height, colour, collider=True, rot=None):
    return part(name, "Cylinder", pos, [radius * 2, height / 2, radius * 2], colour, rot=rot, collider=collider)


def group(name, pos, kids, rot=None):
    return obj(name, pos=pos, rot=rot, children=kids)


def shade(colour, factor):
    c = colour.lstrip("#")
    rgb = [min(255, int(int(c[i:i + 2], 16) * factor)) for i in (0, 2, 4)]
    return "#%02X%02X%02X" % tuple(rgb)


# --- block kinds, one set per look. Each returns the parts of one block round (cx, cz). ---

def yard_containers(name, cx, cz, rng, pal):
    kids = []
    rows = rng.choice([2, 3])
    along_x = rng.random() < 0.5
    for r in range(rows):
        offset = -4.0 + r * (8.0 / max(1, rows - 1)) if rows > 1 else 0.0
        for level in range(rng.choice([1, 1, 2])):
            colour = rng.choice(pal["accents"])
            size = [6.1, 2.6, 2.4] if along_x else [2.4, 2.6, 6.1]
            pos = [rng.uniform(-0.3, 0.3), 1.3 + level * 2.6, offset] if along_x else \
                [offset, 1.3 + level * 2.6, rng.uniform(-0.3, 0.3)]
            kids.append(box("Container %d.%d" % (r, level), pos, size, colour))
            ribs = [6.0, 0.12, 2.46] if along_x else [2.46, 0.12, 6.0]
            kids.append(box("Rim %d.%d" % (r, level), [pos[0], pos[1] + 1.3, pos[2]], ribs, shade(colour, 0.7),
                            collider=False))
    return [group(name, [cx, 0, cz], kids)]


def yard_shed(name, cx, cz, rng, pal):
    w, d, h = rng.uniform(9, 12), rng.uniform(7, 10), rng.uniform(4, 5.5)
    wall = pal["building"]
    kids = [box("Walls", [0, h / 2, 0], [w, h, d], wall),
            box("Roof", [0, h + 0.15, 0], [w + 0.6, 0.3, d + 0.6], pal["roof"], collider=False),
            box("Door", [0, 1.6, -d / 2 - 0.02], [3.2, 3.2, 0.06], "#3A3F44", collider=False),
            box("Sign", [0, h - 0.6, -d / 2 - 0.03], [w * 0.5, 0.6, 0.05], rng.choice(pal["accents"]), collider=False)]
    for i in range(3):
        kids.append(box("Stripe %d" % i, [0, 0.5 + i * 1.0, -d / 2 - 0.04], [3.0, 0.08, 0.04], "#2A2E33",
                        collider=False))
    kids.append(cyl("Barrel", [w / 2 - 0.6, 0.6, -d / 2 - 0.8], 0.4, 1.2, "#7A2E22"))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def yard_crane(name, cx, cz, rng, pal):
    yellow = "#D9A21E"
    kids = []
    for i, (x, z) in enumerate([(-5.6, -5.6), (5.6, -5.6), (-5.6, 5.6), (5.6, 5.6)]):
        kids.append(box("Leg %d" % i, [x, 5, z], [0.6, 10, 0.6], yellow))
    kids += [box("Beam N", [0, 10.3, 5.6], [12, 0.8, 0.8], yellow, collider=False),
             box("Beam S", [0, 10.3, -5.6], [12, 0.8, 0.8], yellow, collider=False),
             box("Bridge", [0, 10.9, 0], [1.2, 0.6, 12], shade(yellow, 0.8), collider=False),
             box("Trolley", [0, 10.2, 1.0], [1.6, 0.8, 1.6], "#3A3F44", collider=False),
             box("Cable", [0, 7.6, 1.0], [0.06, 4.4, 0.06], "#202020", collider=False),
             box("Hook", [0, 5.3, 1.0], [0.5, 0.3, 0.5], "#202020", collider=False),
             box("Load", [0, 1.3, 0], [6.1, 2.6, 2.4], rng.choice(pal["accents"]))]
    return [group(name, [cx, 0, cz], kids)]


def yard_open(name, cx, cz, rng, pal):
    kids = []
    for i in range(rng.randint(3, 5)):
        x, z = rng.uniform(-5, 5), rng.uniform(-5, 5)
        if rng.random() < 0.5:
            kids.append(cyl("Barrel %d" % i, [x, 0.6, z], 0.4, 1.2, rng.choice(["#7A2E22", "#2F5F8F", "#3E6B3A"])))
        else:
            kids.append(box("Pallet %d" % i, [x, 0.55, z], [1.2, 1.1, 1.2], "#8A6A3E", rot=[0, rng.uniform(0, 90), 0]))
    return [group(name, [cx, 0, cz], kids)]


def town_house(name, cx, cz, rng, pal):
    w, d, h = rng.uniform(8, 12.5), rng.uniform(8, 12.5), rng.uniform(3.2, 5.5)
    wall = rng.choice(pal["walls"])
    kids = [box("Walls", [0, h / 2, 0], [w, h, d], wall),
            box("Parapet", [0, h + 0.2, 0], [w + 0.2, 0.4, d + 0.2], shade(wall, 0.9), collider=False),
            box("Door", [rng.uniform(-w / 4, w / 4), 1.1, -d / 2 - 0.02], [1.2, 2.2, 0.06], pal["trim"], collider=False)]
    for i in range(2):
        kids.append(box("Window %d" % i, [(-1 + 2 * i) * w / 3, h * 0.62, -d / 2 - 0.02], [0.8, 0.7, 0.06], "#3A2A1E",
                        collider=False))
    if rng.random() < 0.6:
        tw, td = w * 0.45, d * 0.45
        kids.append(box("Upper", [w / 4 - tw / 2 + 0.2, h + 1.4, d / 4 - td / 2 + 0.2], [tw, 2.8, td], shade(wall, 1.05)))
    for i in range(rng.randint(1, 3)):
        kids.append(box("Beam %d" % i, [(-0.5 + i * 0.5) * w * 0.6, h - 0.4, -d / 2 - 0.25], [0.15, 0.15, 0.5],
                        pal["trim"], collider=False))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def town_arches(name, cx, cz, rng, pal):
    wall = rng.choice(pal["walls"])
    kids = []
    for i, z in enumerate([-4.5, 4.5]):
        kids += [box("Pillar %dW" % i, [-2.2, 2.0, z], [1.0, 4.0, 1.0], wall),
                 box("Pillar %dE" % i, [2.2, 2.0, z], [1.0, 4.0, 1.0], wall),
                 box("Lintel %d" % i, [0, 4.4, z], [5.4, 0.8, 1.0], shade(wall, 0.92)),
                 box("Keystone %d" % i, [0, 4.95, z], [1.2, 0.3, 1.1], pal["trim"], collider=False)]
    kids += [box("Low Wall W", [-5.8, 0.55, 0], [0.6, 1.1, 8.0], shade(wall, 0.95)),
             box("Low Wall E", [5.8, 0.55, 0], [0.6, 1.1, 8.0], shade(wall, 0.95)),
             cyl("Well", [0, 0.45, 0], 0.9, 0.9, "#8C7B6B"),
             cyl("Well Water", [0, 0.91, 0], 0.7, 0.02, "#2E4A5A", collider=False)]
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90]), 0])]


def town_market(name, cx, cz, rng, pal):
    kids = []
    for s, (x, z) in enumerate([(-3.2, -2.5), (3.2, -2.5), (-3.2, 3.5), (3.2, 3.5)][:rng.randint(2, 4)]):
        cloth = rng.choice(["#A8432E", "#C9A13A", "#3F6E8C", "#7E4E8C"])
        for i, (px, pz) in enumerate([(-1.3, -1.0), (1.3, -1.0), (-1.3, 1.0), (1.3, 1.0)]):
            kids.append(box("Stall %d Post %d" % (s, i), [x + px, 1.2, z + pz], [0.12, 2.4, 0.12], pal["trim"],
                            collider=False))
        kids += [box("Stall %d Awning" % s, [x, 2.45, z], [2.9, 0.08, 2.3], cloth, collider=False),
                 box("Stall %d Counter" % s, [x, 0.5, z - 0.6], [2.6, 1.0, 0.8], shade(pal["trim"], 1.2))]
    kids.append(box("Crate", [rng.uniform(-4, 4), 0.45, rng.uniform(-5, -4)], [0.9, 0.9, 0.9], "#8A6A3E"))
    return [group(name, [cx, 0, cz], kids)]


def palm(name, pos, rng):
    h = rng.uniform(4.5, 6.5)
    kids = [cyl("Trunk", [0, h / 2, 0], 0.22, h, "#7A5E3E")]
    for i in range(5):
        a = i * 72 + rng.uniform(-10, 10)
        kids.append(box("Frond %d" % i, [math.sin(math.radians(a)) * 1.1, h - 0.1, math.cos(math.radians(a)) * 1.1],
                        [0.5, 0.08, 2.4], "#4E7A32", rot=[-18, a, 0], collider=False))
    return group(name, pos, kids)


def town_open(name, cx, cz, rng, pal):
    kids = [palm("Palm", [rng.uniform(-3, 3), 0, rng.uniform(-3, 3)], rng)]
    for i in range(rng.randint(2, 3)):
        kids.append(box("Crate %d" % i, [rng.uniform(-5, 5), 0.5, rng.uniform(-5, 5)], [1.0, 1.0, 1.0], "#8A6A3E",
                        rot=[0, rng.uniform(0, 90), 0]))
    return [group(name, [cx, 0, cz], kids)]


def desert_dune(name, cx, cz, rng, pal):
    sx, sz, sy = rng.uniform(10, 13), rng.uniform(9, 12.5), rng.uniform(2.0, 3.2)
    sand = shade(pal["ground"], rng.uniform(0.95, 1.05))
    kids = [part("Dune", "Sphere", [0, -sy * 0.15, 0], [sx, sy, sz], sand, collider=False,
                 extra=[{"type": "BoxCollider", "size": [0.8, 0.7, 0.8]}])]
    if rng.random() < 0.5:
        kids.append(desert_rock("Rock", [rng.uniform(-3, 3), 0, rng.uniform(-3, 3)], rng, pal))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90]), 0])]


def desert_rock(name, pos, rng, pal, scale=1.0):
    s = rng.uniform(1.2, 2.6) * scale
    colour = rng.choice(pal["rocks"])
    return group(name, pos, [
        box("Stone", [0, s * 0.4, 0], [s * 1.4, s, s * 1.1], colour, rot=[rng.uniform(-8, 8), rng.uniform(0, 90), 6]),
        box("Stone Top", [s * 0.2, s * 0.95, 0], [s * 0.8, s * 0.5, s * 0.7], shade(colour, 1.1),
            rot=[0, rng.uniform(0, 90), 12], collider=False)])


def desert_rocks(name, cx, cz, rng, pal):
    kids = [desert_rock("Rock %d" % i, [rng.uniform(-3, 3), 0, rng.uniform(-3, 3)], rng, pal, 1.3 if i == 0 else 1.0)
            for i in range(rng.randint(3, 5))]
    return [group(name, [cx, 0, cz], kids)]


def desert_ruin(name, cx, cz, rng, pal):
    stone = pal["ruin"]
    kids = []
    for i in range(6):
        h = rng.uniform(1.4, 3.6)
        kids.append(box("Wall S %d" % i, [-5 + i * 2, h / 2, -4.5], [2.0, h, 0.8], stone))
    for i in range(4):
        h = rng.uniform(1.0, 3.2)
        kids.append(box("Wall W %d" % i, [-5.4, h / 2, -3 + i * 2], [0.8, h, 2.0], shade(stone, 0.95)))
    kids += [box("Fallen Block", [2.0, 0.35, 1.5], [1.6, 0.7, 0.9], shade(stone, 0.9), rot=[0, 25, 0]),
             cyl("Column", [3.5, 1.6, 3.5], 0.45, 3.2, shade(stone, 1.05)),
             cyl("Broken Column", [-1.0, 0.4, 3.8], 0.45, 0.8, shade(stone, 1.05))]
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def desert_open(name, cx, cz, rng, pal):
    kids = []
    for i in range(rng.randint(1, 3)):
        x, z = rng.uniform(-4.5, 4.5), rng.uniform(-4.5, 4.5)
        kids.append(group("Cactus %d" % i, [x, 0, z], [
            cyl("Stem", [0, 1.3, 0], 0.25, 2.6, "#5C7A3A"),
            cyl("Arm", [0.45, 1.6, 0], 0.16, 1.0, "#5C7A3A", collider=False),
            cyl("Arm Out", [0.3, 1.3, 0], 0.14, 0.5, "#5C7A3A", rot=[0, 0, 90], collider=False)]))
    kids.append(desert_rock("Rock", [rng.uniform(-3, 3), 0, rng.uniform(-3, 3)], rng, pal, 0.7))
    return [group(name, [cx, 0, cz], kids)]


def city_tower(name, cx, cz, rng, pal):
    w, d, h = rng.uniform(10.5, 12.6), rng.uniform(10.5, 12.6), rng.uniform(9, 26)
    colour = rng.choice(pal["walls"])
    kids = [box("Sidewalk", [0, 0.06, 0], [13, 0.12, 13], pal["curb"], collider=False),
            box("Walls", [0, h / 2, 0], [w, h, d], colour),
            box("Cornice", [0, h + 0.2, 0], [w + 0.4, 0.4, d + 0.4], "#5A5550", collider=False),
            box("Shop Front", [0, 1.4, -d / 2 - 0.03], [w * 0.8, 2.0, 0.06], "#2A3A48", collider=False)]
    for f in range(1, max(2, int(h // 3.2))):
        for face, (pos, size) in enumerate([([0, f * 3.2 + 1.2, -d / 2 - 0.03], [w * 0.86, 1.1, 0.05]),
                                            ([0, f * 3.2 + 1.2, d / 2 + 0.03], [w * 0.86, 1.1, 0.05]),
                                            ([-w / 2 - 0.03, f * 3.2 + 1.2, 0], [0.05, 1.1, d * 0.86]),
                                            ([w / 2 + 0.03, f * 3.2 + 1.2, 0], [0.05, 1.1, d * 0.86])]):
            lit = rng.random() < 0.15
            kids.append(box("Windows %d.%d" % (f, face), pos, size,
                            {"color": "#E8D9A0", "emission": "#6A5A28"} if lit else {"color": "#22384E"},
                            collider=False))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def car(name, pos, yaw, colour):
    return group(name, pos, [
        box("Body", [0, 0.65, 0], [1.8, 0.8, 4.2], colour),
        box("Cabin", [0, 1.35, -0.2], [1.6, 0.65, 2.2], shade(colour, 0.85), collider=False),
        box("Glass", [0, 1.35, -0.2], [1.64, 0.45, 2.0], "#22384E", collider=False),
        box("Wheels F", [0, 0.3, 1.3], [1.9, 0.6, 0.6], "#1A1A1A", collider=False),
        box("Wheels B", [0, 0.3, -1.3], [1.9, 0.6, 0.6], "#1A1A1A", collider=False)], rot=[0, yaw, 0])


def city_parking(name, cx, cz, rng, pal):
    kids = [box("Lot", [0, 0.03, 0], [13, 0.06, 13], "#4A4C50", collider=False)]
    for i in range(rng.randint(3, 5)):
        x = -4.8 + i * 2.4
        kids.append(car("Car %d" % i, [x, 0, rng.choice([-3.2, 3.2])], rng.choice([0, 180]), rng.choice(pal["cars"])))
    for i, (x, z) in enumerate([(-6, -6), (6, 6)]):
        kids += [cyl("Lamp %d" % i, [x, 2.5, z], 0.1, 5.0, "#3A3C3F"),
                 box("Lamp %d Head" % i, [x, 5.05, z], [0.7, 0.15, 0.3], "#E8E4D8", collider=False)]
    return [group(name, [cx, 0, cz], kids)]


def city_park(name, cx, cz, rng, pal):
    kids = [box("Sidewalk", [0, 0.06, 0], [13, 0.12, 13], pal["curb"], collider=False),
            box("Lawn", [0, 0.14, 0], [11, 0.06, 11], "#5E7E3E", collider=False)]
    for i in range(rng.randint(2, 4)):
        x, z = rng.uniform(-4, 4), rng.uniform(-4, 4)
        kids.append(group("Tree %d" % i, [x, 0, z], [
            cyl("Trunk", [0, 1.2, 0], 0.2, 2.4, "#6A4E32"),
            part("Crown", "Sphere", [0, 3.2, 0], [2.6, 2.4, 2.6], "#3F6E34", collider=False)]))
    # The bus stop faces the lane by the block's south edge.
    kids += [box("Shelter Roof", [0, 2.5, -5.2], [3.6, 0.12, 1.4], "#9AA5AD", collider=False),
             box("Shelter Back", [0, 1.3, -4.6], [3.6, 2.2, 0.08], {"color": "#8FB3C9", "emission": "#10202A"}),
             box("Shelter Post W", [-1.75, 1.25, -5.7], [0.1, 2.5, 0.1], "#5E6970", collider=False),
             box("Shelter Post E", [1.75, 1.25, -5.7], [0.1, 2.5, 0.1], "#5E6970", collider=False),
             box("Bench", [0, 0.45, -4.9], [2.8, 0.12, 0.45], "#6A4E32", collider=False),
             box("Bus Sign", [2.6, 2.6, -5.8], [0.6, 0.6, 0.05], "#2F80ED", collider=False),
             cyl("Bus Sign Pole", [2.6, 1.3, -5.8], 0.05, 2.6, "#5E6970", collider=False)]
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def pine(name, pos, rng, pal):
    h = rng.uniform(3.5, 6.0)
    kids = [cyl("Trunk", [0, 0.6, 0], 0.22, 1.2, "#5A4030", collider=False),
            part("Boughs", "Cone", [0, 1.2 + h * 0.3, 0], [h * 0.55, h * 0.3, h * 0.55], pal["pine"], collider=False,
                 extra=[{"type": "BoxCollider", "size": [0.5, 1.4, 0.5]}]),
            part("Top", "Cone", [0, 1.2 + h * 0.7, 0], [h * 0.38, h * 0.22, h * 0.38], shade(pal["pine"], 1.1),
                 collider=False),
            part("Snow Cap", "Cone", [0, 1.2 + h * 0.86, 0], [h * 0.16, h * 0.08, h * 0.16], "#F4F7FA", collider=False)]
    return group(name, pos, kids)


def snow_pines(name, cx, cz, rng, pal):
    kids = [pine("Pine %d" % i, [rng.uniform(-5, 5), 0, rng.uniform(-5, 5)], rng, pal) for i in range(rng.randint(4, 7))]
    return [group(name, [cx, 0, cz], kids)]


def snow_cabin(name, cx, cz, rng, pal):
    w, d, h = rng.uniform(7, 9), rng.uniform(6, 8), 3.0
    logs = "#6E4A30"
    kids = [box("Walls", [0, h / 2, 0], [w, h, d], logs),
            box("Roof N", [0, h + 0.9, d / 4], [w + 0.8, 0.25, d / 2 + 1.0], "#4A3226", rot=[-30, 0, 0], collider=False),
            box("Roof S", [0, h + 0.9, -d / 4], [w + 0.8, 0.25, d / 2 + 1.0], "#4A3226", rot=[30, 0, 0], collider=False),
            box("Snow N", [0, h + 1.05, d / 4], [w + 0.8, 0.12, d / 2 + 0.9], "#F4F7FA", rot=[-30, 0, 0], collider=False),
            box("Snow S", [0, h + 1.05, -d / 4], [w + 0.8, 0.12, d / 2 + 0.9], "#F4F7FA", rot=[30, 0, 0], collider=False),
            box("Gable", [0, h + 0.6, 0], [w - 0.1, 1.2, d * 0.5], logs, collider=False),
            box("Chimney", [w / 3, h + 1.6, 0.8], [0.7, 2.2, 0.7], "#7E7A76", collider=False),
            box("Door", [0, 1.0, -d / 2 - 0.02], [1.1, 2.0, 0.06], "#3A2A1E", collider=False),
            box("Window", [w / 4, 1.7, -d / 2 - 0.02], [0.9, 0.8, 0.06], {"color": "#E8C070", "emission": "#5A3A10"},
                collider=False),
            box("Woodpile", [-w / 2 - 0.6, 0.5, 0], [0.9, 1.0, 2.4], "#8A6A3E")]
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def snow_rocks(name, cx, cz, rng, pal):
    kids = []
    for i in range(rng.randint(3, 4)):
        s = rng.uniform(1.4, 2.8)
        x, z = rng.uniform(-4, 4), rng.uniform(-4, 4)
        kids += [box("Rock %d" % i, [x, s * 0.4, z], [s * 1.3, s, s], "#7E8489", rot=[4, rng.uniform(0, 90), 0]),
                 box("Rock %d Snow" % i, [x, s * 0.92, z], [s * 1.2, 0.15, s * 0.9], "#F4F7FA",
                     rot=[4, rng.uniform(0, 90), 0], collider=False)]
    kids.append(pine("Pine", [rng.uniform(-5, 5), 0, rng.uniform(-5, 5)], rng, pal))
    return [group(name, [cx, 0, cz], kids)]


def snow_open(name, cx, cz, rng, pal):
    kids = [part("Drift %d" % i, "Sphere", [rng.uniform(-4, 4), -0.2, rng.uniform(-4, 4)],
                 [rng.uniform(2.5, 4), 1.2, rng.uniform(2, 3)], "#EEF3F6", collider=False,
                 extra=[{"type": "BoxCollider", "size": [0.8, 0.7, 0.8]}]) for i in range(rng.randint(2, 3))]
    kids.append(box("Sled", [rng.uniform(-3, 3), 0.25, rng.uniform(-3, 3)], [0.8, 0.3, 1.8], "#A8432E"))
    return [group(name, [cx, 0, cz], kids)]


def aztec_pyramid(name, cx, cz, rng, pal):
    stone = pal["stone"]
    tiers = rng.randint(3, 4)
    kids = []
    for i in range(tiers):
        s = 12.5 - i * 2.8
        kids.append(box("Tier %d" % i, [0, 0.8 + i * 1.6, 0], [s, 1.6, s], shade(stone, 1.0 - i * 0.05)))
        kids.append(box("Moss %d" % i, [0, 1.62 + i * 1.6, 0], [s - 0.2, 0.05, s - 0.2], "#5E7A3A", collider=False))
    top = tiers * 1.6
    kids += [box("Shrine", [0, top + 1.1, 0], [3.0, 2.2, 3.0], shade(stone, 0.85)),
             box("Shrine Door", [0, top + 0.8, -1.52], [1.0, 1.6, 0.06], "#1E1A14", collider=False),
]
    # The stair up the south face: a step on each ledge.
    for i in range(1, tiers + 1):
        s = 12.5 - (i - 1) * 2.8
        kids.append(box("Step %d" % i, [0, 0.8 + (i - 1) * 1.6, -s / 2 - 0.02], [2.4, 1.6, 0.06], shade(stone, 1.15),
                        collider=False))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


def aztec_pillars(name, cx, cz, rng, pal):
    stone = pal["stone"]
    kids = [box("Floor", [0, 0.05, 0], [12.5, 0.1, 12.5], shade(stone, 1.1), collider=False)]
    for i, x in enumerate([-4.5, 0, 4.5]):
        for j, z in enumerate([-4, 4]):
            if rng.random() < 0.25:
                kids.append(cyl("Fallen %d.%d" % (i, j), [x, 0.4, z], 0.4, 3.0, stone, rot=[90, 0, 0]))
                continue
            kids += [cyl("Pillar %d.%d" % (i, j), [x, 2.2, z], 0.45, 4.4, stone),
                     box("Capital %d.%d" % (i, j), [x, 4.5, z], [1.2, 0.3, 1.2], shade(stone, 0.9), collider=False),
                     box("Vine %d.%d" % (i, j), [x + 0.46, 2.0, z], [0.06, 2.8, 0.5], "#3F6E2A", collider=False)]
    kids.append(box("Altar", [0, 0.6, 0], [2.0, 1.2, 1.2], shade(stone, 0.8)))
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90]), 0])]


def aztec_jungle(name, cx, cz, rng, pal):
    kids = []
    for i in range(rng.randint(3, 5)):
        x, z = rng.uniform(-4.5, 4.5), rng.uniform(-4.5, 4.5)
        h = rng.uniform(4, 7)
        kids.append(group("Tree %d" % i, [x, 0, z], [
            cyl("Trunk", [0, h / 2, 0], 0.3, h, "#5A4030"),
            part("Canopy", "Sphere", [0, h, 0], [4.0, 2.2, 4.0], rng.choice(pal["leaves"]), collider=False)]))
    for i in range(rng.randint(2, 4)):
        kids.append(part("Bush %d" % i, "Sphere", [rng.uniform(-5, 5), 0.5, rng.uniform(-5, 5)], [1.8, 1.2, 1.8],
                         rng.choice(pal["leaves"]), collider=False, extra=[{"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]))
    return [group(name, [cx, 0, cz], kids)]


def aztec_head(name, cx, cz, rng, pal):
    stone = pal["stone"]
    kids = [box("Head", [0, 1.4, 0], [2.6, 2.8, 2.4], shade(stone, 0.9)),
            box("Brow", [0, 2.2, -1.25], [2.4, 0.4, 0.2], shade(stone, 0.75), collider=False),
            box("Mouth", [0, 0.9, -1.22], [1.4, 0.25, 0.1], "#2A261E", collider=False),
            part("Bush", "Sphere", [3.5, 0.5, 2.5], [2.2, 1.2, 2.0], rng.choice(pal["leaves"]), collider=False,
                 extra=[{"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]),
            box("Block", [-3.5, 0.5, -2.5], [1.4, 1.0, 1.0], stone)]
    return [group(name, [cx, 0, cz], kids, rot=[0, rng.choice([0, 90, 180, 270]), 0])]


# --- the six looks ---

THEMES = {
    "Endless": {
        "look": "industrial yard", "seed": 1601, "manager": "WavesManager", "music": "music_hunt",
        "kinds": [yard_containers, yard_containers, yard_shed, yard_crane, yard_open],
        "pal": {"ground": "#6A6862", "lane": "#55534E", "line": "#D9B84A", "wall": "#8A8780", "wall_top": "#5E5C58",
                "building": "#8C949A", "roof": "#5E6970",
                "accents": ["#B5462F", "#2F5F8F", "#3E7A47", "#C98A2B", "#7A7F86", "#8C3F6A"]},
        "lighting": {"type": "SceneLighting", "ambientLight": "#6A6E74", "fog": True, "fogColor": "#B9C0C6",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.006, "skyColor": "#8FA9BF",
                     "horizonColor": "#C9D0D6", "groundColor": "#4A4A48"},
        "sun": ([48, -35, 0], 1.05, "#FFF0DA"),
        "backdrop": "tanks",
    },
    "Only_de_dust": {
        "look": "dusty town", "seed": 1602, "manager": "EnemySpawningManager", "music": "music_hunt",
        "kinds": [town_house, town_house, town_arches, town_market, town_open],
        "pal": {"ground": "#C9A66B", "lane": "#B8945C", "line": None, "wall": "#C8A274", "wall_top": "#A8845A",
                "walls": ["#D8B582", "#CFA06A", "#E0C494", "#C89A66"], "trim": "#7A5A3A"},
        "lighting": {"type": "SceneLighting", "ambientLight": "#7A6A58", "fog": True, "fogColor": "#E0C49A",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.008, "skyColor": "#9DB7CF",
                     "horizonColor": "#E8D2AE", "groundColor": "#6A5236"},
        "sun": ([55, -20, 0], 1.2, "#FFE6BE"),
        "backdrop": "houses",
    },
    "Only_de_desert": {
        "look": "desert", "seed": 1603, "manager": "WavesManager", "music": None,
        "kinds": [desert_dune, desert_rocks, desert_ruin, desert_ruin, desert_open],
        "pal": {"ground": "#D6B27A", "lane": "#CBA56C", "line": None, "wall": "#B89A74", "wall_top": "#9C7E5A",
                "rocks": ["#9C7A5A", "#8A6A4E", "#A88A66"], "ruin": "#B89A74"},
        "lighting": {"type": "SceneLighting", "ambientLight": "#80705C", "fog": True, "fogColor": "#E8CFA0",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.007, "skyColor": "#7FA6CC",
                     "horizonColor": "#F0DDB4", "groundColor": "#7A6040"},
        "sun": ([62, 30, 0], 1.3, "#FFF2D0"),
        "backdrop": "dunes",
    },
    "Only_de_city": {
        "look": "city streets", "seed": 1604, "manager": "EnemySpawningManager", "music": "music_hunt",
        "kinds": [city_tower, city_tower, city_tower, city_parking, city_park],
        "pal": {"ground": "#3A3C3F", "lane": "#34363A", "line": "#E8E4D8", "wall": "#7E8B92", "wall_top": "#5E6970",
                "curb": "#9A9690", "walls": ["#B9A68C", "#8C7B6B", "#C4B8A8", "#7E8B92", "#A0624A", "#9AA5AD"],
                "cars": ["#B03A2E", "#2F5F8F", "#D8D4CC", "#2A2A2E", "#C9A13A"]},
        "lighting": {"type": "SceneLighting", "ambientLight": "#6E7580", "fog": True, "fogColor": "#C9D2DA",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.006, "skyColor": "#7FA8D0",
                     "horizonColor": "#D6DEE6", "groundColor": "#4A4A48"},
        "sun": ([45, -40, 0], 1.0, "#FFF4E0"),
        "backdrop": "towers",
    },
    "Only_de_snow": {
        "look": "snow", "seed": 1605, "manager": "WavesManager", "music": "music_hunt",
        "kinds": [snow_pines, snow_pines, snow_cabin, snow_rocks, snow_open],
        "pal": {"ground": "#E4EBF0", "lane": "#D2DBE2", "line": None, "wall": "#6B5440", "wall_top": "#F4F7FA",
                "pine": "#2F5A3E"},
        "lighting": {"type": "SceneLighting", "ambientLight": "#7A8696", "fog": True, "fogColor": "#D8E2EA",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.010, "skyColor": "#A9BCCF",
                     "horizonColor": "#E2EAF0", "groundColor": "#8A96A0"},
        "sun": ([30, -60, 0], 0.9, "#EAF0FF"),
        "backdrop": "pines",
    },
    "Only_de_aztec": {
        "look": "temple ruins", "seed": 1606, "manager": "EnemySpawningManager", "music": None,
        "kinds": [aztec_pyramid, aztec_pillars, aztec_jungle, aztec_jungle, aztec_head],
        "pal": {"ground": "#5E7A3A", "lane": "#8E8A6E", "line": None, "wall": "#7E7A62", "wall_top": "#4E6A30",
                "stone": "#9A9478", "leaves": ["#3F6E2A", "#4E7E34", "#2F5A24"]},
        "lighting": {"type": "SceneLighting", "ambientLight": "#5E6B58", "fog": True, "fogColor": "#A9B8A0",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.010, "skyColor": "#8DB0C8",
                     "horizonColor": "#C8D4BC", "groundColor": "#3A4A2A"},
        "sun": ([50, 60, 0], 1.0, "#FFF0D0"),
        "backdrop": "jungle",
    },
}
MAP_NAMES = list(THEMES)


# --- what every map shares ---

def ground_and_walls(pal):
    size = HALF * 2
    objects = [part("Ground", "Cube", [0, -0.5, 0], [size + 2, 1, size + 2], pal["ground"]),
               part("Outer Ground", "Plane", [0, -0.05, 0], [400, 1, 400], shade(pal["ground"], 0.85), collider=False)]
    for i, c in enumerate(LANES):
        objects.append(box("Lane X %d" % i, [0, 0.005, c], [size, 0.01, LANE_CLEAR * 2], pal["lane"], collider=False))
        objects.append(box("Lane Z %d" % i, [c, 0.006, 0], [LANE_CLEAR * 2, 0.01, size], pal["lane"], collider=False))
        if pal.get("line"):
            for j in range(-9, 10):
                objects.append(box("Line X %d.%d" % (i, j), [j * 4.0, 0.012, c], [1.8, 0.01, 0.15], pal["line"],
                                   collider=False))
    t = 1.0
    for name, pos, scale in [("Wall N", [0, WALL_HEIGHT / 2, HALF + t / 2], [size + 2 * t, WALL_HEIGHT, t]),
                             ("Wall S", [0, WALL_HEIGHT / 2, -HALF - t / 2], [size + 2 * t, WALL_HEIGHT, t]),
                             ("Wall E", [HALF + t / 2, WALL_HEIGHT / 2, 0], [t, WALL_HEIGHT, size]),
                             ("Wall W", [-HALF - t / 2, WALL_HEIGHT / 2, 0], [t, WALL_HEIGHT, size])]:
        objects.append(part(name, "Cube", pos, scale, pal["wall"]))
        top = [scale[0] + 0.2, 0.3, scale[2] + 0.2]
        objects.append(box(name + " Top", [pos[0], WALL_HEIGHT + 0.15, pos[2]], top, pal["wall_top"], collider=False))
    return objects


def backdrop(kind, pal, rng):
    """Far scenery outside the walls, so the skyline reads as the place; nothing to touch."""
    out = []
    for i in range(20):
        a = i * 18 + rng.uniform(-5, 5)
        r = rng.uniform(58, 80)
        x, z = math.sin(math.radians(a)) * r, math.cos(math.radians(a)) * r
        if kind == "tanks":
            h = rng.uniform(6, 14)
            out.append(cyl("Far Tank %d" % i, [x, h / 2, z], rng.uniform(3, 6), h, rng.choice(["#9AA0A6", "#C9C2B6"]),
                           collider=False))
        elif kind in ("houses", "towers"):
            h = rng.uniform(6, 12) if kind == "houses" else rng.uniform(20, 45)
            colour = rng.choice(pal["walls"])
            out.append(box("Far Building %d" % i, [x, h / 2, z], [rng.uniform(8, 14), h, rng.uniform(8, 14)], colour,
                           rot=[0, a, 0], collider=False))
        elif kind == "dunes":
            out.append(part("Far Dune %d" % i, "Sphere", [x, -2, z], [rng.uniform(20, 34), rng.uniform(7, 12),
                                                                     rng.uniform(14, 24)],
                            shade(pal["ground"], rng.uniform(0.9, 1.05)), rot=[0, a, 0], collider=False))
        elif kind == "pines":
            h = rng.uniform(8, 14)
            out.append(part("Far Pine %d" % i, "Cone", [x, h / 2, z], [h * 0.5, h / 2, h * 0.5], pal["pine"],
                            collider=False))
            out.append(part("Far Hill %d" % i, "Sphere", [x * 1.3, -4, z * 1.3], [40, 18, 30], "#F0F4F7",
                            collider=False))
        elif kind == "jungle":
            out.append(part("Far Canopy %d" % i, "Sphere", [x, rng.uniform(5, 8), z],
                            [rng.uniform(10, 16), rng.uniform(6, 10), rng.uniform(10, 16)], rng.choice(pal["leaves"]),
                            collider=False))
    return out


def segments():
    """Every lane stretch between two crossings: ((x0, z0), (x1, z1))."""
    out = []
    for c in LANES:
        for a, b in zip(LANES, LANES[1:]):
            out.append(((a, c), (b, c)))   # along x
            out.append(((c, a), (c, b)))   # along z
    return out


def on_stretch(s, x, z):
    (x0, z0), (x1, z1) = s
    return min(x0, x1) <= x <= max(x0, x1) and min(z0, z1) <= z <= max(z0, z1)


def route_sets(seed):
    """Four sets of patrol groups. A set's first groups are the stretches of the lane its own
    player start looks down (the early levels spawn there, in view but not at arm's length),
    then the stretches nearest that start; the rest are spread over the map."""
    rng = random.Random(seed * 7 + 3)
    # No set patrols the stretch a player start stands on: a soldier must not appear at arm's length.
    open_stretches = [s for s in segments() if not any(on_stretch(s, x, z) for x, z, _ in STARTS)]
    sets = []
    for k in range(4):
        sx, sz, yaw = STARTS[k]
        fx, fz = round(math.sin(math.radians(yaw))), round(math.cos(math.radians(yaw)))
        offset = SET_OFFSETS[k]

        def key(s):
            (x0, z0), (x1, z1) = s
            mx, mz = (x0 + x1) / 2 - sx, (z0 + z1) / 2 - sz
            dist = math.hypot(mx, mz)
            ahead = abs(mx * fz - mz * fx) < 0.1 and mx * fx + mz * fz > 0
            return (not ahead, dist)
        ordered = sorted(open_stretches, key=key)
        near, rest = ordered[:6], ordered[6:]
        rng.shuffle(rest)
        chosen = near + rest[:GROUPS_PER_SET - 6]
        groups = []
        for (x0, z0), (x1, z1) in chosen:
            along_x = z0 == z1
            # Keep off the crossings' corners by a stride, and on the set's own side of the lane.
            if along_x:
                pts = [(x0 + 2.5, z0 + offset), ((x0 + x1) / 2, z0 + offset), (x1 - 2.5, z0 + offset)]
            else:
                pts = [(x0 + offset, z0 + 2.5), (x0 + offset, (z0 + z1) / 2), (x0 + offset, z1 - 2.5)]
            if rng.random() < 0.5:
                pts.reverse()
            groups.append([(round(x, 2), 0.0, round(z, 2)) for x, z in pts])
        sets.append(groups)
    return sets


def build(name):
    theme = THEMES[name]
    rng = random.Random(theme["seed"])
    pal = theme["pal"]
    rot, intensity, colour = theme["sun"]
    lighting = dict(theme["lighting"], sun={"rotation": rot, "intensity": intensity, "color": colour},
                    camera=theme["lighting"]["skyColor"])
    lighting.pop("type")
    objects = ["The " + theme["look"] + ": ground, lanes and the wall round the map."]
    objects += ground_and_walls(pal)
    objects.append("The blocks between the lanes: everything solid stands inside one.")
    kinds = theme["kinds"]
    for i, cx in enumerate(BLOCKS):
        for j, cz in enumerate(BLOCKS):
            kind = kinds[rng.randrange(len(kinds))]
            objects += kind("Block %d%d" % (i, j), cx, cz, rng, pal)
    objects.append("Far scenery outside the wall.")
    objects += backdrop(theme["backdrop"], pal, rng)
    starts = [(float(x), 0.0, float(z), float(yaw)) for x, z, yaw in STARTS]
    return World(name=name, lighting=lighting, objects=objects, player_starts=starts,
                 route_sets=route_sets(theme["seed"]), bounds=(-HALF, -HALF, HALF, HALF), manager=theme["manager"],
                 terrorist=TERRORIST, music=theme["music"], comment=theme["look"])


WORLDS = {name: build(name) for name in MAP_NAMES}
