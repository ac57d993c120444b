"""The Sea missions of GamePlay, one function each: the level record the mission controller
reads (`Level_Data`) and the objects of the level (its spawn point and its level object).

World layout: the ship (prefab SeaShip) lies at (150, 0, 22), bow north (+z); its deck is at
y = 6.2, the crow's nest of the main mast at (150, 30.15, 26), the radar at (150, 21.3, -6),
the helipad at (150, 6.2, -25).
"""
from scenelib import obj, part

CONTROLS = "rig/Hud/Controls/"

# Fields of the mission controller and the level manager that point into the levels.
OBJCONN = "level1/Helicopters"
LEVEL_3_ENEMY = None
LEVEL_5_ENEMY = None


def spawn(n, pos, yaw):
    return obj(f"Spawn {n}", pos=pos, rot=[0, yaw, 0], oid=f"spawn{n}")


def controls_layout(level):
    """The per-mission on-screen control layout (LevelMenu) of the ship missions."""
    return obj("Controls Layout", components=[{
        "type": "LevelMenu", "Level": level,
        "JoyStick": CONTROLS + "Move Stick", "JumpButton": CONTROLS + "Jump", "CorchButton": CONTROLS + "Crouch",
        "zoomButton": CONTROLS + "Zoom", "FireButton": CONTROLS + "Fire", "Runbutton": CONTROLS + "Run",
        "gunSwitch": CONTROLS + "Gun Switch", "firButtonright": CONTROLS + "Fire Left",
        "AutoFireButton": CONTROLS + "Auto Fire", "pickup": CONTROLS + "Pick Up",
    }])


def marker(name, pos, oid=None):
    """An objective marker: a glowing red diamond, seen from afar, that bullets pass through."""
    return part(name, "Cube", pos, [0.5, 0.5, 0.5], {"color": "#FF3B30", "emission": "#C0201A"}, rot=[45, 0, 45],
                collider=False, oid=oid)


def soldier(name, pos, yaw, overrides=None, components=None):
    o = obj(name, pos=pos, rot=[0, yaw, 0], prefab="SeaSoldier", components=components)
    if overrides:
        o["overrides"] = overrides
    return o


def reward_bands(low, high):
    return [
        {"MinTime": 0, "MaxTime": 49, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": low}]},
        {"MinTime": 50, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": high}]},
    ]


def patrol_boat(name, pos, yaw=0):
    grey, white = "#3A4650", "#E2E6E9"
    return obj(name, pos=pos, rot=[0, yaw, 0], children=[
        part("Hull", "Cube", [0, 0.35, 0], [3.6, 1.6, 9], grey),
        part("Bow", "Cube", [0, 0.35, 4.4], [2.55, 1.6, 2.55], grey, rot=[0, 45, 0]),
        part("Deck", "Cube", [0, 1.25, 0], [3.4, 0.2, 8.6], "#7D7A72"),
        part("Cabin", "Cube", [0, 2.15, 2.0], [2.4, 1.6, 2.4], white),
        part("Cabin Windows", "Cube", [0, 2.45, 2.0], [2.45, 0.5, 2.45], "#1E2A36", collider=False),
        part("Rail L", "Cube", [-1.7, 1.8, -1], [0.08, 0.08, 6.5], white, collider=False),
        part("Rail R", "Cube", [1.7, 1.8, -1], [0.08, 0.08, 6.5], white, collider=False),
        part("Flag Pole", "Cylinder", [0, 3.3, -4], [0.05, 1.0, 0.05], white, collider=False),
        part("Flag", "Cube", [0, 3.9, -4.4], [0.03, 0.5, 0.8], "#2F5FA8", collider=False),
    ])


# --- mission 1: the two snipers on the mast; the counter-terrorists' helicopter waits off the
# bow until both are down, then goes in to land on the helipad. The player lies on a patrol
# boat west of the ship, looking east (80 degrees) at the mast.
def mission1():
    level = {
        "LevelObject": "level1",
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": "spawn1"},
        "Objectives": [
            {"FinishPoint": "marker1", "Instruction": "Two snipers hold the ship's mast: take them out"},
            {"FinishPoint": "marker1", "Instruction": "One sniper left on the mast"},
        ],
        "isTimeBased": True, "Minutes": 2, "Seconds": 0,
        "GiveReward": True, "RewardLevels": reward_bands(500, 1000),
    }
    sniper_gun = {"Gun": {"transform": {"localPosition": [0.12, 0.35, 0.6], "localScale": [0.07, 0.1, 1.25]}}}
    objects = [
        spawn(1, [0, 2.3, -1.5], 80),
        obj("Level 1", oid="level1", active=False, children=[
            controls_layout(1),
            patrol_boat("Patrol Boat", [0, 0, 0]),
            soldier("Sniper 1", [150, 31.15, 23.8], -90, sniper_gun),
            soldier("Sniper 2", [150, 31.15, 28.2], -90, sniper_gun),
            marker("Mast Marker", [150, 35.4, 26], oid="marker1"),
            # The counter-terrorists' helicopter and the route it flies in on.
            obj("Heli Route", components=[{"type": "PathCreator", "curved": True, "points": [
                [200, 45, 340], [178, 36, 170], [166, 28, 70], [156, 20, 10], [150, 9, -25], [150, 7.8, -25]]}]),
            obj("Rescue Heli", pos=[200, 45, 340], prefab="SeaHelicopter", components=[
                {"type": "PathFollower", "pathCreator": "level1/Heli Route", "speed": 14, "endOfPathInstruction": "Stop"},
            ], overrides={"Cabin": {"components": [{"type": "MeshRenderer", "material": {"color": "#D4D9DE"}}]},
                          "Tail Boom": {"components": [{"type": "MeshRenderer", "material": {"color": "#2F5FA8"}}]}}),
            obj("Helicopters", components=[{"type": "ObjectSocut", "Pheli": "level1/Rescue Heli"}]),
            # Where it waits for the snipers to fall, and where it lands.
            obj("Stopp1", pos=[166, 28, 70], components=[{"type": "BoxCollider", "isTrigger": True, "size": [4, 4, 4]},
                                                         {"type": "PlanStop", "objconn": OBJCONN}]),
            obj("Stop 2", pos=[150, 8.5, -25], components=[{"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 3]},
                                                           {"type": "PlanStop", "objconn": OBJCONN}]),
        ]),
    ]
    return level, objects


def build():
    levels, objects = [], []
    for mission in (mission1,):
        level, objs = mission()
        levels.append(level)
        objects += ["Mission %d." % (len(levels))] + objs
    return levels, objects
