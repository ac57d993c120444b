"""Writes assets/scenes/Only_de_Training.json, the terrorist hunt's training course, and lists
it in the build list:

    python3 tools/scenes/hunt_training_scene.py

A small walled yard with a shooting range: the commando of hunt_base starts at the range's
start point (ShootingRange puts it there while training) facing five targets down the lane.
The screen shows the commando's eleven controls one at a time with a hint each
(InstructionController); touching the control shown tries it and, after a short pause, brings
the next. After the last one the thank-you panel's PROCEED leaves for the map selection.
There is no mission here: no clock, no targets to count, no radar; the reticle, the weapon in
hand and its rounds are shown, since the range is for trying them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import hunt_base  # noqa: E402
from hunt_base import SCREEN_H, SCREEN_W, commando, touch_controls, write_scene  # noqa: E402
from menu_scenes import GOLD, GREEN, INK, PANEL, shade  # noqa: E402
from scenelib import FULL, call, image, label, obj, part, rect, text, ui  # noqa: E402

# Step: the control's name, the hint's field and title, and what to do.
HINTS = [
    ("Move", "moveObj", "MOVE", "Drag the stick at the bottom left to walk. Touch it to try."),
    ("Rotate", "rotateObj", "LOOK AROUND", "Drag the LOOK pad to turn and aim your view."),
    ("cronch", "cronchObj", "CROUCH", "Hold CROUCH to duck behind cover and steady your aim."),
    ("jump", "jumpObj", "JUMP", "Tap JUMP to hop over low walls and sandbags."),
    ("shoot", "shootObj", "SHOOT", "Hold FIRE to shoot. Aim at a target down the lane: the reticle turns green."),
    ("reload", "reloadObj", "RELOAD", "Tap RELOAD to fill the magazine before it runs dry."),
    ("pick", "pickObj", "PICK UP", "Tap PICK next to a weapon or a box to take it."),
    ("switch", "switchObj", "SWITCH WEAPON", "Tap SWITCH to change to your next weapon."),
    ("zoom", "zoomObj", "ZOOM", "Tap ZOOM to look down your sights; tap again to look out."),
    ("run", "runObj", "RUN", "Hold RUN while you move forward to sprint."),
    ("grenade", "grenadeObj", "GRENADE", "Tap GRENADE to throw one. Keep your distance from the blast."),
]

RANGE_START = (0, 0, -14, 0)
TARGETS = [(-4, 8), (-1.5, 12), (1.5, 10), (4, 16), (0, 22)]


def hint(step, field, title, words):
    # Hints take no touches: the control under the finger must be what the touch hits.
    first = step == "Move"
    return ui("Hint " + title.title(), rect((0.5, 1), pos=(0, -20), size=(640, 110), pivot=(0.5, 1)),
              [image(PANEL, raycast=False)], [
        ui("Edge", rect((0, 0), (0, 1), size=(6, 0), pivot=(0, 0.5)), [image(GOLD, raycast=False)]),
        ui("Step", rect((0, 1), (1, 1), pos=(0, -10), size=(-40, 30), pivot=(0.5, 1)),
           [text(title, 24, GOLD, "MiddleLeft", True)]),
        ui("Words", rect((0, 0), (1, 1), pos=(0, -16), size=(-40, -46)), [text(words, 19, INK, "MiddleLeft")]),
    ], oid="hint_" + step, active=first)


def thanks():
    b = {"type": "Button", "onClick": [call("trainingUI", "InstructionController", "Procced")], "normalColor": GREEN,
         "highlightedColor": shade(GREEN, 1.25), "pressedColor": shade(GREEN, 0.7)}
    return ui("Thanks", FULL, [image("#05080CC8")], [
        ui("Box", rect((0.5, 0.5), size=(720, 320)), [image(PANEL)], [
            label("TRAINING COMPLETE", 36, GOLD, name="Title", r=rect((0, 1), (1, 1), (0, -46), (0, 56), (0.5, 0.5))),
            ui("Words", rect((0, 0), (1, 1), (0, 20), (-80, -170)),
               [text("Thanks, soldier. You know every control now: the terrorists are waiting.", 21, "#D8E2EA")]),
            ui("Proceed", rect((0.5, 0), pos=(0, 50), size=(240, 64)), [image("#FFFFFF"), b], [label("PROCEED", 26, INK)]),
        ]),
    ], oid="thanks", active=False)


def training_ui():
    controls = touch_controls("ctl")
    ic = {"type": "InstructionController", "thanksObj": "thanks"}
    for step, field, _title, _words in HINTS:
        ic[field] = "hint_" + step
        ic[step.lower() + "Btn"] = "ctl_" + step
    reticle = ui("Simple Aim", rect((0.5, 0.5), size=(46, 46)), [image("#FFFFFF", "SeaReticle", raycast=False)],
                 oid="simpleAim")
    weapon = ui("Weapon", rect((1, 1), pos=(-20, -20), size=(200, 66), pivot=(1, 1)), [image("#0F1B26C8", raycast=False)], [
        ui("Name", rect((0, 1), (1, 1), pos=(-12, -4), size=(-24, 24), pivot=(0.5, 1)),
           [text("", 15, GOLD, "MiddleRight", True)], oid="weaponName"),
        ui("Ammo", rect((0, 0), (1, 0), pos=(-12, 4), size=(-24, 34), pivot=(0.5, 0)),
           [text("", 26, INK, "MiddleRight", True)], oid="ammoText"),
    ])
    c = ui("TrainingUI", FULL, [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [SCREEN_W, SCREEN_H],
         "matchWidthOrHeight": 0.5},
        ic,
        {"type": "CommandoHud", "reticle": "simpleAim", "weaponText": "weaponName", "ammoText": "ammoText"},
    ], [reticle, weapon] + controls + [hint(*h) for h in HINTS] + [thanks()], oid="trainingUI")
    c["layer"] = "UI"
    return c


def yard():
    sand = "#B9A27A"
    wall = "#A8957A"
    objects = [
        part("Ground", "Plane", [0, 0, 0], [5, 1, 6], sand, collider=False),
        obj("Floor", pos=[0, -0.5, 0], components=[{"type": "BoxCollider", "size": [50, 1, 60]}]),
    ]
    for name, pos, scale in [("North", [0, 1.75, 30], [50, 3.5, 0.6]), ("South", [0, 1.75, -30], [50, 3.5, 0.6]),
                             ("East", [25, 1.75, 0], [0.6, 3.5, 60]), ("West", [-25, 1.75, 0], [0.6, 3.5, 60])]:
        objects.append(part("Wall " + name, "Cube", pos, scale, wall))
    # The range: a lane between two low walls, a firing line of sandbags, a berm behind.
    objects += [
        part("Lane Left", "Cube", [-7, 0.6, 6], [0.4, 1.2, 30], "#8E8A84"),
        part("Lane Right", "Cube", [7, 0.6, 6], [0.4, 1.2, 30], "#8E8A84"),
        part("Firing Line", "Cube", [0, 0.35, -11], [10, 0.7, 0.8], "#A99566"),
        part("Berm", "Cube", [0, 1.5, 25], [14, 3, 2], "#8A7452"),
        part("Lane Stripe", "Cube", [0, 0.01, 6], [0.2, 0.02, 30], "#E6DCC4", collider=False),
    ]
    for i, (x, z) in enumerate([(-12, -18), (-13.4, -17), (12, 10), (13.2, 11.4)]):
        objects.append(part("Crate %d" % (i + 1), "Cube", [x, 0.6, z], [1.2, 1.2, 1.2], "#9C6B3C", rot=[0, i * 21, 0]))
    objects += [part("Barrel %d" % (i + 1), "Cylinder", [x, 0.6, -20], [0.8, 0.6, 0.8], c)
                for i, (x, c) in enumerate([(14, "#A83A2C"), (15, "#3C6E4A")])]
    return objects


def target(i, x, z):
    """A man-shaped board the shots knock over (a character of the kit with no soldier in it)."""
    return obj("Target %d" % (i + 1), pos=[x, 1.0, z], rot=[0, 180, 0], components=[
        {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [0.8, 1.9, 0.2]},
        {"type": "CharacterDamage", "hitPoints": 60, "corpseTime": 0},
    ], children=[
        part("Post", "Cylinder", [0, -0.5, 0.12], [0.1, 0.5, 0.1], "#5B4A3A", collider=False),
        part("Board", "Cube", [0, 0.25, 0], [0.75, 1.1, 0.06], "#E8DCC0", collider=False),
        part("Ring", "Cylinder", [0, 0.3, -0.04], [0.4, 0.01, 0.4], "#C0392B", rot=[90, 0, 0], collider=False),
        part("Head", "Sphere", [0, 1.05, 0], [0.34, 0.34, 0.08], "#E8DCC0", collider=False),
    ])


def shooting_range():
    x, y, z, yaw = RANGE_START
    return obj("Shooting Range", components=[{"type": "ShootingRange", "playerPostion": hunt_base.PLAYER_ID,
                                               "playerPoint": "rangeStart"}], children=[
        obj("Start Point", oid="rangeStart", pos=[x, y + 1, z], rot=[0, yaw, 0]),
    ] + [target(i, tx, tz) for i, (tx, tz) in enumerate(TARGETS)])


def main():
    player = commando((0, 0, -24), 0, loadout=False)
    # The training hands out its own grenades to try.
    for w in player[1]["children"]:
        if w["name"] == "Grenades":
            w["components"][0]["ammo"] = 3
    objects = ["The commando; the shooting range moves it to the firing line while training."] + player
    objects += ["Light and air."] + hunt_base.lighting_objects({
        "sun": {"rotation": [48, -35, 0], "color": "#FFF0D8", "intensity": 1.1}, "ambientLight": "#6A6A78",
        "fog": True, "fogColor": "#D8CDB8", "fogMode": "ExponentialSquared", "fogDensity": 0.012,
        "skyColor": "#6FA3D8", "horizonColor": "#D8CDB8", "groundColor": "#9C8A66"})
    objects += ["The yard and the range."] + yard() + [shooting_range()]
    objects += ["The course: one control and one hint at a time."] + [training_ui()]
    write_scene("Only_de_Training", """// The terrorist hunt's training course ("Only_de_Training"). Generated by
// tools/scenes/hunt_training_scene.py: change that and run it again rather than editing here.
""", objects)


if __name__ == "__main__":
    main()
