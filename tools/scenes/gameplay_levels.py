"""The Sea missions of GamePlay, one function each: the level record the mission controller
reads (`Level_Data`) and the objects of the level (its spawn point and its level object).

World layout: the ship (prefab SeaShip) lies at (150, 0, 22), bow north (+z); its deck is at
y = 6.2, the crow's nest of the main mast at (150, 30.15, 26), the radar at (150, 21.3, -6),
the helipad at (150, 6.2, -25). Invisible walls along the rails (deck edges, the top of the bridge
house) keep the player aboard; they sit on "Ignore Raycast", so aim, bullets and sight pass them.
The sea's surface is solid at y = 0.
"""
import math

from scenelib import obj, part

CONTROLS = "rig/Hud/Controls/"
SHIP = (150.0, 0.0, 22.0)
DECK = 7.2      # a soldier's origin standing on the deck (feet at 6.2)
ON_DECK = 7.15  # the player's origin standing on the deck

# Fields of the mission controller and the level manager that point into the levels.
OBJCONN = "level1/Helicopters"
LEVEL_3_ENEMY = "level3/Deck Guard"
LEVEL_5_ENEMY = "level5/Gate Guard"

# Trigger volumes sit on the "Ignore Raycast" layer: the aim ray and the bullets pass them.
TRIGGER_LAYER = "Ignore Raycast"


def ship(x, y, z):
    """A point given relative to the ship's origin (waterline amidships)."""
    return [round(SHIP[0] + x, 3), y, round(SHIP[2] + z, 3)]


def trigger(name, pos, size, components):
    return obj(name, pos=pos, layer=TRIGGER_LAYER,
               components=[{"type": "BoxCollider", "isTrigger": True, "size": size}] + components)


def route(name, points):
    """A patrol route of the character kit: its children in order."""
    return obj(name, components=[{"type": "WaypointGroup"}],
               children=[obj(chr(ord("A") + i), pos=p) for i, p in enumerate(points)])


def ai(route_ref=None, once=False, sight=40, shoot=35, damage=4.0, rate=0.8, inaccuracy=4.0, follow=False,
       hunt=False, walk=1.6, run=3.2, agent=True, fov=140):
    """The character kit's soldier behaviour (and the agent it walks on)."""
    brain = {"type": "AI", "walkSpeed": walk, "runSpeed": run, "sightRange": sight, "shootRange": shoot,
             "damage": damage, "fireRate": rate, "inaccuracy": inaccuracy, "fieldOfView": fov}
    if route_ref:
        brain["waypointGroup"] = route_ref
    if once:
        brain["patrolOnce"] = True
    if follow:
        brain["followPlayer"] = True
    if hunt:
        brain["huntPlayer"] = True
    parts = [brain]
    if agent:
        parts.insert(0, {"type": "NavMeshAgent", "baseOffset": 1, "radius": 0.35, "height": 1.9, "acceleration": 20,
                         "angularSpeed": 360})
    return parts


# Our own men keep their hit zones (a bullet still kills them, and that loses the mission) but
# not the enemy's tags: the aim ray turns the reticle green only on "Body", "Head" or "Enemy".
FRIEND_TAG = "Friend"
# A friendly sailor: white shirt, navy trousers and cap, no mask.
SAILOR = {
    "Legs": {"tag": FRIEND_TAG, "components": [{"type": "MeshRenderer", "material": {"color": "#22406A"}}]},
    "Head": {"tag": FRIEND_TAG},
    "Torso": {"tag": FRIEND_TAG, "components": [{"type": "MeshRenderer", "material": {"color": "#E8ECEF"}}]},
    "Arm L": {"components": [{"type": "MeshRenderer", "material": {"color": "#E8ECEF"}}]},
    "Arm R": {"components": [{"type": "MeshRenderer", "material": {"color": "#E8ECEF"}}]},
    "Vest": {"components": [{"type": "MeshRenderer", "material": {"color": "#22406A"}}]},
    "Mask": {"transform": {"localPosition": [0, 1.0, 0], "localScale": [0.34, 0.1, 0.34]},
             "components": [{"type": "MeshRenderer", "material": {"color": "#F2F2F2"}}]},
    "Gun": {"active": False},
}
# Our own commando: olive, no mask.
COMMANDO = {
    "Head": {"tag": FRIEND_TAG},
    "Torso": {"tag": FRIEND_TAG, "components": [{"type": "MeshRenderer", "material": {"color": "#4E5A34"}}]},
    "Arm L": {"components": [{"type": "MeshRenderer", "material": {"color": "#4E5A34"}}]},
    "Arm R": {"components": [{"type": "MeshRenderer", "material": {"color": "#4E5A34"}}]},
    "Vest": {"components": [{"type": "MeshRenderer", "material": {"color": "#3B4528"}}]},
    "Legs": {"tag": FRIEND_TAG, "components": [{"type": "MeshRenderer", "material": {"color": "#3E4A2C"}}]},
    "Mask": {"transform": {"localPosition": [0, 0.97, -0.01], "localScale": [0.38, 0.2, 0.4]},
             "components": [{"type": "MeshRenderer", "material": {"color": "#3B4528"}}]},
}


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


def soldier(name, pos, yaw, overrides=None, components=None, children=None):
    """A SeaSoldier; one of ours (overrides that retag his zones) is tagged a friend as a whole."""
    friend = bool(overrides) and overrides.get("Torso", {}).get("tag") == FRIEND_TAG
    o = obj(name, pos=pos, rot=[0, yaw, 0], prefab="SeaSoldier", components=components, children=children,
            tag=FRIEND_TAG if friend else None)
    if overrides:
        o["overrides"] = overrides
    return o


def reward_bands(low, high, count=2):
    """`count` bands splitting 0..100 % of the time left, paying from `low` up to `high`. A
    level pays from the band at its own mission's position, so it holds at least that many."""
    bands = []
    for i in range(count):
        lo = i * 100 // count
        hi = (i + 1) * 100 // count - 1 if i < count - 1 else 100
        amount = low + (high - low) * i // max(1, count - 1)
        bands.append({"MinTime": lo, "MaxTime": hi, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": amount}]})
    return bands


def objectives(lines, marker_ref=None):
    return [{"FinishPoint": marker_ref, "Instruction": line} for line in lines]


def level_record(n, count, lines, minutes, seconds=0, reward=None, marker_ref=None):
    record = {
        "LevelObject": f"level{n}",
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": f"spawn{n}"},
        "Objectives": objectives(lines, marker_ref),
        "isTimeBased": True, "Minutes": minutes, "Seconds": seconds,
    }
    assert len(lines) == count
    if reward:
        record["GiveReward"] = True
        record["RewardLevels"] = reward
    return record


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
            friendly_heli("Rescue Heli", [200, 45, 340], 0, components=[
                {"type": "PathFollower", "pathCreator": "level1/Heli Route", "speed": 14, "endOfPathInstruction": "Stop"},
            ]),
            obj("Helicopters", components=[{"type": "ObjectSocut", "Pheli": "level1/Rescue Heli"}]),
            # Where it waits for the snipers to fall, and where it lands.
            trigger("Stopp1", [166, 28, 70], [4, 4, 4], [{"type": "PlanStop", "objconn": OBJCONN}]),
            trigger("Stop 2", [150, 8.5, -25], [3, 3, 3], [{"type": "PlanStop", "objconn": OBJCONN}]),
        ]),
    ]
    return level, objects


# --- mission 2: the deck guards. The player has come aboard at the bow and, without leaving
# the spot beside the bow gun, looks aft down the deck (the level manager's 180 degrees) at all
# four of them: one walks the port walkway along the rail, one the gap between the starboard
# containers, one keeps watch from the stacked containers' roof and one from the bridge wing.
# Each stands in the open from the spawn and each sees far enough to fight back; the bridge
# wing's marksman, 74 m off, shoots seldom but straight.
def mission2():
    lines = ["Clear the deck: four guards stand between you and the bridge",
             "Three guards left on the deck", "Two guards left on the deck", "The last guard: take him down"]
    level = level_record(2, 4, lines, 3, 0, reward_bands(600, 1200, 2))
    fight = dict(sight=38, shoot=36, damage=3.0, rate=0.7, inaccuracy=5.0)
    objects = [
        spawn(2, ship(-6, ON_DECK, 50), 180),
        obj("Level 2", oid="level2", active=False, children=[
            controls_layout(2),
            # Outboard of the port containers: in view from the bow all the way.
            route("Round Port", [ship(-7.2, DECK, 31), ship(-7.2, DECK, 15)]),
            # Between the starboard containers, where the bow gun does not hide him.
            route("Round Starboard", [ship(6.0, DECK, 29), ship(2.5, DECK, 28.5)]),
            soldier("Guard 1", ship(-7.2, DECK, 31), 180, components=ai("level2/Round Port", **fight)),
            soldier("Guard 2", ship(6.0, DECK, 29), 0, components=ai("level2/Round Starboard", **fight)),
            soldier("Lookout", ship(-4.5, 12.45, 18), 0, components=ai(agent=False, **fight)),
            soldier("Bridge Guard", ship(5, 15.45, -23.5), 0,
                    components=ai(agent=False, sight=80, shoot=78, damage=3.0, rate=0.5, inaccuracy=1.5)),
        ]),
    ]
    return level, objects


def friendly_heli(name, pos, yaw=0, components=None, children=None, overrides=None, oid=None):
    """The counter-terrorists' helicopter: white with a blue tail, its rotor turning."""
    o = obj(name, pos=pos, rot=[0, yaw, 0], prefab="SeaHelicopter", components=components, oid=oid, overrides={
        "Cabin": {"components": [{"type": "MeshRenderer", "material": {"color": "#D4D9DE"}}]},
        "Tail Boom": {"components": [{"type": "MeshRenderer", "material": {"color": "#2F5FA8"}}]},
        "Rotor": {"components": [{"type": "Roatation", "speed": 18}]},
        **(overrides or {})})
    if children:
        o["children"] = children
    return o


def fire(name="Fire", active=False):
    return obj(name, active=active, components=[{
        "type": "ParticleSystem", "loop": True, "emissionRate": 45, "startLifetime": 0.9, "startSpeed": 2.5,
        "speedVariation": 0.4, "startSize": 0.7, "endSizeMultiplier": 2.2, "startColor": "#FF8A20", "endColor": "#30303000",
        "coneAngle": 25, "gravityModifier": -0.2, "maxParticles": 80}])


# --- mission 3: the helicopter to protect. It stands on the stern helipad; a guard carries a
# charge down the port walkway to it while another keeps watch by the hatch and comes for the
# player once the briefing is over. If the charge gets to the helicopter before anyone is
# shot, it is blown up (a short cut-scene) and the mission is lost. After the first kill the
# other guard turns on the player in half-speed time.
def mission3():
    lines = ["Guards on duty are out to blow up the helicopter: stop them", "One guard left: finish the job"]
    level = level_record(3, 2, lines, 1, 30)
    heli_at = ship(0, 7.8, -47)
    walk = [ship(-7.6, DECK, 8), ship(-7.8, DECK, -18), ship(-7.8, DECK, -40), ship(-3, DECK, -42)]
    objects = [
        spawn(3, ship(-6, ON_DECK, 50), 180),
        obj("Level 3", oid="level3", active=False, children=[
            controls_layout(3),
            obj("Hover Point", components=[{"type": "PathCreator", "points": [heli_at, [heli_at[0], heli_at[1], heli_at[2] - 0.01]]}]),
            obj("Crash Path", components=[{"type": "PathCreator", "curved": True, "points": [
                heli_at, ship(3, 13, -52), ship(10, 11, -60), ship(16, 3, -64), ship(20, -6, -66)]}]),
            # Not kinematic, so gravity can take it when it is hit; until then it holds its place.
            friendly_heli("Helicopter", heli_at, 90, components=[
                {"type": "PathFollower", "pathCreator": "level3/Hover Point", "speed": 0, "endOfPathInstruction": "Stop",
                 "followRotation": False},
                {"type": "Rigidbody", "isKinematic": False, "useGravity": False},
            ], children=[fire()]),
            obj("Helicopters", components=[{"type": "ObjectSocut", "pheli3": "level3/Helicopter"}]),
            obj("Blast", pos=heli_at, prefab="SeaExplosion", active=False),
            obj("Crash Camera", pos=ship(10, 10, -90), rot=[8, -10, 0], active=False,
                components=[{"type": "Camera", "fieldOfView": 55, "depth": 5, "farClipPlane": 600, "backgroundColor": "#8FB8D8"}]),
            # Where the charge would go off: on the walkway just before the helipad, at knee height
            # so that only one part of the carrier (his legs) meets it.
            trigger("Helicopter Guard Zone", ship(-4, 6.6, -41), [6, 0.6, 3], [{
                "type": "planDestory", "BLast": "level3/Blast", "path": "level3/Crash Path", "objconn": "level3/Helicopters",
                "rotater": "level3/Helicopter/Rotor", "Fire": "level3/Helicopter/Fire", "CUtScenCamera": "level3/Crash Camera",
                "canves": "rig/Hud", "enemy": "level3/Bomber", "mainCamera": "rig/Player/Main Camera"}]),
            route("Walkway", walk),
            # The charge carrier walks a kinematic body, so the zone feels him arrive.
            obj("Bomber", pos=walk[0], rot=[0, 180, 0], prefab="SeaSoldier",
                components=ai("level3/Walkway", once=True, sight=0, walk=1.1) + [{"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
                children=[part("Charge", "Cube", [0, 0.3, -0.28], [0.4, 0.5, 0.2], {"color": "#B0301E", "emission": "#400800"}, collider=False)]),
            soldier("Deck Guard", ship(-7, DECK, -8), 0, components=ai(sight=40, shoot=40, damage=4.0)),
        ]),
    ]
    return level, objects


FLOOR = 2.1      # a soldier's origin on the lower deck's floor (top at 1.1)
ON_FLOOR = 2.05  # the player's origin there


def lower_deck(partitions):
    """The lower deck inside the hull (which the level manager hides for these missions): a
    corridor 10 wide and 44 long with pipes, lamps and crates, and partition walls with a
    doorway at the given z."""
    steel, dark = "#6A7178", "#3A3F45"
    parts = [
        part("Floor", "Cube", ship(0, 1.0, 2), [10.4, 0.2, 44.4], "#50555B"),
        part("Ceiling", "Cube", ship(0, 4.8, 2), [10.4, 0.2, 44.4], dark),
        part("Wall Port", "Cube", ship(-5.2, 2.9, 2), [0.3, 3.8, 44.4], steel),
        part("Wall Starboard", "Cube", ship(5.2, 2.9, 2), [0.3, 3.8, 44.4], steel),
        part("Wall Aft", "Cube", ship(0, 2.9, -20.2), [10.4, 3.8, 0.3], steel),
        part("Wall Fore", "Cube", ship(0, 2.9, 24.2), [10.4, 3.8, 0.3], steel),
        part("Pipe Port", "Cylinder", ship(-4.3, 4.3, 2), [0.35, 22, 0.35], "#8C6A3A", rot=[90, 0, 0], collider=False),
        part("Pipe Starboard", "Cylinder", ship(3.8, 4.4, 2), [0.25, 22, 0.25], "#7A8088", rot=[90, 0, 0], collider=False),
        part("Floor Stripe", "Cube", ship(0, 1.11, 2), [0.4, 0.01, 44], "#C9A23A", collider=False),
    ]
    for i, z in enumerate(range(-16, 24, 8)):
        parts.append(part(f"Lamp {i + 1}", "Cube", ship(0, 4.65, z), [1.2, 0.1, 0.4], {"color": "#FFF2C0", "emission": "#FFE8A0"},
                          collider=False))
    for i, z in enumerate(partitions):
        parts.append(part(f"Bulkhead {i + 1} Port", "Cube", ship(-3.225, 2.9, z), [3.75, 3.8, 0.3], steel))
        parts.append(part(f"Bulkhead {i + 1} Starboard", "Cube", ship(3.225, 2.9, z), [3.75, 3.8, 0.3], steel))
        parts.append(part(f"Bulkhead {i + 1} Lintel", "Cube", ship(0, 4.3, z), [2.7, 1.0, 0.3], steel))
    return parts


def crate(name, x, z, size=1.2, color="#7A5A3C"):
    return part(name, "Cube", ship(x, 1.1 + size / 2, z), [size, size, size], color)


# --- mission 4: the guards down in the ship. The ship's outside is hidden; the player fights
# through the lower deck's corridor with the assault rifle (weapon 2), under the camera's
# colour grading from the briefing on.
def mission4():
    lines = ["Go below and kill all the guards down in the ship: three of them", "Two guards left below deck",
             "One guard left below deck"]
    level = level_record(4, 3, lines, 2, 0, reward_bands(800, 1600, 4))
    fight = dict(sight=24, shoot=22, damage=4.0, rate=1.0, inaccuracy=4.0, walk=1.4, run=2.8)
    objects = [
        spawn(4, ship(0, ON_FLOOR, 21), 180),
        obj("Level 4", oid="level4", active=False, children=[
            controls_layout(4),
            *lower_deck([8, -8]),
            crate("Crate 1", -3.2, 14), crate("Crate 2", 3.4, 11, 1.0), crate("Crate 3", 2.6, 2),
            crate("Crate 4", -3.0, -3, 1.4, "#5E6B45"), crate("Crate 5", 3.0, -14), crate("Crate 6", -3.4, -17, 1.0),
            route("Corridor Round", [ship(-2, FLOOR, 5), ship(2, FLOOR, -3)]),
            soldier("Guard 1", ship(-2, FLOOR, 5), 0, components=ai("level4/Corridor Round", **fight)),
            soldier("Guard 2", ship(3, FLOOR, -6), 0, components=ai(**fight)),
            soldier("Guard 3", ship(-1.5, FLOOR, -15), 0, components=ai(**fight)),
        ]),
    ]
    return level, objects


# --- mission 5: the bomb on the lower deck's gate. The player waits a few steps from the gate
# beside our commando and watches (the gate camera) as the commando carries the charge to the
# gate, sets it and comes back to the player's side before it goes off; from then on he follows
# the player, behind him and never in his line of fire. The blast opens the way, the look pad
# and the full controls come back, and the two guards behind it must fall: the one in the room
# behind the gate, the other in the engine room past the next doorway. The commando must not:
# he is one of ours.
def mission5():
    lines = ["Place the bomb on the lower deck's gate and clear the engine room: two guards",
             "One guard left in the engine room"]
    level = level_record(5, 2, lines, 2, 30)
    fight = dict(sight=24, shoot=22, damage=4.0, rate=1.0, inaccuracy=4.0, walk=1.4, run=2.8)
    # From behind the player to the gate (his charge meets the gate's zone there) and back to the
    # player's left, within the distance he keeps while following, before the breach's three
    # seconds are up. He sets off as the scene starts and is on his way when the briefing ends.
    carry = [ship(-0.4, FLOOR, 7.7), ship(-2.5, FLOOR, 12.6)]
    objects = [
        spawn(5, ship(0, ON_FLOOR, 13), 180),
        obj("Level 5", oid="level5", active=False, children=[
            controls_layout(5),
            *lower_deck([-8]),
            crate("Crate 1", -3.2, 18), crate("Crate 2", 3.0, -4, 1.4, "#5E6B45"), crate("Crate 3", -3.8, -12.4),
            part("Engine", "Cube", ship(2.5, 2.3, -15), [3.0, 2.4, 5.0], "#8A3A2E"),
            obj("Gate", oid="gate", children=[
                part("Leaf", "Cube", ship(0, 2.9, 6), [10.1, 3.6, 0.4], "#6B4A3A"),
                part("Wheel", "Cylinder", ship(0, 2.7, 6.25), [0.9, 0.05, 0.9], "#C9A23A", rot=[90, 0, 0], collider=False),
                part("Warning", "Cube", ship(0, 3.9, 6.22), [3.0, 0.4, 0.02], "#E0B040", collider=False),
            ]),
            obj("Charge On Gate", active=False, oid="gateCharge", children=[
                part("Pack", "Cube", ship(-0.4, 2.2, 6.35), [0.5, 0.6, 0.25], {"color": "#B0301E", "emission": "#400800"},
                     collider=False),
            ], components=[{"type": "BombExpolsion", "expolsion": {"prefab": "SeaExplosion"}, "Door": "gate",
                            "CameraLevel5": "level5/Gate Camera", "LookTrackPad": "rig/Hud/Controls/Trackpad"}]),
            # From the starboard side, on the gate and the commando's last steps to it; the player
            # stands out of its picture, and his weapon's layer is not drawn.
            obj("Gate Camera", pos=ship(4.4, 3.6, 14.8), rot=[8, -151, 0],
                components=[{"type": "Camera", "fieldOfView": 55, "depth": 5, "farClipPlane": 200, "cullingMask": -257,
                             "backgroundColor": "#202428"}]),
            # The commando's charge meets this zone at the gate.
            trigger("Gate Zone", ship(0, 2.3, 7.2), [4, 1.5, 1.4], [{
                "type": "DoorDestory", "NPCGOOD": "level5/SoldierGoodNPC", "bomb": "gateCharge",
                "follow": "voice_enemy_down", "letsgo": "voice_mission_complete", "lead": "voice_reloading"}]),
            route("To The Gate", carry),
            soldier("SoldierGoodNPC", ship(-1.5, FLOOR, 17.2), 180, overrides=COMMANDO,
                    components=ai("level5/To The Gate", once=True, sight=0, walk=2.4) + [
                        {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
                    children=[obj("Charge", pos=[0, 0.2, 0.35], tag="box", components=[{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}],
                                  children=[part("Pack", "Cube", [0, 0, 0], [0.3, 0.3, 0.3], "#B0301E", collider=False)])]),
            soldier("Gate Guard", ship(1, FLOOR, -4), 0, components=ai(**fight)),
            soldier("Engine Room Guard", ship(-3, FLOOR, -17), 0, components=ai(**fight)),
        ]),
    ]
    return level, objects


# --- Missions 6 to 10: targets that move, and the rule they are laid out by. The rifle's bullet
# flies 300 units a second and the world slows with it, so a target keeps moving, in game
# time, for the flight (distance / 300 s) plus the moment the bullet camera takes to settle.
# A soldier is 0.62 wide face on and 0.36 side on: a target that crosses the line of fire
# faster than about 0.3 units a second at 100 units is missed although the reticle was green.
# So the boats and the gunship run along the player's line of sight (towards or away from
# him), where their motion does not carry the target off the line, and the walkers of
# mission 8 walk towards or away from the helicopter.

EYE = 0.655      # the rifle's eye above the player's origin
# The on-screen controls of missions 1 and 2 (fire and zoom, no walking) suit the missions
# played from one spot; mission 9 keeps the full set for its WEAPON button.
RIFLE_ONLY = 1
ON_WING = 15.4   # the player's origin standing on a bridge wing


def eye_at(spawn_pos):
    return [spawn_pos[0], round(spawn_pos[1] + EYE, 3), spawn_pos[2]]


def along(origin, bearing, distance, y=0.0):
    """The point `distance` out from `origin` on the compass `bearing` (degrees; 0 is north,
    +z, 90 is east), at height `y`."""
    a = math.radians(bearing)
    return [round(origin[0] + distance * math.sin(a), 2), y, round(origin[2] + distance * math.cos(a), 2)]


def through(origin, point, distance):
    """The point `distance` out from `origin` on the straight line through `point`."""
    d = [p - o for p, o in zip(point, origin)]
    n = math.sqrt(sum(c * c for c in d))
    return [round(o + c * distance / n, 2) for o, c in zip(origin, d)]


def beacon(name, pos, size, oid):
    """An objective marker sized to be seen from far off, riding on what it marks."""
    return part(name, "Cube", pos, [size, size, size], {"color": "#FF3B30", "emission": "#C0201A"}, rot=[45, 0, 45],
                collider=False, oid=oid)


def course(name, points):
    """A straight course through the points, for a path follower."""
    return obj(name, components=[{"type": "PathCreator", "points": points}])


def follower(course_ref, speed, turn=True):
    f = {"type": "PathFollower", "pathCreator": course_ref, "speed": speed, "endOfPathInstruction": "Stop"}
    if not turn:
        f["followRotation"] = False
    return f


def frigate(name, pos, yaw, course_ref, speed, crew):
    """An enemy frigate of primitives (bow to +z, deck at y = 3.2) on its course, with crew."""
    grey, dark = "#5A6670", "#3A424A"
    return obj(name, pos=pos, rot=[0, yaw, 0], components=[follower(course_ref, speed)], children=[
        part("Hull", "Cube", [0, 0.5, 0], [9, 5, 56], grey),
        part("Bow", "Cube", [0, 0.5, 28], [6.36, 5, 6.36], grey, rot=[0, 45, 0]),
        part("Boot Top", "Cube", [0, -1.2, 0], [9.2, 0.8, 56.2], "#7A2B24", collider=False),
        part("Deck", "Cube", [0, 3.1, 0], [8.6, 0.2, 54], "#7D7A72"),
        part("Superstructure", "Cube", [0, 5.2, -6], [6, 4, 12], "#8A96A0"),
        part("Windows", "Cube", [0, 6.4, -6], [6.05, 0.8, 12.05], "#1E2A36", collider=False),
        part("Mast", "Cylinder", [0, 10, -4], [0.3, 3, 0.3], "#9CA3AA", collider=False),
        part("Radar", "Cube", [0, 12.6, -4], [2.6, 0.3, 0.4], "#E6E8EA", collider=False),
        part("Turret", "Cube", [0, 3.95, 16], [2.5, 1.5, 3], dark),
        part("Barrel", "Cylinder", [0, 4.2, 19], [0.25, 1.6, 0.25], "#2E3338", rot=[90, 0, 0], collider=False),
        part("Flag", "Cube", [0, 9.6, -11.5], [0.03, 0.6, 1.0], "#8E2B24", collider=False),
        *crew,
    ])


# --- mission 6: the incoming frigate. It steams straight at the starboard bridge wing, where
# the player stands, from 125 units out, and heaves to 70 units off. Its three gunners (on the
# foredeck, the starboard walkway and the bridge roof, where the turret cannot hide them)
# open fire once it is in range; a red marker over its bridge shows where to look. Coming
# head on, they hardly cross the line of fire: they can be shot from the briefing on.
def mission6():
    lines = ["An enemy frigate is closing in: take out its three gunners", "Two gunners left on the frigate",
             "The last gunner on the frigate"]
    level = level_record(6, 3, lines, 2, 30, reward_bands(900, 1800, 6), marker_ref="marker6")
    at, bearing = ship(8, ON_WING, -23.5), 112
    fight = dict(agent=False, sight=95, shoot=90, damage=3.0, rate=0.6, inaccuracy=4.0, fov=360)
    crew = [
        soldier("Gunner 1", [-2, 4.2, 21], 0, components=ai(**fight)),
        soldier("Gunner 2", [3.4, 4.2, 6], 0, components=ai(**fight)),
        soldier("Gunner 3", [-1.6, 8.2, -7.5], 0, components=ai(**fight)),
        beacon("Frigate Marker", [0, 20, -4], 1.6, "marker6"),
    ]
    start, end = along(at, bearing, 125), along(at, bearing, 70)
    objects = [
        spawn(6, at, bearing),
        obj("Level 6", oid="level6", active=False, children=[
            controls_layout(RIFLE_ONLY),
            course("Frigate Course", [start, end]),
            frigate("Frigate", start, bearing - 180, "level6/Frigate Course", 3.5, crew),
        ]),
    ]
    return level, objects


# --- mission 7: the gunship's door gunners. An enemy gunship comes in from the east, nose on,
# diving along the player's line of sight from 140 units out, and hovers 48 units off the
# starboard side; a gunner sits in each open door and fires at the player on deck.
def mission7():
    lines = ["An enemy gunship is coming in from the east: shoot its two door gunners", "One door gunner left"]
    level = level_record(7, 2, lines, 2, 0, marker_ref="marker7")
    at = ship(6, ON_DECK, 10)
    hover = [202, 20, 32]
    start = through(eye_at(at), hover, 140)
    gun = dict(agent=False, sight=110, shoot=100, damage=3.0, rate=0.7, inaccuracy=3.0, fov=360)
    crew = [
        soldier("Gunner Left", [-1.75, -0.55, 0.8], -90, components=ai(**gun)),
        soldier("Gunner Right", [1.75, -0.55, 0.8], 90, components=ai(**gun)),
        beacon("Gunship Marker", [0, 3.6, 0.4], 0.9, "marker7"),
    ]
    objects = [
        spawn(7, at, 90),
        obj("Level 7", oid="level7", active=False, children=[
            controls_layout(RIFLE_ONLY),
            course("Gunship Approach", [start, hover]),
            obj("Gunship", pos=start, rot=[0, -90, 0], prefab="SeaHelicopter",
                components=[follower("level7/Gunship Approach", 8, turn=False)], overrides={
                    "Cabin": {"components": [{"type": "MeshRenderer", "material": {"color": "#3A3F33"}}]},
                    "Tail Boom": {"components": [{"type": "MeshRenderer", "material": {"color": "#2A2E26"}}]},
                    "Rotor": {"components": [{"type": "Roatation", "speed": 20}]},
                }, children=crew),
        ]),
    ]
    return level, objects


# Mission 8's sailors: our men in white and navy, unarmed. Their figure has colliders (a stray
# bullet kills them) but no hit zones, so the reticle never turns green on them.
def sailor(name, pos, yaw):
    return obj(name, pos=pos, rot=[0, yaw, 0], prefab="SeaSailor",
               components=ai(follow=True, sight=0, agent=False))


# --- mission 8: the attack helicopter. The player hovers off the ship's port side in the open
# door of our helicopter and clears the deck of six hostiles; three of our sailors work on
# deck among them and must not be shot: each stands well clear of every line from the door to
# a hostile. Two hostiles walk rounds straight towards and away from the helicopter; all
# shoot back once they see the player. A red arrow leads from the helicopter to the next
# hostile.
HELI_DOOR = [114.3, 16.95, 28]
HOSTILES_8 = [
    # name, origin, round (None: stands guard)
    ("Hostile 1", ship(-2, DECK, 0), None),
    ("Hostile 2", ship(3, DECK, 10), None),
    ("Hostile 3", ship(-6, DECK, -14), [ship(-6, DECK, -14), ship(1.5, DECK, -19)]),
    ("Hostile 4", ship(5, DECK, -8), None),
    ("Hostile 5", ship(-3.8, 9.8, 34), None),
    ("Hostile 6", ship(-6, 15.45, -23.5), None),
]
SAILORS_8 = [ship(1, DECK, 26), ship(-6.5, DECK, 23), ship(6.5, DECK, -18)]


def mission8():
    lines = ["Eliminate the six hostiles on deck; our sailors in white must live", "Five hostiles left",
             "Four hostiles left", "Three hostiles left", "Two hostiles left", "The last hostile"]
    level = level_record(8, 6, lines, 3, 0, reward_bands(1000, 2000, 8))
    fight = dict(sight=70, shoot=60, damage=2.0, rate=0.5, inaccuracy=4.5, walk=1.2)
    children = [
        controls_layout(RIFLE_ONLY),
        friendly_heli("Attack Heli", [112, 17, 28], 0),
        part("Door Step", "Cube", [114.3, 15.9, 28], [1.8, 0.2, 3], "#2A2A2A"),
        # Knee-high guards round the step, which the aim ray and the bullets pass.
        *[obj(f"Door Guard {side}", pos=pos, layer=TRIGGER_LAYER, components=[{"type": "BoxCollider", "size": size}])
          for side, pos, size in (("East", [115.25, 16.3, 28], [0.1, 0.6, 3.2]),
                                  ("North", [114.3, 16.3, 29.55], [1.9, 0.6, 0.1]),
                                  ("South", [114.3, 16.3, 26.45], [1.9, 0.6, 0.1]))],
    ]
    for name, pos, rounds in HOSTILES_8:
        if rounds:
            children.append(route(name + " Round", rounds))
            children.append(soldier(name, pos, 270, components=ai(f"level8/{name} Round", **fight)))
        else:
            children.append(soldier(name, pos, 270, components=ai(agent=False, **fight)))
    children += [sailor(f"Sailor {i + 1}", p, 270) for i, p in enumerate(SAILORS_8)]
    children.append(obj("Guide", components=[
        {"type": "ArrowRenderer", "width": 0.25, "headLength": 1.6, "color": "#FF3B30"},
        {"type": "pathchanger", "heli": "level8/Attack Heli", "Enemy": [f"level8/{n}" for n, _, _ in HOSTILES_8],
         "MinX": 0, "MinY": 3, "minZ": 0}]))
    objects = [
        spawn(8, HELI_DOOR, 90),
        obj("Level 8", oid="level8", active=False, children=children),
    ]
    return level, objects


# --- mission 9: the bomb drones. Four suicide drones come in from every side for the radar on
# the bridge; one that gets there loses the mission. They fall to the assault rifle (weapon 2,
# the WEAPON button). The player holds the port bridge wing, in the open on every side but
# the wheelhouse's, which the drones fly over.
def mission9():
    lines = ["Suicide drones are after the radar: switch to the assault rifle (WEAPON) and shoot all four down",
             "Three drones left", "Two drones left", "The last drone"]
    level = level_record(9, 4, lines, 1, 30)
    radar = ship(0, 21.5, -28)
    paths = [
        ("West", [40, 30, -10], [100, 26, -8], 3.5),
        ("North", [160, 35, 145], [152, 26, 40], 4.5),
        ("East", [290, 32, 10], [200, 26, -4], 4),
        ("South", [140, 40, -145], [148, 26, -60], 4.2),
    ]
    children = [trigger("Radar Zone", ship(0, 21.3, -28), [10, 7, 10], [{"type": "LevelTrigger"}])]
    for i, (side, start, mid, speed) in enumerate(paths):
        children.append(obj(f"Drone Path {side}", children=[obj("A", pos=mid), obj("B", pos=radar)]))
        # Each drone carries a marker: a speck against the sky is hard to find from the wing.
        drone = obj(f"Drone {i + 1}", pos=start, prefab="SeaDrone", components=[
            {"type": "WaypointMover", "speed": speed,
             "waypoints": [f"level9/Drone Path {side}/A", f"level9/Drone Path {side}/B"]}])
        drone["children"] = [beacon("Marker", [0, 0.9, 0], 0.6, None)]
        children.append(drone)
    objects = [
        spawn(9, ship(-8, ON_WING, -23.5), 270),
        obj("Level 9", oid="level9", active=False, children=children),
    ]
    return level, objects


# --- mission 10: the last mission. The enemy's leader holds the crow's nest, on its bow end in
# clear view of the bow gun where the player stands; his two men flee in a speedboat straight
# out to the north-west, the way the player faces, from 35 to 100 units off, where it is
# marked. The leader fires down on the player.
def mission10():
    lines = ["The last of them: the leader on the mast behind you and two men fleeing in a speedboat",
             "Two of them left", "The last one: then you can head back home"]
    level = level_record(10, 3, lines, 2, 0, reward_bands(1500, 3000, 10), marker_ref="marker10")
    at, bearing = ship(0, 9.55, 46), 320
    start, end = along(at, bearing, 35), along(at, bearing, 100)
    objects = [
        spawn(10, at, bearing),
        obj("Level 10", oid="level10", active=False, children=[
            controls_layout(RIFLE_ONLY),
            soldier("Leader", [150, 31.15, 28.4], 0,
                    components=ai(agent=False, sight=60, shoot=55, damage=3.0, rate=0.6, inaccuracy=3.5, fov=360)),
            course("Escape Course", [start, end]),
            obj("Speedboat", pos=start, rot=[0, bearing, 0], components=[
                follower("level10/Escape Course", 5),
                {"type": "AudioSource", "clip": "engine_loop", "loop": True, "playOnAwake": True, "volume": 0.4, "spatialBlend": 0},
            ], children=[
                part("Hull", "Cube", [0, 0.2, 0], [2.4, 1.0, 7], "#2C3440"),
                part("Bow", "Cube", [0, 0.2, 3.4], [1.7, 1.0, 1.7], "#2C3440", rot=[0, 45, 0]),
                part("Deck", "Cube", [0, 0.75, 0], [2.2, 0.1, 6.6], "#6B6B6B"),
                part("Console", "Cube", [0, 1.3, 0.8], [1.2, 1.0, 0.8], "#D9DDE0"),
                soldier("Runner 1", [-0.5, 1.8, -1.2], 180),
                soldier("Runner 2", [0.6, 1.8, -2.4], 180),
                beacon("Boat Marker", [0, 4.4, 0], 0.9, "marker10"),
            ]),
        ]),
    ]
    return level, objects


MISSIONS = [mission1, mission2, mission3, mission4, mission5, mission6, mission7, mission8, mission9, mission10]


def build():
    levels, objects = [], []
    for mission in MISSIONS:
        level, objs = mission()
        levels.append(level)
        objects += ["Mission %d." % (len(levels))] + objs
    return levels, objects
