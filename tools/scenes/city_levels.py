"""The ten City levels of "CityModeGamePlay" (see cityforest_base.py for what `build()` returns).

Each level is its own block of the city, built round the same origin (only the level played is
switched on): the player's rooftop at the south end, x from -8 to 8 and z from -16 to 0, the
eye 1.6 above the roof; the scene of the story ahead, to the north (+z). The people, cars,
chairs and helicopter intros are the prefabs of city_actors.py.

What each level is about (its task lines are the City rows of the task tables):
 0  the gang leader on the phone, by his black car at a street corner, people passing by
 1  the hostage taker: a masked gunman and his hostage on a square, police cars round them
 2  two anarchists on the run: the helicopter spots them, they bolt down the avenue for the
    subway; leaving through its entrance ("Fail") loses the level
 3  an anarchist holding a woman at the airport, before the terminal, a plane on the apron
 4  the serial killer with a gun in his hand, in a back street, a car stopping at the crossing
 5  the double agent waiting with a buyer on a rooftop across the street
 6  the IT guy with his laptop by the gang's van with its aerial, on a car park
 7  the suicide bomber walking down the avenue toward the school gate, children in the yard;
    a car waits at the school crossing; through the gate ("Fail") he has won
 8  the serial killer running with a gun down the avenue for the subway
 9  the mole walking to the meeting at a cafe terrace; the three chairs tip over when he dies
    and the meeting scatters; reaching the terrace ("Fail") loses the level

Lines of fire: from the eye to each target's head nothing stands in the way, no civilian's
range (1.5 units round them) comes within reach of it, and runners flee straight away from the
player along it.
"""
import math

from scenelib import obj, part
import city_actors as actors

# The intro table of the mission UI: level index -> helicopter slot.
INTRO_SLOTS = [12, 6, 13, 8, 0, 9, 10, 4, 5, 6]
EYE_HEIGHT = 1.6
ROOF = 15.0

ASPHALT, CURB, LINE = "#3A3C3F", "#9A9690", "#E8E4D8"
WINDOW = {"color": "#22384E", "emission": "#0C1A28"}
LIT_WINDOW = {"color": "#E8D9A0", "emission": "#6A5A28"}

PALETTES = [
    ["#B9A68C", "#8C7B6B", "#C4B8A8", "#7E8B92", "#A0624A", "#D0C4B0"],
    ["#9AA5AD", "#6F7C86", "#C9C2B6", "#8A6E5A", "#B5AFA4", "#5E6970"],
    ["#C2B280", "#A89070", "#8F8F86", "#B07A5A", "#D8CFC0", "#6E7A6E"],
]


def box(name, pos, size, colour, collider=True, **kw):
    return part(name, "Cube", pos, size, colour, collider=collider, **kw)


def building(name, x0, x1, z0, z1, height, colour, faces=("x",), lit=0):
    """A block of primitives with window bands on the faces toward the street: `faces` lists
    "x" (the face toward x = 0) and "z" (the south face, toward the player)."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    kids = [box("Walls", [0, height / 2, 0], [w, height, d], colour),
            box("Cornice", [0, height + 0.2, 0], [w + 0.4, 0.4, d + 0.4], "#5A5550", collider=False)]
    floors = max(1, int((height - 2) // 3.2))
    for f in range(floors):
        y = 2.6 + f * 3.2
        look = LIT_WINDOW if (f + lit) % 4 == 0 else WINDOW
        if "x" in faces:
            fx = (-w / 2 - 0.03) if cx > 0 else (w / 2 + 0.03)
            kids.append(box("Windows %d" % f, [fx, y, 0], [0.06, 1.3, d - 2], look, collider=False))
        if "z" in faces:
            kids.append(box("Front Windows %d" % f, [0, y, -d / 2 - 0.03], [w - 2, 1.3, 0.06], look, collider=False))
    return obj(name, pos=[cx, 0, cz], children=kids)


def street(length=140, z0=0):
    """The avenue ahead of the player, its sidewalks (solid: people walk on them) and lane marks."""
    kids = [box("Asphalt", [0, 0.01, z0 + length / 2], [12, 0.02, length], ASPHALT, collider=False),
            box("Sidewalk W", [-7.5, 0.075, z0 + length / 2], [3, 0.15, length], CURB),
            box("Sidewalk E", [7.5, 0.075, z0 + length / 2], [3, 0.15, length], CURB)]
    for k in range(int(length // 8)):
        kids.append(box("Lane %d" % k, [0, 0.025, z0 + 4 + k * 8], [0.2, 0.02, 3], LINE, collider=False))
    return obj("Avenue", children=kids)


def cross_street(z, width=6):
    kids = [box("Asphalt", [0, 0.012, z], [60, 0.02, width], ASPHALT, collider=False)]
    for k in range(6):
        kids.append(box("Zebra %d" % k, [-4.5 + k * 1.8, 0.026, z], [0.9, 0.02, width - 1], LINE, collider=False))
    return obj("Cross Street %d" % int(z), children=kids)


def player_roof(colour="#8A7F72"):
    """The player's building with its parapet, low enough to shoot over."""
    kids = [box("Walls", [0, ROOF / 2, -8], [16, ROOF, 16], colour),
            box("Roof", [0, ROOF + 0.05, -8], [16.2, 0.1, 16.2], "#6E665C"),
            box("Parapet N", [0, ROOF + 0.3, -0.15], [16, 0.5, 0.3], "#5E574E"),
            box("Parapet W", [-7.85, ROOF + 0.3, -8], [0.3, 0.5, 16], "#5E574E"),
            box("Parapet E", [7.85, ROOF + 0.3, -8], [0.3, 0.5, 16], "#5E574E"),
            box("Vent", [-5, ROOF + 0.6, -10], [1.4, 1.2, 1.4], "#9A9A96"),
            box("Water Tank", [5, ROOF + 1.4, -12], [2.2, 2.8, 2.2], "#7A5A3A")]
    return obj("Player Building", children=kids)


def avenue_blocks(level, skip=(), heights=None):
    """Buildings along both sides of the avenue, blocks of 20 with cross streets between."""
    palette = PALETTES[level % len(PALETTES)]
    blocks = [(4, 24), (30, 50), (56, 76), (82, 102), (108, 128)]
    out = []
    for side, (x0, x1) in (("W", (-26, -9)), ("E", (9, 26))):
        for b, (z0, z1) in enumerate(blocks):
            key = side + str(b)
            if key in skip:
                continue
            h = (heights or {}).get(key, 10 + ((level * 7 + b * 5 + (3 if side == "E" else 0)) % 5) * 4)
            out.append(building("Block " + key, x0, x1, z0, z1, h, palette[(b + (side == "E") * 3 + level) % 6],
                                faces=("x", "z"), lit=b + level))
    out.append(building("End Block", -26, 26, 140, 152, 26, palette[level % 6], faces=("z",), lit=level))
    return out


def look_at(frm, to):
    """[pitch, yaw, 0] of a camera at `frm` looking at `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def kill_view(target, offset=(6, 3.5, -8)):
    pos = [target[0] + offset[0], target[1] + offset[1], target[2] + offset[2]]
    return pos, look_at(pos, [target[0], target[1] + 1.0, target[2]])


def goal(name, oid, pos):
    return obj(name, oid=oid, pos=pos)


def fail_zone(name, pos, size):
    """A way out: a target leaving it has got away."""
    return obj(name, tag="Fail", layer=actors.IGNORE_RAYCAST, pos=pos,
               components=[{"type": "BoxCollider", "isTrigger": True, "size": size}])


def subway(pos):
    """A subway entrance (green rails, a sign and the dark stairs) with the "Fail" volume in it."""
    x, z = pos
    return obj("Subway Entrance", pos=[x, 0, z], children=[
        box("Stairs", [0, 0.02, 0], [3, 0.04, 5], "#111214", collider=False),
        box("Rail W", [-1.6, 0.55, 0], [0.12, 1.1, 5], "#2E6B3A", collider=False),
        box("Rail E", [1.6, 0.55, 0], [0.12, 1.1, 5], "#2E6B3A", collider=False),
        box("Sign Post", [-1.6, 1.6, -2.4], [0.12, 3.2, 0.12], "#2E6B3A", collider=False),
        box("Sign", [-1.6, 3.2, -2.4], [0.9, 0.6, 0.08], {"color": "#F2F2F2", "emission": "#404040"}, collider=False),
        box("Sign Mark", [-1.6, 3.2, -2.45], [0.5, 0.35, 0.02], {"color": "#1F7A3A", "emission": "#0A3A18"},
            collider=False),
        fail_zone("Way Out", [0, 1, 0], [3.2, 2, 5]),
    ])


def police_car(name, pos, yaw):
    o = actors.car(name, pos, yaw, None, colour="#F2F2F2", driving=False)
    o["children"] = [box("Light Bar R", [-0.3, 1.45, -0.2], [0.5, 0.14, 0.3], {"color": "#FF2020", "emission": "#C01010"},
                         collider=False),
                     box("Light Bar B", [0.3, 1.45, -0.2], [0.5, 0.14, 0.3], {"color": "#2050FF", "emission": "#1030C0"},
                         collider=False),
                     box("Door Stripe", [0, 0.65, 0], [1.74, 0.18, 3.2], "#1F3A8A", collider=False)]
    return o


def walkers(level, specs):
    """Pedestrians on the sidewalks, walking to a goal: (name, start, end, woman)."""
    out = []
    for k, (name, start, end, woman) in enumerate(specs):
        gid = "l%dg%d" % (level, k)
        out.append(goal(name + " Goal", gid, end))
        yaw = math.degrees(math.atan2(end[0] - start[0], end[2] - start[2]))
        out.append(actors.civilian(name, start, yaw, index=k + level, woman=woman, goal=gid, walking=True,
                                   speed=1.3))
    return out


def couple(level, name, start, end, woman_offset=0.8):
    """A man walking to a goal with his companion beside him: she sets off when he does."""
    gid, hid = "l%dc" % level, "l%dch" % level
    yaw = math.degrees(math.atan2(end[0] - start[0], end[2] - start[2]))
    side = [start[0] + woman_offset, start[1], start[2]]
    her_end = [end[0] + woman_offset, end[1], end[2]]
    her = actors.person("CityCompanion", name + " Companion", side, yaw, goal=hid, speed=1.2, partner="l%dcm" % level,
                        shirt=actors.CIVILIAN_SHIRTS[(level + 2) % 8])
    her["components"] += [{"type": "Animator", "controller": "CityWalker"},  # she walks beside him, not runs
                          {"type": "SphereCollider", "enabled": False}]  # on the move, as pedestrians are
    return [goal(name + " Goal", gid, end), goal(name + " Companion Goal", hid, her_end),
            actors.civilian(name, start, yaw, index=level + 4, goal=gid, walking=True, speed=1.2, oid="l%dcm" % level),
            her]


def bystanders(level, specs):
    """Civilians standing still until a target dies: (name, pos, yaw, woman[, refuge]). They
    run to their refuge, by default 15 units on along their sidewalk: somewhere they can reach
    (a refuge inside a building has the agent search the whole block for a way in)."""
    out = []
    for k, spec in enumerate(specs):
        name, pos, yaw, woman = spec[:4]
        refuge = spec[4] if len(spec) > 4 else [pos[0], pos[1], pos[2] + 15]
        gid = "l%db%d" % (level, k)
        out.append(goal(name + " Refuge", gid, refuge))
        out.append(actors.civilian(name, pos, yaw, index=k * 3 + level, woman=woman, goal=gid))
    return out


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], children=[
        part("Trunk", "Cylinder", [0, 1.2, 0], [0.25, 1.2, 0.25], "#5A4030", collider=False),
        part("Crown", "Sphere", [0, 3.2, 0], [2.4, 2.4, 2.4], "#3F7A3A", collider=False)])


# --- the levels ----------------------------------------------------------------------------

def level0():
    """The gang leader on the phone, by his black car on the east sidewalk."""
    t = [4.5, 0.15, 42]
    kids = [street(), cross_street(27), cross_street(53), player_roof()] + avenue_blocks(0)
    kids += [actors.car("Black Car", [4.2, 0, 47], 0, None, colour="#141518", driving=False),
             actors.person("CityTargetPhone", "Gang Leader", t, 200, oid="l0t"),
             actors.car("Taxi", [-3, 0, 70], 180, "l0carGoal2", colour="#E8B923", oid="l0taxi"),
             goal("Taxi Goal", "l0carGoal2", [-3, 0, 10]),
             actors.car_stop("Taxi Stop", [-3, 1, 58], [4, 2, 2], "l0taxi"),
             box("Cafe Awning", [-8.5, 3, 38], [1.4, 0.1, 8], "#B03A2E", collider=False)]
    kids += walkers(0, [("Walker A", [-7.5, 0.15, 20], [-7.5, 0.15, 120], False),
                        ("Walker B", [-7.2, 0.15, 90], [-7.2, 0.15, 8], True),
                        ("Walker C", [7.5, 0.15, 70], [7.5, 0.15, 130], True)])
    kids += bystanders(0, [("Waiter", [-8.2, 0.15, 36], 90, False)])
    kids += couple(0, "Stroller", [7.2, 0.15, 100], [7.2, 0.15, 60])
    return obj("City Level 0", children=kids), t, 1, 90.0


def level1():
    """The hostage taker on the square, his gun on the hostage, the police round them."""
    t = [-1.2, 0, 44]
    kids = [player_roof("#7F8A90"), cross_street(27)] + avenue_blocks(1, skip=("W1", "E1", "W2", "E2"))
    kids += [box("Square", [0, 0.02, 52], [52, 0.04, 46], "#B8B0A0", collider=False),
             part("Fountain", "Cylinder", [-12, 0.4, 62], [5, 0.4, 5], "#8A9AA8", collider=False),
             part("Water", "Cylinder", [-12, 0.82, 62], [4.4, 0.02, 4.4], {"color": "#5FA8D8", "emission": "#183A50"},
                  collider=False),
             actors.person("CityTargetMasked", "Hostage Taker", t, 120, oid="l1t"),
             actors.civilian("Hostage", [0.6, 0, 43.2], 300, index=5, woman=True),
             police_car("Police Car 1", [-8, 0, 30], 60),
             police_car("Police Car 2", [8, 0, 32], -50),
             police_car("Police Car 3", [12, 0, 60], -120)]
    kids += bystanders(1, [("Onlooker A", [-18, 0, 33], 20, False), ("Onlooker B", [17, 0, 36], -30, True),
                           ("Onlooker C", [19, 0, 70], -100, False, [19, 0, 79])])
    return obj("City Level 1", children=kids), t, 1, 90.0


def level2():
    """Two anarchists bolt down the avenue for the subway once the helicopter spots them."""
    a, b = [-2.5, 0, 36], [2.5, 0, 40]
    kids = [street(), cross_street(27), cross_street(53), cross_street(79), player_roof("#8C7B6B")]
    kids += avenue_blocks(2)
    kids += [goal("Subway Goal", "l2goal", [0, 0, 135]), subway((0, 112)),
             actors.person("CityTargetRunner", "Anarchist 1", a, 0, oid="l2a", goal="l2goal"),
             actors.person("CityTargetRunner", "Anarchist 2", b, 0, oid="l2b", goal="l2goal", shirt="#3A2A4A"),
             police_car("Police Car", [-3, 0, 14], 10)]
    kids += bystanders(2, [("Shopper", [-8, 0.15, 60], 90, True), ("Newsboy", [8, 0.15, 66], -90, False)])
    return obj("City Level 2", children=kids), a, 2, 75.0


def plane(pos):
    x, z = pos
    return obj("Plane", pos=[x, 0, z], rot=[0, -60, 0], children=[
        part("Fuselage", "Cylinder", [0, 2.2, 0], [2.6, 9, 2.6], "#F2F2F2", rot=[90, 0, 0], collider=False),
        part("Nose", "Sphere", [0, 2.2, 9], [2.6, 2.6, 3], "#F2F2F2", collider=False),
        box("Wings", [0, 1.8, 1], [24, 0.3, 3.5], "#D8DCE0", collider=False),
        box("Tail", [0, 4.5, -8], [0.3, 4, 2.5], "#C0392B", collider=False),
        box("Stabiliser", [0, 2.8, -8], [8, 0.25, 1.8], "#D8DCE0", collider=False),
        box("Cockpit", [0, 2.8, 8.6], [1.6, 0.6, 0.8], {"color": "#1E2A36", "emission": "#0A1420"}, collider=False)])


def level3():
    """The anarchist holds a woman before the airport terminal, a plane on the apron."""
    t = [3, 0, 40]
    kids = [player_roof("#A8A8A0"),
            box("Apron", [0, 0.02, 80], [120, 0.04, 150], "#8C8C88", collider=False)]
    for k in range(10):
        kids.append(box("Taxiway Mark %d" % k, [24, 0.045, 30 + k * 10], [0.4, 0.02, 5], "#E8C547", collider=False))
    kids += [building("Terminal", -40, 40, 52, 70, 12, "#C8D0D8", faces=("z",), lit=1),
             box("Terminal Glass", [0, 6, 51.9], [70, 8, 0.1], {"color": "#5F8AA8", "emission": "#1A2A3A"},
                 collider=False),
             box("Terminal Sign", [0, 13, 51.8], [16, 1.6, 0.2], {"color": "#1F4E8C", "emission": "#0A2040"},
                 collider=False),
             obj("Tower", pos=[-30, 0, 30], children=[
                 part("Shaft", "Cylinder", [0, 10, 0], [2.5, 10, 2.5], "#D8D8D0"),
                 part("Cab", "Cylinder", [0, 21, 0], [5, 1.5, 5], {"color": "#3A5A78", "emission": "#10202E"},
                      collider=False)]),
             plane((30, 34)),
             actors.person("CityTargetMasked", "Anarchist", t, 160, oid="l3t", shirt="#5A1E1E"),
             actors.civilian("Hostage", [3.8, 0, 38.9], 330, index=2, woman=True),
             police_car("Airport Police", [-10, 0, 28], 30)]
    kids += bystanders(3, [("Traveller A", [-14, 0, 48], 160, True, [-25, 0, 40]),
                           ("Traveller B", [-20, 0, 47], 200, False, [-30, 0, 42]),
                           ("Ground Crew", [22, 0, 28], -60, False, [30, 0, 20])])
    return obj("City Level 3", children=kids), t, 1, 90.0


def level4():
    """The serial killer with a gun in a back street, a woman backing away from him."""
    t = [1.5, 0.15, 38]
    kids = [street(100), cross_street(53), player_roof("#6E6A64")] + avenue_blocks(4)
    kids += [actors.person("CityTargetGun", "Serial Killer", t, 330, oid="l4t"),
             actors.civilian("Victim", [-3.8, 0, 41.5], 150, index=3, woman=True),
             box("Dumpster", [6.5, 0.75, 32], [1.6, 1.2, 2.4], "#2E5A3A"),
             goal("Van Goal", "l4carGoal", [-40, 0, 53]),
             actors.car("Van", [30, 0, 53], -90, "l4carGoal", colour="#E8E8E8", oid="l4car"),
             actors.car_stop("Crossing Stop", [10.5, 1, 53], [2, 2, 6], "l4car"),
             obj("Street Light", pos=[6, 0, 44], children=[
                 box("Pole", [0, 2.5, 0], [0.15, 5, 0.15], "#2A2A2A", collider=False),
                 box("Lamp", [-0.5, 5, 0], [1, 0.15, 0.3], {"color": "#FFF0C0", "emission": "#807040"}, collider=False)])]
    kids += bystanders(4, [("Passer-by", [-8, 0.15, 62], 180, False)])
    kids += walkers(4, [("Walker", [7.5, 0.15, 75], [7.5, 0.15, 130], True)])
    return obj("City Level 4", children=kids), t, 1, 90.0


def level5():
    """The double agent waits with a buyer on the roof across the street."""
    roof_h = 9.0
    top = roof_h + 0.1  # on the roof slab
    t = [13, top, 34.5]
    # The block before it stays low: the line of fire crosses its corner.
    kids = [street(), cross_street(53), player_roof("#9A8F80")] + avenue_blocks(5, skip=("E1",), heights={"E0": 6})
    kids += [building("Meeting House", 9, 26, 30, 50, roof_h, "#B07A5A", faces=("x", "z")),
             box("Meeting Roof", [17.5, roof_h + 0.05, 40], [17, 0.1, 20], "#6E665C"),
             box("Roof Door", [22, roof_h + 1.2, 46], [2, 2.4, 2], "#7A6A5A"),
             part("Satellite Dish", "Sphere", [14, roof_h + 1.2, 46], [1.4, 1.4, 0.3], "#D8D8D8", collider=False),
             actors.person("CityTargetBriefcase", "Double Agent", t, 220, oid="l5t"),
             actors.civilian("Buyer", [15, top, 37], 40, index=4, shirt="#6B5A3A")]
    kids += walkers(5, [("Walker A", [-7.5, 0.15, 18], [-7.5, 0.15, 130], False),
                        ("Walker B", [-7.2, 0.15, 120], [-7.2, 0.15, 10], True)])
    return obj("City Level 5", children=kids), t, 1, 90.0


def level6():
    """The IT guy works his laptop by the gang's van on a car park."""
    t = [-3, 0, 40]
    kids = [player_roof("#7E8B92"), cross_street(27)] + avenue_blocks(6, skip=("W1", "E1", "W2"))
    kids += [box("Car Park", [-6, 0.02, 52], [40, 0.04, 46], "#4A4C50", collider=False)]
    for k in range(8):
        kids.append(box("Bay %d" % k, [-22 + k * 4, 0.045, 62], [0.15, 0.02, 5], LINE, collider=False))
    van = actors.car("Gang Van", [-6.5, 0, 42], 0, None, colour="#2A2A30", driving=False)
    van["children"] = [box("Aerial Mast", [0, 2.6, -1], [0.1, 2.2, 0.1], "#A0A0A0", collider=False),
                       part("Aerial Dish", "Sphere", [0, 3.7, -1], [1.2, 1.2, 0.25], "#D8D8D8", rot=[-30, 0, 0],
                            collider=False)]
    kids += [van, actors.person("CityTargetLaptop", "IT Guy", t, 200, oid="l6t"),
             actors.car("Parked Car 1", [-18, 0, 64], 0, None, colour="#3A6EA5", driving=False),
             actors.car("Parked Car 2", [-14, 0, 64], 0, None, colour="#8A8A8A", driving=False)]
    kids += bystanders(6, [("Parker", [-19.5, 0, 58], 90, True)])
    kids += walkers(6, [("Walker", [7.5, 0.15, 60], [7.5, 0.15, 120], False)])
    return obj("City Level 6", children=kids), t, 1, 90.0


def level7():
    """The suicide bomber walks toward the school gate; a car waits at the school crossing."""
    start = [1.5, 0, 95]
    kids = [street(), cross_street(27), player_roof("#8A7F72")] + avenue_blocks(7, skip=("W1",))
    # The school across the first crossing on the left, its yard fenced off from the sidewalk
    # but for the gate.
    kids += [building("School", -26, -13, 30, 50, 9, "#E8C547", faces=("x", "z")),
             box("School Sign", [-12.9, 7.2, 40], [0.1, 1.2, 8], {"color": "#1F4E8C", "emission": "#0A2040"},
                 collider=False),
             box("Yard", [-11, 0.02, 40], [4, 0.04, 20], "#8FB870", collider=False),
             box("Flag Pole", [-10, 4, 48.5], [0.1, 8, 0.1], "#D0D0D0", collider=False),
             box("Flag", [-10, 7.4, 49.3], [0.05, 0.9, 1.5], "#C0392B", collider=False),
             box("Yard Fence S", [-9.1, 0.6, 34], [0.1, 1.2, 8], "#2A6A3A"),
             box("Yard Fence N", [-9.1, 0.6, 46], [0.1, 1.2, 8], "#2A6A3A"),
             box("Yard Fence End N", [-11.05, 0.6, 49.95], [3.9, 1.2, 0.1], "#2A6A3A"),
             box("Yard Fence End S", [-11.05, 0.6, 30.05], [3.9, 1.2, 0.1], "#2A6A3A"),
             # He walks through the gate: out of its volume on the yard side, he is there.
             fail_zone("School Gate", [-9.3, 1, 40], [1.6, 2, 4]),
             goal("Gate Goal", "l7goal", [-11.8, 0, 40]),
             actors.person("CityTargetBomber", "Suicide Bomber", start, 180, oid="l7t", goal="l7goal", walking=True,
                           speed=1.4, escape=True),
             goal("Car Goal", "l7carGoal", [-3, 0, 120]),
             actors.car("School Run Car", [-3, 0, 10], 0, "l7carGoal", colour="#3A8A5A", oid="l7car"),
             actors.car_stop("School Crossing", [-3, 1, 24], [4, 2, 2], "l7car")]
    # Children in the yard.
    for k, z in enumerate((33, 35.5, 46)):
        kid = actors.civilian("Child %d" % (k + 1), [-11.2, 0, z], 90, index=k + 2, woman=k == 1)
        kid["transform"]["localScale"] = [0.65, 0.65, 0.65]
        kids.append(kid)
    kids += walkers(7, [("Parent", [7.5, 0.15, 40], [7.5, 0.15, 130], True)])
    return obj("City Level 7", children=kids), start, 1, 100.0


def level8():
    """The serial killer runs down the avenue for the subway, his gun in his hand."""
    a = [1.5, 0, 38]
    kids = [street(), cross_street(27), cross_street(53), cross_street(79), player_roof("#6F7C86")]
    kids += avenue_blocks(8)
    kids += [goal("Subway Goal", "l8goal", [0, 0, 135]), subway((0, 112)),
             actors.person("CityTargetRunnerGun", "Running Killer", a, 0, oid="l8t", goal="l8goal")]
    kids += bystanders(8, [("Witness A", [-8, 0.15, 30], 120, True), ("Witness B", [8, 0.15, 56], -90, False)])
    return obj("City Level 8", children=kids), a, 1, 75.0


def level9():
    """The mole walks to the meeting at the cafe terrace; the chairs tip over when he dies."""
    start = [-2.5, 0.15, 30]
    kids = [street(), cross_street(53), player_roof("#B5AFA4")] + avenue_blocks(9)
    terrace = [box("Terrace", [0, 0.1, 0], [8, 0.2, 6], "#A0624A"),
               part("Table", "Cylinder", [0, 0.75, 0], [1.2, 0.04, 1.2], "#F2F2F2", collider=False),
               part("Table Leg", "Cylinder", [0, 0.4, 0], [0.1, 0.35, 0.1], "#3A3A3A", collider=False),
               box("Parasol Pole", [0, 1.5, 0], [0.06, 3, 0.06], "#D0D0D0", collider=False),
               part("Parasol", "Cylinder", [0, 3, 0], [3, 0.05, 3], "#C0392B", collider=False),
               actors.chair("Chair 1", [-1.2, 0.2, 0], 90, oid="l9chair1"),
               actors.chair("Chair 2", [1.2, 0.2, 0], -90, oid="l9chair2"),
               actors.chair("Chair 3", [0, 0.2, 1.2], 180, oid="l9chair3")]
    kids += [obj("Cafe Terrace", pos=[-3, 0, 75], children=terrace),
             box("Cafe Front", [-9.5, 2.5, 75], [0.2, 4, 8], {"color": "#5F8AA8", "emission": "#1A2A3A"}, collider=False),
             fail_zone("Meeting", [-3, 1, 70.5], [6, 2, 1.5]),
             goal("Meeting Goal", "l9goal", [-3, 0, 75]),
             actors.person("CityTargetBriefcase", "Mole", start, 0, oid="l9t", goal="l9goal", walking=True, speed=1.3,
                           escape=True, shirt="#3A3F45"),
             actors.civilian("Contact A", [-4.4, 0.2, 76.2], 150, index=6),
             actors.civilian("Contact B", [-1.6, 0.2, 76.2], 210, index=7, woman=True)]
    kids += walkers(9, [("Walker", [7.5, 0.15, 30], [7.5, 0.15, 130], False)])
    kids += couple(9, "Stroller", [-7.8, 0.15, 120], [-7.8, 0.15, 85])
    return obj("City Level 9", children=kids), start, 1, 90.0


def intro(slot, alarms=()):
    """The helicopter intro of a slot; levels 1 and 9 share slot 6, so it sits outside them."""
    o = actors.heli_intro("Helicopter Intro %d" % slot, [0, 30, 85], 0, "gameplay", oid="intro%d" % slot)
    if alarms:
        o["overrides"] = {"Alarm %d" % (k + 1): {"components": [{"type": "TagActive", "Check": ref}]}
                          for k, ref in enumerate(alarms)}
    return o


def build():
    built = [level0(), level1(), level2(), level3(), level4(), level5(), level6(), level7(), level8(), level9()]
    world = [
        obj("Sun", rot=[48, -35, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                                  "color": "#FFF4E0"}]),
        box("Ground", [0, -0.5, 60], [400, 1, 400], "#6B6E70"),
    ]
    levels, spots, views, kills, times = [], [], [], [], []
    # Targets on the move are shot further up the avenue than where they start: their death
    # camera looks along it from a lamp post's height.
    avenue_view = ([7, 7, 30], look_at([7, 7, 30], [0, 1, 70]))
    for index, (level, target, count, seconds) in enumerate(built):
        levels.append(level)
        spots.append(([0, ROOF + EYE_HEIGHT, -2], 0))
        views.append(avenue_view if index in (2, 7, 8, 9) else kill_view(target))
        kills.append(count)
        times.append(seconds)
    alarms = {13: ["l2a/Alert Range", "l2b/Alert Range"], 5: ["l8t/Alert Range"]}
    return {
        "world": world,
        "lighting": {"type": "SceneLighting", "ambientLight": "#6E7580", "fog": True, "fogColor": "#C9D2DA",
                     "fogMode": "ExponentialSquared", "fogDensity": 0.003, "skyColor": "#7FA8D0",
                     "horizonColor": "#D6DEE6", "groundColor": "#4A4A48"},
        "levels": levels, "spots": spots, "views": views,
        "kills": kills, "times": times,
        "helicopters": {slot: "intro%d" % slot for slot in INTRO_SLOTS},
        "chairs": ["l9chair1", "l9chair2", "l9chair3"],
        "extra": [intro(slot, alarms.get(slot, ())) for slot in sorted(set(INTRO_SLOTS))], "player": [], "ui": [],
    }
