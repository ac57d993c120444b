"""The people, cars, helicopter and chairs of the City missions, as prefabs of primitives
(assets/prefabs/City*.json) with their clips and animator controllers (assets/anim/City*).

    python3 tools/scenes/city_actors.py

A person stands with its origin at the feet and faces +z. Under the root, "Figure" is the
pivot the falls turn about; below it the hips and shoulders swing when the animator's "Run"
is on. What tells a target from a civilian in the scope is what they wear and carry: the
targets are dressed as their task line says (a red cellphone at the ear, a gun in the hand, a
briefcase, a laptop, a bomb vest, a bandana), the civilians wear plain bright clothes.

Targets carry the rifle kit's DamageManager (100 hit points, one rifle bullet does 35):
- "Head" (tagged "Head") is the brain zone: triple damage, hit-part code 2;
- "Heart" (tagged "Body"), a patch on the left chest: triple damage, code 1;
- "Torso" and the legs (tagged "Body") pass the plain damage, code 0;
so a head or heart shot kills, a body shot takes three. The body left behind depends on the
code of the killing hit: a code-0 kill slumps forward, codes 1 and 2 fall back.

Civilians carry `Civilian_run_AI` with a trigger range round them, `Hit_Civilian` zones (not
tagged: the reticle does not lock on them) and a stopped walker (NavMeshAgent + Nav_Move)
whose goal the level sets. The companion (`Women_run`) follows whoever the level pairs it with.

Triggers round people (their ranges) are on the "Ignore Raycast" layer, so the aim ray passes
them; the look-ahead of a followed bullet does meet them, so levels keep them off the line of
fire.

The level generators place these with the helpers at the end (`person`, `car`, `car_stop`,
`chair`, `heli_intro`).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenelib import one, part, write_objects  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
ANIM = os.path.join(ROOT, "assets", "anim")

SKINS = ["CitySkin1", "CitySkin2", "CitySkin3", "CitySkin4"]
IGNORE_RAYCAST = 2

# --- outfits -------------------------------------------------------------------------------

# shirt, trousers, shoes, hair; accessories by name (see `accessories`).
OUTFITS = {
    # The gang leader on the phone: black suit, red tie, red cellphone at his ear.
    "Phone": dict(shirt="#1E1F24", trousers="#1A1B20", shoes="#0E0E0E", hair="#1A1208", extras=["tie", "phone"]),
    # A man with a gun in his hand: dark leather jacket, jeans.
    "Gun": dict(shirt="#3B2A22", trousers="#2D3A52", shoes="#141414", hair="#2A1C10", extras=["gun"]),
    # The hostage taker: black balaclava, olive jacket, gun.
    "Masked": dict(shirt="#4B5232", trousers="#2B2B26", shoes="#141414", hair="#111111", extras=["balaclava", "gun"]),
    # A grey suit with sunglasses and a briefcase.
    "Briefcase": dict(shirt="#6E7278", trousers="#5A5E64", shoes="#141414", hair="#3A2A1A",
                      extras=["tie", "shades", "briefcase"]),
    # The IT guy: green hoodie, glasses, an open laptop held in front of him.
    "Laptop": dict(shirt="#3F7A3A", trousers="#3A3F4A", shoes="#EDEDED", hair="#4A3018", extras=["shades", "laptop"]),
    # The suicide bomber: brown jacket under a vest of red charges.
    "Bomber": dict(shirt="#6B4A2E", trousers="#3A3328", shoes="#1A1A1A", hair="#151515", extras=["bombvest"]),
    # An anarchist on the run: black hoodie, red bandana over the face.
    "Runner": dict(shirt="#202022", trousers="#26262B", shoes="#D8D8D8", hair="#101010", extras=["bandana"]),
    # The serial killer running with a gun: long grey coat.
    "RunnerGun": dict(shirt="#44474C", trousers="#1D1D22", shoes="#121212", hair="#2A1C10", extras=["coat", "gun"]),
}

CIVILIAN_SHIRTS = ["#E8C547", "#4FA3E0", "#E8E8E8", "#E07A5F", "#81B29A", "#F2A0C4", "#F4F1DE", "#9C89B8"]
CIVILIAN_TROUSERS = ["#3D5A80", "#C9B79C", "#2F3E46", "#6D597A", "#8D99AE"]


# --- the figure ----------------------------------------------------------------------------

def zone(kind, mult=1, suffix=0):
    """The component of a hit zone reporting to the prefab's root."""
    if kind == "civilian":
        return {"type": "Hit_Civilian", "RootObject": "root", "HitSounds": ["hit_thud"]}
    c = {"type": kind, "RootObject": "root", "damageManage": "root", "DamageMult": mult, "Suffix": suffix,
         "HitSounds": ["hit_thud"]}
    return c


def figure(outfit, role, woman=False):
    """The parts under "Figure". `role` is "target", "civilian" or "body" (no colliders)."""
    shirt, trousers, shoes, hair = outfit["shirt"], outfit["trousers"], outfit["shoes"], outfit["hair"]
    extras = outfit.get("extras", [])
    solid = role != "body"

    def zoned(kind_target, tag_target):
        if role == "target":
            return dict(extra=[zone(*kind_target)], tag=tag_target)
        if role == "civilian":
            return dict(extra=[zone("civilian")])
        return dict(collider=False)

    legw = 0.17 if woman else 0.2
    hips = []
    for side, x in (("L", -0.11), ("R", 0.11)):
        leg = part("Leg", "Cube", [0, -0.43, 0], [legw, 0.86, 0.22], trousers if not woman else "#D9B99B",
                   **zoned(("Hit_Heart", 1, 0), "Body"))
        shoe = part("Shoe", "Cube", [0, -0.86, 0.04], [legw + 0.02, 0.08, 0.3], shoes, collider=False)
        hips.append({"name": "Hip " + side, "transform": {"localPosition": [x, 0.9, 0]}, "children": [leg, shoe]})

    torso_w = 0.42 if woman else 0.46
    parts = hips
    parts.append(part("Torso", "Cube", [0, 1.22, 0], [torso_w, 0.64, 0.26], shirt, **zoned(("Hit_Heart", 1, 0), "Body")))
    if role == "target":
        # Just proud of the chest on the left: a shot there meets it before the torso.
        parts.append({"name": "Heart", "tag": "Body", "transform": {"localPosition": [0.09, 1.33, 0.14],
                                                                    "localScale": [0.14, 0.14, 0.04]},
                      "components": [{"type": "BoxCollider"}, zone("Hit_Heart", 3, 1)]})
    if woman:
        parts.append(part("Skirt", "Cube", [0, 0.78, 0], [0.5, 0.42, 0.32], trousers, collider=False))
    parts.append(part("Neck", "Cube", [0, 1.57, 0], [0.1, 0.08, 0.1], "#C8A27C", collider=False))
    head_extra = [{"type": "NPCTexture", "enemyTexture": SKINS}] if role != "body" else []
    head_material = {"color": "#FFFFFF", "mainTexture": SKINS[1]}
    if role == "target":
        parts.append(part("Head", "Sphere", [0, 1.72, 0], [0.26, 0.3, 0.27], head_material, tag="Head",
                          extra=[zone("Hit_Brain", 3, 2)] + head_extra))
    elif role == "civilian":
        parts.append(part("Head", "Sphere", [0, 1.72, 0], [0.26, 0.3, 0.27], head_material,
                          extra=[zone("civilian")] + head_extra))
    else:
        parts.append(part("Head", "Sphere", [0, 1.72, 0], [0.26, 0.3, 0.27], head_material, collider=False))
    parts.append(part("Hair", "Sphere", [0, 1.8, -0.02], [0.28, 0.18, 0.29], hair, collider=False))
    if woman:
        parts.append(part("Long Hair", "Cube", [0, 1.62, -0.1], [0.26, 0.36, 0.08], hair, collider=False))

    arm_len = 0.56
    right_pose = [0, 0, 0]
    right_len = arm_len
    if "phone" in extras:
        right_pose, right_len = [0, 0, -150], 0.34  # bent up to the ear
    elif "gun" in extras:
        right_pose = [-85, 0, 0]  # pointing the gun ahead
    elif "laptop" in extras:
        right_pose = [-55, 0, 0]
    left_pose = [-55, 0, 0] if "laptop" in extras else [0, 0, 0]
    sleeve = outfit.get("sleeve", shirt)
    for side, x, pose, length in (("L", -0.3, left_pose, arm_len), ("R", 0.3, right_pose, right_len)):
        arm = [part("Arm", "Cube", [0, -length / 2, 0], [0.12, length, 0.14], sleeve, collider=False),
               part("Hand", "Cube", [0, -length - 0.04, 0], [0.1, 0.1, 0.1], "#C8A27C", collider=False)]
        if side == "R" and "gun" in extras:
            # Barrel along the arm, grip in the fist.
            arm.append(part("Gun", "Cube", [0, -length - 0.12, 0.02], [0.05, 0.26, 0.08], "#0C0C0E", collider=False))
            arm.append(part("Grip", "Cube", [0, -length - 0.03, -0.05], [0.045, 0.06, 0.12], "#0C0C0E",
                            collider=False))
        if side == "R" and "briefcase" in extras:
            arm.append(part("Briefcase", "Cube", [0.04, -length - 0.24, 0], [0.1, 0.32, 0.44], "#5A3A1E",
                            collider=False))
        parts.append({"name": "Shoulder " + side, "transform": {"localPosition": [x, 1.5, 0], "localRotation": pose},
                      "children": arm})
    if "phone" in extras:
        parts.append(part("Phone", "Cube", [0.15, 1.72, 0.03], [0.04, 0.15, 0.07],
                          {"color": "#E01010", "emission": "#600000"}, collider=False))
    if "tie" in extras:
        parts.append(part("Tie", "Cube", [0, 1.3, 0.135], [0.07, 0.36, 0.02], "#B0121B" if "phone" in extras else "#2B3E63",
                          collider=False))
        parts.append(part("Collar", "Cube", [0, 1.5, 0.13], [0.2, 0.06, 0.02], "#F0F0F0", collider=False))
    if "shades" in extras:
        parts.append(part("Shades", "Cube", [0, 1.75, 0.125], [0.22, 0.05, 0.03], "#050505", collider=False))
    if "balaclava" in extras:
        parts.append(part("Balaclava", "Sphere", [0, 1.73, 0.005], [0.275, 0.31, 0.28], "#0A0A0A", collider=False))
        parts.append(part("Eye Slit", "Cube", [0, 1.76, 0.13], [0.16, 0.04, 0.02], "#C8A27C", collider=False))
    if "bandana" in extras:
        parts.append(part("Bandana", "Cube", [0, 1.66, 0.07], [0.27, 0.1, 0.16], "#D01818", collider=False))
        parts.append(part("Beanie", "Sphere", [0, 1.83, 0], [0.28, 0.16, 0.29], "#151515", collider=False))
    if "laptop" in extras:
        parts.append(part("Laptop", "Cube", [0, 1.1, 0.42], [0.38, 0.03, 0.26], "#9A9EA5", collider=False))
        parts.append(part("Screen", "Cube", [0, 1.24, 0.56], [0.38, 0.26, 0.02],
                          {"color": "#2F6FD0", "emission": "#1A4A9A"}, rot=[-15, 0, 0], collider=False))
    if "bombvest" in extras:
        parts.append(part("Vest", "Cube", [0, 1.2, 0.005], [0.5, 0.5, 0.3], "#2A2A2A", collider=False))
        for i, x in enumerate((-0.15, -0.05, 0.05, 0.15)):
            parts.append(part(f"Charge {i + 1}", "Cylinder", [x, 1.2, 0.16], [0.07, 0.17, 0.07], "#D42A1A",
                              collider=False))
        parts.append(part("Detonator", "Cube", [0, 1.42, 0.17], [0.1, 0.06, 0.04],
                          {"color": "#30FF30", "emission": "#20C020"}, collider=False))
    if "coat" in extras:
        parts.append(part("Coat", "Cube", [0, 0.95, 0], [0.5, 0.5, 0.3], outfit["shirt"], collider=False))
    return parts


def run_switch(goal_speed):
    return [{"type": "NavMeshAgent", "enabled": False, "speed": goal_speed, "radius": 0.3, "height": 1.8,
             "acceleration": 20, "angularSpeed": 540},
            {"type": "Nav_Move", "enabled": False}]


def target_prefab(kind, outfit):
    """A target of the City levels and its two fallen bodies."""
    name = "CityTarget" + kind
    comps = [{"type": "DamageManager", "HP": 100,
              "deadbodyModel": [{"prefab": name + "Slump"}, {"prefab": name + "Down"}, {"prefab": name + "Down"}]},
             {"type": "Animator", "controller": "CityPerson"}]
    runner = kind.startswith("Runner")
    if runner:
        # The fleeing target: it bolts when its range meets the player, for the way out the
        # level gives its walker.
        # A kinematic body on the root, so the contacts of its parts (the zones leaving a
        # "Fail" volume, the alert range meeting the player) reach Charactor_Run_AI.
        comps += [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                  {"type": "Charactor_Run_AI"}] + run_switch(3.0)
    kids = [{"name": "Figure", "children": figure(outfit, "target", woman=False)}]
    if runner:
        # Off until the level's intro raises the alarm; then it reaches the player at once.
        kids.append({"name": "Alert Range", "layer": IGNORE_RAYCAST, "active": False,
                     "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 150}]})
    root = {"id": "root", "name": name, "tag": "Enemy", "components": comps, "children": kids}
    doc = "// " + name + ": a City target (see tools/scenes/city_actors.py). Generated.\n"
    write(name, doc, root)
    for suffix, clip in (("Slump", "CityFallForward"), ("Down", "CityFallBack")):
        body = {"name": name + suffix, "components": [{"type": "Animation", "clip": clip}],
                "children": [{"name": "Figure", "children": figure(outfit, "body")}]}
        write(name + suffix, "// What " + name + " leaves when it dies: it falls where it stood. Generated.\n", body)


def civilian_prefab(name, woman, companion=False):
    outfit = dict(shirt=CIVILIAN_SHIRTS[1 if not woman else 5], trousers=CIVILIAN_TROUSERS[0 if not woman else 3],
                  shoes="#3A2A20", hair="#5A3A1A" if not woman else "#8A5A2A")
    behaviour = {"type": "Women_run"} if companion else {"type": "Civilian_run_AI"}
    comps = [{"type": "SphereCollider", "isTrigger": True, "radius": 1.5},
             {"type": "Animator", "controller": "CityPerson"}, behaviour] + run_switch(4.0)
    root = {"id": "root", "name": name, "layer": IGNORE_RAYCAST, "components": comps,
            "children": [{"name": "Figure", "children": figure(outfit, "civilian", woman=woman)}]}
    write(name, "// " + name + ": a City civilian (see tools/scenes/city_actors.py). Generated.\n", root)


def car_prefab():
    body_colour = "#C0392B"
    wheels = []
    for axle, z in (("Front Axle", 1.35), ("Rear Axle", -1.35)):
        kids = [part("Wheel " + s, "Cylinder", [x, 0, 0], [0.62, 0.12, 0.62], "#151515", rot=[0, 0, 90], collider=False)
                for s, x in (("L", -0.85), ("R", 0.85))]
        kids += [part("Hub " + s, "Cube", [x, 0, 0], [0.05, 0.3, 0.08], "#B0B0B0", collider=False)
                 for s, x in (("L", -0.92), ("R", 0.92))]
        wheels.append({"name": axle, "transform": {"localPosition": [0, 0.32, z]},
                       "components": [{"type": "rotation1", "x": True, "speed": 360}], "children": kids})
    parts = [
        part("Body", "Cube", [0, 0.62, 0], [1.7, 0.55, 4.1], body_colour, collider=False),
        part("Cabin", "Cube", [0, 1.12, -0.25], [1.5, 0.5, 2.1], body_colour, collider=False),
        part("Windscreen", "Cube", [0, 1.12, 0.82], [1.4, 0.42, 0.04], {"color": "#1C2833", "emission": "#0A1218"},
             collider=False, rot=[-25, 0, 0]),
        part("Windows", "Cube", [0, 1.14, -0.25], [1.52, 0.34, 1.9], {"color": "#1C2833", "emission": "#0A1218"},
             collider=False),
        part("Light L", "Cube", [-0.6, 0.68, 2.06], [0.3, 0.14, 0.04], {"color": "#FFF6C0", "emission": "#FFF0A0"},
             collider=False),
        part("Light R", "Cube", [0.6, 0.68, 2.06], [0.3, 0.14, 0.04], {"color": "#FFF6C0", "emission": "#FFF0A0"},
             collider=False),
        part("Bumper", "Cube", [0, 0.4, 2.08], [1.72, 0.14, 0.08], "#2A2A2A", collider=False),
    ] + wheels
    root = {"id": "root", "name": "CityCar", "components": [
        {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.8, 1.2, 4.2]},
        {"type": "NavMeshAgent", "speed": 7, "radius": 1.0, "height": 1.5, "acceleration": 12, "angularSpeed": 90},
        {"type": "Nav_Move"},
        {"type": "AudioSource", "clip": "engine_loop", "loop": True, "playOnAwake": True, "volume": 0.2,
         "spatialBlend": 1}],
        "children": parts}
    write("CityCar", """// A car of the City streets: it drives to its Nav_Move goal (the level sets it) with its
// axles spinning, and stops where a stop volume (triggerenter) switches off its walker and
// the axles' spinners. Generated by tools/scenes/city_actors.py.
""", root)


def heli_prefab():
    white, blue = "#E8ECEF", "#1F4E8C"
    parts = [
        part("Cabin", "Sphere", [0, 0, 0.6], [2.4, 2.1, 4.2], white, collider=False),
        part("Stripe", "Cube", [0, -0.2, 0.6], [2.45, 0.35, 3.4], blue, collider=False),
        part("Canopy", "Sphere", [0, 0.25, 2.1], [1.8, 1.3, 1.7], {"color": "#1E2A36", "emission": "#0A1420"},
             collider=False),
        part("Tail Boom", "Cube", [0, 0.35, -3.6], [0.4, 0.45, 5.0], white, collider=False),
        part("Tail Fin", "Cube", [0, 1.0, -6.0], [0.15, 1.4, 0.9], blue, collider=False),
        part("Skid L", "Cube", [-0.95, -1.35, 0.5], [0.12, 0.12, 3.8], "#2A2A2A", collider=False),
        part("Skid R", "Cube", [0.95, -1.35, 0.5], [0.12, 0.12, 3.8], "#2A2A2A", collider=False),
        {"name": "Rotor", "transform": {"localPosition": [0, 1.5, 0.4]},
         "components": [{"type": "rotation1", "y": True, "speed": 900}],
         "children": [part("Blade A", "Cube", [0, 0, 0], [9.5, 0.06, 0.35], "#1A1A1A", collider=False),
                      part("Blade B", "Cube", [0, 0, 0], [0.35, 0.06, 9.5], "#1A1A1A", collider=False)]},
    ]
    root = {"name": "CityHeliIntro", "components": [
        {"type": "Animation", "enabled": False, "clip": "CityHeliIntro"},
        {"type": "AudioSource", "enabled": False, "clip": "helicopter_loop", "loop": True, "playOnAwake": True,
         "volume": 0.6, "spatialBlend": 0},
        {"type": "ShowHide"}],
        "children": [{"name": "Heli", "active": False, "transform": {"localPosition": [-70, 0, 0],
                                                                      "localRotation": [0, 90, 0]},
                      "children": parts}] +
        # Half way the crew spots the runners: each alarm shows what its TagActive points at
        # (a runner's alert range); levels without runners leave them pointing nowhere.
        [{"name": "Alarm %d" % i, "active": False, "components": [{"type": "TagActive"}]} for i in (1, 2)]}
    write("CityHeliIntro", """// A level's helicopter intro: until the UI's intro step enables its Animation and sound it
// stands still and unseen; then the helicopter crosses 140 units along the object's x axis
// in 6 s and the clip's last event shows the UI again (ShowHide: the level points `target`
// at the UI's "gameplay" object). Generated by tools/scenes/city_actors.py.
""", root)


def chair_prefab():
    wood, cushion = "#6B4226", "#2E4A7D"
    frame = [
        part("Seat", "Cube", [0, 0.48, 0.22], [0.5, 0.08, 0.5], cushion, collider=False),
        part("Back", "Cube", [0, 0.85, 0.0], [0.5, 0.7, 0.07], cushion, collider=False),
    ]
    for i, (x, z) in enumerate(((-0.22, 0.0), (0.22, 0.0), (-0.22, 0.44), (0.22, 0.44))):
        frame.append(part(f"Leg {i + 1}", "Cube", [x, 0.22, z], [0.05, 0.46, 0.05], wood, collider=False))
    root = {"name": "CityChair", "components": [{"type": "Animator", "enabled": False, "controller": "CityChair"}],
            "children": [{"name": "Frame", "transform": {"localPosition": [0, 0, -0.22]}, "children": frame}]}
    write("CityChair", """// A meeting chair: its animator is off until a target dies in a City level, then the chair
// tips over backwards (about its back legs). Generated by tools/scenes/city_actors.py.
""", root)


# --- clips and controllers -----------------------------------------------------------------

def keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def clips():
    swing = 40
    run = {"length": 0.6, "wrapMode": "Loop", "tracks": [
        {"path": "Figure/Hip L", "property": "rotation",
         "keys": keys((0, [swing, 0, 0]), (0.3, [-swing, 0, 0]), (0.6, [swing, 0, 0]))},
        {"path": "Figure/Hip R", "property": "rotation",
         "keys": keys((0, [-swing, 0, 0]), (0.3, [swing, 0, 0]), (0.6, [-swing, 0, 0]))},
        # The left arm swings against the left leg; the right hand may hold something.
        {"path": "Figure/Shoulder L", "property": "rotation",
         "keys": keys((0, [-swing, 0, 0]), (0.3, [swing, 0, 0]), (0.6, [-swing, 0, 0]))},
    ]}
    fall_back = {"length": 0.7, "wrapMode": "ClampForever", "tracks": [
        {"path": "Figure", "property": "rotation", "keys": keys((0, [0, 0, 0]), (0.7, [-88, 0, 0]))},
        {"path": "Figure", "property": "position", "keys": keys((0, [0, 0, 0]), (0.7, [0, 0.14, 0]))}]}
    fall_forward = {"length": 0.8, "wrapMode": "ClampForever", "tracks": [
        {"path": "Figure", "property": "rotation", "keys": keys((0, [0, 0, 0]), (0.8, [86, 0, 0]))},
        {"path": "Figure", "property": "position", "keys": keys((0, [0, 0, 0]), (0.8, [0, 0.14, 0]))}]}
    # A shot civilian: the same fall, played by its animator (the root's own path is "").
    chair = {"length": 0.5, "wrapMode": "ClampForever", "tracks": [
        {"path": "Frame", "property": "rotation", "keys": keys((0, [0, 0, 0]), (0.5, [-82, 0, 0]))}]}
    heli = {"length": 6, "tracks": [
        {"path": "Heli", "property": "active", "keys": keys((0, True), (6, False))},
        {"path": "Heli", "property": "position",
         "keys": keys((0, [-70, 0, 0]), (3, [0, -3, 0]), (6, [70, 4, 0]))},
        {"path": "Alarm 1", "property": "active", "keys": keys((0, False), (2.5, True))},
        {"path": "Alarm 2", "property": "active", "keys": keys((0, False), (2.5, True))}],
        "events": [{"time": 6, "method": "Show"}]}
    for name, clip in (("CityRun", run), ("CityFallBack", fall_back), ("CityFallForward", fall_forward),
                       ("CityChairTip", chair), ("CityHeliIntro", heli)):
        dump(os.path.join(ANIM, name + ".json"), clip)
    person = {
        "parameters": [{"name": "Run", "type": "bool"}, {"name": "Died", "type": "bool"}],
        "states": [{"name": "Idle"}, {"name": "Run", "clip": "CityRun"}, {"name": "Down", "clip": "CityFallBack"}],
        "default": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Down", "when": [{"param": "Died", "is": True}]},
            {"from": "Run", "to": "Down", "when": [{"param": "Died", "is": True}]},
            {"from": "Idle", "to": "Run", "when": [{"param": "Run", "is": True}], "duration": 0.15},
            {"from": "Run", "to": "Idle", "when": [{"param": "Run", "is": False}], "duration": 0.15},
        ]}
    dump(os.path.join(ANIM, "CityPerson.controller.json"), person)
    # Someone already on the move (a pedestrian, a target on its way): walks from the start.
    walker = {
        "parameters": [{"name": "Run", "type": "bool"}, {"name": "Died", "type": "bool"}],
        "states": [{"name": "Walk", "clip": "CityRun", "speed": 0.55}, {"name": "Run", "clip": "CityRun"},
                   {"name": "Down", "clip": "CityFallBack"}],
        "default": "Walk",
        "transitions": [
            {"from": "Walk", "to": "Down", "when": [{"param": "Died", "is": True}]},
            {"from": "Run", "to": "Down", "when": [{"param": "Died", "is": True}]},
            {"from": "Walk", "to": "Run", "when": [{"param": "Run", "is": True}], "duration": 0.15},
        ]}
    dump(os.path.join(ANIM, "CityWalker.controller.json"), walker)
    dump(os.path.join(ANIM, "CityChair.controller.json"), {"states": [{"name": "Tip", "clip": "CityChairTip"}]})


def dump(path, doc):
    with open(path, "w") as f:
        f.write("// Generated by tools/scenes/city_actors.py.\n" + json.dumps(doc, indent=1) + "\n")


def write(name, header, root):
    kids = root.pop("children")
    head = one(root)[:-1]
    text = header + head + ", \"children\": [\n" + write_objects(kids, 2) + "]}\n"
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        f.write(text)


# --- placing them in a level ---------------------------------------------------------------

def colour_overrides(shirt=None, trousers=None, hair=None):
    o = {}
    if shirt:
        o["Figure/Torso"] = {"components": [{"type": "MeshRenderer", "material": {"color": shirt}}]}
    if trousers:
        for side in ("L", "R"):
            o[f"Figure/Hip {side}/Leg"] = {"components": [{"type": "MeshRenderer", "material": {"color": trousers}}]}
    if hair:
        o["Figure/Hair"] = {"components": [{"type": "MeshRenderer", "material": {"color": hair}}]}
    return o


def person(prefab, name, pos, yaw=0, oid=None, goal=None, walking=False, shirt=None, trousers=None, hair=None,
           partner=None, speed=None, range_radius=None, escape=False):
    """An instance of a City person prefab. `goal` is the id of the walker's goal object;
    `walking` starts it walking at once (a pedestrian, or a target on its way). `escape`
    gives a target the fleeing behaviour: leaving a "Fail" volume loses the level."""
    o = {"prefab": prefab, "name": name, "transform": {"localPosition": pos, "localRotation": [0, yaw, 0]}}
    if oid:
        o["id"] = oid
    comps = []
    if escape:
        comps += [{"type": "Rigidbody", "isKinematic": True, "useGravity": False}, {"type": "Charactor_Run_AI"}]
    if goal:
        agent = {"type": "NavMeshAgent", "enabled": walking, "radius": 0.3, "height": 1.8}
        if speed:
            agent["speed"] = speed
        comps.append(agent)
        comps.append({"type": "Nav_Move", "goal": goal, "enabled": walking})
    if walking:
        comps.append({"type": "Animator", "controller": "CityWalker"})
        if prefab.startswith("CityCivilian"):
            # A pedestrian is on the move already; its range would only cost contact tests
            # against its own parts and the pavement every step.
            comps.append({"type": "SphereCollider", "enabled": False})
    if partner:
        comps.append({"type": "Women_run", "Enemy": partner})
    if range_radius is not None:
        comps.append({"type": "SphereCollider", "radius": range_radius})
    if comps:
        o["components"] = comps
    over = colour_overrides(shirt, trousers, hair)
    if over:
        o["overrides"] = over
    return o


def civilian(name, pos, yaw=0, index=0, woman=False, **kw):
    kw.setdefault("shirt", CIVILIAN_SHIRTS[index % len(CIVILIAN_SHIRTS)])
    kw.setdefault("trousers", CIVILIAN_TROUSERS[index % len(CIVILIAN_TROUSERS)])
    return person("CityCivilianWoman" if woman else "CityCivilianMan", name, pos, yaw, **kw)


def car(name, pos, yaw, goal, colour=None, oid=None, driving=True):
    o = {"prefab": "CityCar", "name": name, "transform": {"localPosition": pos, "localRotation": [0, yaw, 0]},
         "components": [{"type": "Nav_Move", "goal": goal, "enabled": driving}]}
    if oid:
        o["id"] = oid
    if colour:
        o["overrides"] = {p: {"components": [{"type": "MeshRenderer", "material": {"color": colour}}]}
                          for p in ("Body", "Cabin")}
    return o


def car_stop(name, pos, size, car_id):
    """A stop volume for the car `car_id`: one trigger for its walker, one per spinning axle,
    each switching off what its `triggerenter` points at."""
    kids = []
    for part_name, ref in (("Walker", car_id), ("Front", car_id + "/Front Axle"), ("Rear", car_id + "/Rear Axle")):
        kids.append({"name": part_name, "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                                                       {"type": "triggerenter", "car": ref}]})
    return {"name": name, "layer": IGNORE_RAYCAST, "transform": {"localPosition": pos}, "children": kids}


def chair(name, pos, yaw=0, oid=None):
    o = {"prefab": "CityChair", "name": name, "transform": {"localPosition": pos, "localRotation": [0, yaw, 0]}}
    if oid:
        o["id"] = oid
    return o


def heli_intro(name, pos, yaw, gameplay_id, oid=None):
    o = {"prefab": "CityHeliIntro", "name": name, "transform": {"localPosition": pos, "localRotation": [0, yaw, 0]},
         "components": [{"type": "ShowHide", "target": gameplay_id}]}
    if oid:
        o["id"] = oid
    return o


def main():
    for kind, outfit in OUTFITS.items():
        target_prefab(kind, outfit)
    civilian_prefab("CityCivilianMan", woman=False)
    civilian_prefab("CityCivilianWoman", woman=True)
    civilian_prefab("CityCompanion", woman=True, companion=True)
    car_prefab()
    heli_prefab()
    chair_prefab()
    clips()


if __name__ == "__main__":
    main()
