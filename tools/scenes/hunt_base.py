"""The terrorist hunt's shared scene parts, for the map, briefing and training generators:

    commando(start, yaw)   the player "FPS Player" of the character kit and its "Main Camera"
                           (weapons in hand, radar on the camera)
    hunt_hud()             the mission's display "HuntUI" (MyGame_Script, every panel, the
                           touch controls of the commando)
    touch_controls()       the eleven on-screen controls alone (the training shows them)
    mission_scene(world)   a whole map scene from a World, written into assets/scenes and
                           added to the build list

A World is the map's description: its scenery, light, player starts and the patrol routes the
spawn manager puts the terrorists on. A look at the rig without any map:

    python3 tools/scenes/hunt_base.py --preview [DIR]

writes a flat yard under DIR (/tmp/hunt_preview by default) with links to the game's assets,
to be started with --assets DIR --scene HuntPreview.
"""
import os
import sys
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(__file__))
from menu_scenes import BLUE, DIM, GOLD, GREEN, GREY, INK, PANEL, RED, shade  # noqa: E402
from scenelib import FULL, call, image, label, obj, part, rect, show, text, ui, write_objects  # noqa: E402
from settings_panel import settings_panel  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

# The hunt UI object's name: MyGame_Script::UiObjectName, which the character kit looks up.
UI_OBJECT = "HuntUI"
PLAYER = "FPS Player"
CAMERA = "Main Camera"
PLAYER_ID = "player"
CAMERA_ID = "mainCamera"
HUD_ID = "huntUI"

# The reference screen the display is laid out for.
SCREEN_W, SCREEN_H = 1280, 720

# --- the commando ---

# The shop's weapons (hunt_shop_ui.WEAPONS, in the same order): what each one is in the hand.
# name, fire mode, damage, rate, spread, magazine, reserve, reload, zoom field of view, body
# colour, barrel length
SHOP_WEAPONS = [
    ("Ranger AR", "Auto", 30, 11, 0.7, 30, 150, 1.6, 40, "#2B2E33", 0.34),
    ("Storm AR", "Auto", 34, 10, 0.6, 30, 150, 1.7, 40, "#3A3F2E", 0.38),
    ("Viper SMG", "Auto", 22, 15, 1.1, 35, 175, 1.3, 45, "#24262B", 0.2),
    ("Bulldog LMG", "Auto", 38, 9, 1.0, 60, 180, 2.6, 42, "#33302A", 0.44),
    ("Hawk", "Semi", 70, 2, 0.1, 8, 40, 2.0, 20, "#3C4A2A", 0.55),
    ("Longbow", "Semi", 85, 1.6, 0.08, 6, 36, 2.2, 16, "#4A3B2A", 0.6),
    ("Atlas .50", "Semi", 120, 1.1, 0.05, 5, 25, 2.6, 12, "#2A2D31", 0.7),
    ("Phantom", "Semi", 100, 1.5, 0.06, 6, 36, 2.2, 15, "#1E2024", 0.62),
]
# weaponOrder: the knife, the pistol the hunt takes away (gunsmanager), the grenades, then the
# shop's weapons from FIRST_SHOP_SLOT on, in the shop's numbering.
KNIFE_SLOT, PISTOL_SLOT, GRENADE_SLOT, FIRST_SHOP_SLOT = 0, 1, 2, 3


def _mesh(name, mesh, pos, scale, color, rot=None):
    return part(name, mesh, pos, scale, color, rot=rot, collider=False)


def _gun(name, body, barrel, long_gun, behaviour):
    """A gun of primitives held in front of the eye; long guns carry a stock and a scope."""
    kids = [
        _mesh("Receiver", "Cube", [0, 0, 0], [0.07, 0.09, 0.42], body),
        _mesh("Barrel", "Cylinder", [0, 0.01, 0.2 + barrel / 2], [0.025, barrel / 2, 0.025], "#17181B", rot=[90, 0, 0]),
        _mesh("Magazine", "Cube", [0, -0.1, 0.05], [0.045, 0.14, 0.07], "#1F2024", rot=[12, 0, 0]),
        _mesh("Grip", "Cube", [0, -0.08, -0.12], [0.04, 0.12, 0.05], "#1F2024", rot=[15, 0, 0]),
    ]
    if long_gun:
        kids += [_mesh("Stock", "Cube", [0, -0.03, -0.28], [0.06, 0.1, 0.2], shade(body, 1.3)),
                 _mesh("Scope", "Cylinder", [0, 0.085, 0.02], [0.035, 0.12, 0.035], "#111214", rot=[90, 0, 0])]
    else:
        kids.append(_mesh("Sight", "Cube", [0, 0.065, 0.02], [0.03, 0.04, 0.12], "#17181B"))
    return obj(name, pos=[0.2, -0.2, 0.55], rot=[0, -3, 0], scale=[0.45, 0.45, 0.45], active=False,
               components=[behaviour], children=kids)


def _weapons():
    knife = obj("Knife", pos=[0.16, -0.15, 0.42], rot=[-20, -10, 0], scale=[0.7, 0.7, 0.7], active=False, components=[
        {"type": "WeaponBehavior", "weaponName": "Knife", "kind": "Melee", "damage": 55, "range": 1.8, "fireRate": 2}],
        children=[_mesh("Blade", "Cube", [0, 0, 0.1], [0.012, 0.035, 0.17], "#C9CED4"),
                  _mesh("Handle", "Cube", [0, 0, -0.03], [0.025, 0.035, 0.1], "#2A2522")])
    pistol = obj("Pistol", pos=[0.15, -0.14, 0.42], rot=[0, -4, 0], scale=[0.7, 0.7, 0.7], active=False, components=[
        {"type": "WeaponBehavior", "weaponName": "Pistol", "kind": "HitScan", "fireMode": "Semi", "damage": 20,
         "fireRate": 5, "spread": 0.9, "force": 2, "bulletsPerClip": 12, "bulletsLeft": 12, "ammo": 48,
         "reloadTime": 1.1}],
        children=[_mesh("Slide", "Cube", [0, 0.02, 0.03], [0.04, 0.045, 0.17], "#3A3D42"),
                  _mesh("Grip", "Cube", [0, -0.05, -0.02], [0.038, 0.1, 0.05], "#1F2024", rot=[15, 0, 0])])
    # The grenades in stock come from the shop ("GrenadeEquip", set by HuntLoadout).
    grenades = obj("Grenades", pos=[0.16, -0.15, 0.42], scale=[0.7, 0.7, 0.7], active=False, components=[
        {"type": "WeaponBehavior", "weaponName": "Grenade", "kind": "Grenade", "damage": 120, "fireRate": 1,
         "ammo": 0, "throwSpeed": 13, "fuseTime": 2.2, "blastRadius": 5, "projectile": {"prefab": "ArenaGrenade"}}],
        children=[_mesh("Shell", "Sphere", [0, 0, 0], [0.09, 0.09, 0.09], "#3C4A2A"),
                  _mesh("Lever", "Cube", [0.02, 0.05, 0], [0.015, 0.05, 0.02], "#9AA0A6")])
    guns = []
    for i, (name, mode, damage, rate, spread, clip, reserve, reload, _zoom, body, barrel) in enumerate(SHOP_WEAPONS):
        behaviour = {"type": "WeaponBehavior", "weaponName": name, "kind": "HitScan", "fireMode": mode,
                     "damage": damage, "fireRate": rate, "spread": spread, "force": 4, "bulletsPerClip": clip,
                     "bulletsLeft": clip, "ammo": reserve, "reloadTime": reload}
        guns.append(_gun("Weapon %d" % i, body, barrel, i >= 4, behaviour))
    return [knife, pistol, grenades] + guns


def weapon_slot(shop_index):
    """The weaponOrder index of shop weapon `shop_index`."""
    return FIRST_SHOP_SLOT + shop_index


def commando(start, yaw, loadout=True):
    """[player, camera]: the commando standing at `start` (x, y, z of the feet) facing `yaw`
    degrees: "FPS Player" with the character kit's controller, input, player and weapons, and
    "Main Camera" at its eye with the radar. With `loadout` the shop's choices arm it (HuntLoadout: the equipped
    weapon in hand, the grenades bought) and the pistol stays behind (gunsmanager)."""
    x, y, z = start
    order = [CAMERA_ID + "/" + w["name"] for w in _weapons()]
    comps = [
        {"type": "CharacterController", "radius": 0.4, "height": 2},
        {"type": "InputControl"},
        {"type": "FPSPlayer"},
        {"type": "PlayerWeapons", "firstWeapon": weapon_slot(0), "weaponOrder": order},
    ]
    if loadout:
        comps += [{"type": "HuntLoadout", "firstShopWeapon": FIRST_SHOP_SLOT, "shopWeapons": len(SHOP_WEAPONS),
                   "grenadeWeapon": GRENADE_SLOT},
                  {"type": "gunsmanager"}]
    player = obj(PLAYER, oid=PLAYER_ID, tag="Player", pos=[x, y + 1, z], rot=[0, yaw, 0], components=comps)
    camera = obj(CAMERA, oid=CAMERA_ID, tag="MainCamera", pos=[x, y + 1.85, z], rot=[0, yaw, 0], components=[
        {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 300, "backgroundColor": "#9CC3DE"},
        {"type": "CameraControl", "playerObj": PLAYER_ID, "yaw": yaw, "pitch": -2, "sensitivity": 2.5,
         "zoomFieldOfView": 38},
        {"type": "AudioListener"},
        radar(),
    ], children=_weapons())
    return [player, camera]


def radar():
    """The radar on the main camera: top right under the pause button, north up, living
    terrorists red and the dead grey."""
    return {"type": "Navigation", "Size": 170, "Scale": 0.35, "Distance": 240, "PositionAlignment": "RightTop",
            "PositionOffset": [-20, 100], "MapRotation": False, "EnemyTag": ["Flesh", "Dead"],
            "Navtexture": ["HuntRadarFlesh", "HuntRadarDead"], "NavBG": "HuntRadarBG",
            "NavCompass": "HuntRadarCompass"}


# --- the display ---

def _hud(method, arg=None):
    return call(HUD_ID, "MyGame_Script", method, arg)


def _btn(name):
    return _hud("BtnController", name)


def _button(name, r, caption, calls, color=BLUE, size=22, children=None, oid=None, auto_pause=False):
    """A tinted button; MyGame_Script plays the click itself. `auto_pause` makes it the mission's
    pause button, pressed when the player leaves the game."""
    b = {"type": "Button", "onClick": calls, "normalColor": color, "highlightedColor": shade(color, 1.25),
         "pressedColor": shade(color, 0.7), "disabledColor": "#3A444EC0"}
    comps = [image("#FFFFFF"), b] + ([{"type": "AutoPause"}] if auto_pause else [])
    return ui(name, r, comps, (children or []) + [label(caption, size, INK)], oid=oid)


def _box(name, r, children, color="#0F1B26C8"):
    return ui(name, r, [image(color, raycast=False)], children)


def _value(name, oid, value, r, size=28, color=INK, align="MiddleCenter"):
    return ui(name, r, [text(value, size, color, align, True)], oid=oid)


# Where each control sits on the 1280x720 screen (centre, pixels from the top-left), its size,
# the named control it publishes (or the stick's axes) and its caption.
CONTROLS = [
    ("Move", (150, 575), 200, ("Joystick Move X", "Joystick Move Y"), "MOVE"),
    ("Rotate", (845, 565), 210, ("Joystick Look X", "Joystick Look Y"), "LOOK"),
    ("cronch", (1012, 548), 80, "Crouch", "CROUCH"),
    ("jump", (1070, 448), 80, "Jump", "JUMP"),
    ("shoot", (1168, 590), 136, "Fire", "FIRE"),
    ("reload", (1030, 652), 80, "Reload", "RELOAD"),
    ("pick", (320, 655), 76, "Use", "PICK"),
    ("switch", (1225, 330), 76, "Select Next Weapon", "SWITCH"),
    ("zoom", (1125, 330), 76, "Zoom", "ZOOM"),
    ("run", (320, 470), 76, "Sprint", "RUN"),
    ("grenade", (1182, 440), 80, "Throw Grenade", "GRENADE"),
]
# The store's name of this set of controls (ControlLayout); the layout editor uses it too.
CONTROL_LAYOUT = "commando"
CONTROL_COLORS = {"shoot": "#C0392BC0", "grenade": "#6B7A2EC0", "zoom": "#2F80EDB0", "switch": "#2F80EDB0",
                  "run": "#2FA36BB0", "pick": "#B7862CB0"}


def control_center(name):
    """The screen pixel (from the top-left, as `touch` takes it) at the middle of a control."""
    for cname, centre, *_ in CONTROLS:
        if cname == name:
            return centre
    raise KeyError(name)


def _anchored(centre, size):
    """A rect at `centre` of the reference screen, anchored to the nearer side so a wider
    screen keeps the thumbs' controls at its edges."""
    cx, cy = centre
    if cx > SCREEN_W / 2:
        return rect((1, 0), pos=(cx - SCREEN_W, SCREEN_H - cy), size=(size, size))
    return rect((0, 0), pos=(cx, SCREEN_H - cy), size=(size, size))


def _control(name, centre, size, publishes, caption, oid):
    """One on-screen control. Its own image carries the training's element name: the touch
    that lands on it hits that name (the rim, knob and caption take no touches)."""
    caption_size = 24 if size > 120 else 13
    if isinstance(publishes, tuple):
        knob = int(size * 0.38)
        comps = [image("#0F1B2650", "SeaDisc"),
                 {"type": "TouchJoystick", "xAxis": publishes[0], "yAxis": publishes[1], "radius": size * 0.36,
                  "knob": oid + "/Knob"}]
        kids = [ui("Rim", FULL, [image("#FFFFFF90", "SeaRing", raycast=False)]),
                ui("Knob", rect((0.5, 0.5), size=(knob, knob)), [image("#FFFFFFA0", "SeaDisc", raycast=False)]),
                ui("Caption", rect((0, 1), (1, 1), pos=(0, 4), size=(0, 20), pivot=(0.5, 0)),
                   [text(caption, 14, "#FFFFFFC8", bold=True)])]
    else:
        comps = [image(CONTROL_COLORS.get(name, "#0F1B2690"), "SeaDisc"),
                 {"type": "TouchButton", "control": publishes, "pressedColor": "#C8C8C8"}]
        kids = [ui("Rim", FULL, [image("#FFFFFF70", "SeaRing", raycast=False)]),
                ui("Caption", FULL, [text(caption, caption_size, "#FFFFFF", bold=True)])]
    return ui(name, _anchored(centre, size), comps, kids, oid=oid)


def touch_controls(prefix="ctl"):
    """The commando's eleven controls, named as the training names them."""
    return [_control(name, centre, size, publishes, caption, prefix + "_" + name)
            for name, centre, size, publishes, caption in CONTROLS]


def _reticle():
    return ui("Simple Aim", rect((0.5, 0.5), size=(46, 46)), [image("#FFFFFF", "SeaReticle", raycast=False)],
              oid="simpleAim")


def _caption_rect():
    # Between the icon and the count of a 146-pixel box.
    return rect((0, 0), (0, 1), pos=(44, 0), size=(58, 0), pivot=(0, 0.5))


def _count_rect():
    return rect((1, 0), (1, 1), pos=(-10, 0), size=(38, 0), pivot=(1, 0.5))


def _top_bar():
    health = _box("Health", rect((0, 1), pos=(20, -20), size=(300, 58), pivot=(0, 1)), [
        ui("Caption", rect((0, 1), (1, 1), pos=(14, -4), size=(-28, 22), pivot=(0, 1)),
           [text("HEALTH", 15, "#CFE3F0", "MiddleLeft", True)]),
        _value("Value", "healthValue", "100", rect((1, 1), pos=(-14, -4), size=(80, 22), pivot=(1, 1)), 16,
               "#F2F5F8", "MiddleRight"),
        ui("Back", rect((0, 0), (1, 0), pos=(14, 10), size=(-28, 16), pivot=(0, 0)), [image("#2A3E50", raycast=False)]),
        ui("Bar", rect((0, 0), (1, 0), pos=(14, 10), size=(-28, 16), pivot=(0, 0)), [
            {"type": "Image", "color": "#4CD07D", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1,
             "raycastTarget": False}], oid="healthBar"),
    ])
    kit = _button("Health Kit", rect((0, 1), pos=(20, -88), size=(146, 52), pivot=(0, 1)), "", [_hud("MoreHealthAdd")],
                  "#A8322A", children=[
                      ui("Cross H", rect((0, 0.5), pos=(26, 0), size=(26, 8)), [image("#FFFFFF", raycast=False)]),
                      ui("Cross V", rect((0, 0.5), pos=(26, 0), size=(8, 26)), [image("#FFFFFF", raycast=False)]),
                      ui("Caption", _caption_rect(), [text("KITS", 14, "#FFE0DA", "MiddleLeft", True)]),
                      _value("Count", "healthCount", "0", _count_rect(), 26, align="MiddleRight")])
    kit["children"] = [c for c in kit["children"] if c["name"] != "Label"]
    grenades = _box("Grenades", rect((0, 1), pos=(174, -88), size=(146, 52), pivot=(0, 1)), [
        ui("Shell", rect((0, 0.5), pos=(24, 0), size=(24, 24)), [image("#8FA05A", "SeaDisc", raycast=False)]),
        ui("Caption", _caption_rect(), [text("NADES", 14, "#E2EBC8", "MiddleLeft", True)]),
        _value("Count", "grenadeCount", "0", _count_rect(), 26, align="MiddleRight"),
    ])
    clock = _box("Clock", rect((0.5, 1), pos=(-92, -18), size=(168, 60), pivot=(0.5, 1)), [
        ui("Caption", rect((0, 1), (1, 1), pos=(0, -2), size=(0, 18), pivot=(0.5, 1)), [text("TIME", 13, "#9FB2C2", bold=True)]),
        _value("Time", "timeText", "00:00", rect((0, 0), (1, 1), pos=(0, -6), size=(0, -12)), 32),
    ])
    enemies = _box("Enemies", rect((0.5, 1), pos=(92, -18), size=(168, 60), pivot=(0.5, 1)), [
        ui("Caption", rect((0, 1), (1, 1), pos=(0, -2), size=(0, 18), pivot=(0.5, 1)),
           [text("TARGETS / DOWN", 13, "#9FB2C2", bold=True)]),
        _value("Count", "enemiesText", "0/0", rect((0, 0), (1, 1), pos=(0, -6), size=(0, -12)), 32),
    ])
    kill = ui("Kill Points", rect((0.5, 1), pos=(0, -96), size=(180, 52), pivot=(0.5, 1)), [], [
        _value("Points", "killPointText", "+0", FULL, 38, GOLD)], oid="killPoints", active=False)
    pause = _button("Pause", rect((1, 1), pos=(-20, -20), size=(66, 66), pivot=(1, 1)), "II", [_btn("Pause")], GREY, 30,
                    auto_pause=True)
    weapon = _box("Weapon", rect((1, 1), pos=(-96, -20), size=(200, 66), pivot=(1, 1)), [
        _value("Name", "weaponName", "", rect((0, 1), (1, 1), pos=(-12, -4), size=(-24, 24), pivot=(0.5, 1)), 15,
               "#F0B44C", "MiddleRight"),
        _value("Ammo", "ammoText", "", rect((0, 0), (1, 0), pos=(-12, 4), size=(-24, 34), pivot=(0.5, 0)), 26,
               align="MiddleRight"),
    ])
    return [health, kit, grenades, clock, enemies, kill, pause, weapon]


def _panel(name, oid, title, title_color, children, box_height=330):
    """A full-screen panel over a dimmed view with a box in the middle."""
    return ui(name, FULL, [image(DIM)], [
        ui("Box", rect((0.5, 0.5), size=(720, box_height)), [image(PANEL)], [
            label(title, 36, title_color, name="Title", r=rect((0, 1), (1, 1), (0, -42), (0, 56), (0.5, 0.5))),
        ] + children),
    ], oid=oid, active=False)


def _row_buttons(buttons, y=44):
    out = []
    for i, (bname, caption, calls, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 200
        out.append(_button(bname, rect((0.5, 0), pos=(x, y), size=(180, 58)), caption, calls, color, 22))
    return out


def _terrorist_line(oid):
    # The controller writes the number of terrorists into the value.
    return ui("Terrorists", rect((0.5, 1), pos=(0, -106), size=(600, 40)), [], [
        ui("Caption", rect((0, 0), (0.62, 1)), [text("TERRORISTS IN THIS MISSION", 19, "#D8E2EA", "MiddleRight", True)]),
        _value("Count", oid, "0", rect((0.62, 0), (1, 1), pos=(14, 0), size=(-14, 0)), 30, RED, "MiddleLeft"),
    ])


def _end_panel(name, oid, title, title_color, text_id, buttons):
    """An end panel: its title and the buttons at the foot of the screen; the summary box
    (MissionSummaryPanel) shows between them."""
    return ui(name, FULL, [image(DIM)], [
        label(title, 52, title_color, name="Title", r=rect((0.5, 1), pos=(0, -70), size=(900, 70))),
        ui("Terrorists", rect((0.5, 1), pos=(0, -128), size=(600, 36)), [], [
            ui("Caption", rect((0, 0), (0.62, 1)), [text("TERRORISTS", 19, "#D8E2EA", "MiddleRight", True)]),
            _value("Count", text_id, "0", rect((0.62, 0), (1, 1), pos=(14, 0), size=(-14, 0)), 28, RED, "MiddleLeft"),
        ]),
    ] + _row_buttons(buttons, 60), oid=oid, active=False)


def _summary():
    rows = [("MISSION BONUS", "missionBonusText"), ("TIME BONUS", "timeBonusText"),
            ("KILL POINTS", "killPointBonusText"), ("TOTAL COINS", "totalScoreText")]
    kids = []
    for i, (caption, oid) in enumerate(rows):
        y = -24 - i * 46
        color = GOLD if caption == "TOTAL COINS" else INK
        kids.append(ui(caption.title(), rect((0, 1), (1, 1), pos=(0, y), size=(-60, 40), pivot=(0.5, 1)), [], [
            ui("Caption", rect((0, 0), (0.6, 1)), [text(caption, 20, "#C8D4DE", "MiddleLeft", True)]),
            _value("Value", oid, "0", rect((0.6, 0), (1, 1)), 28, color, "MiddleRight"),
        ]))
    kids.append(ui("Divider", rect((0, 1), (1, 1), pos=(0, -160), size=(-60, 2), pivot=(0.5, 1)), [image("#3A4E60", raycast=False)]))
    kids.append(ui("Double", rect((0, 0), (1, 0), pos=(0, 14), size=(-60, 34), pivot=(0.5, 0)), [], [
        ui("Caption", rect((0, 0), (0.6, 1)), [text("WITH DOUBLE COINS", 17, "#9FB2C2", "MiddleLeft", True)]),
        _value("Value", "doubleScoreText", "0", rect((0.6, 0), (1, 1)), 22, GOLD, "MiddleRight"),
    ]))
    return ui("MissionSummaryPanel", rect((0.5, 0.5), pos=(0, 0), size=(560, 250)), [image(PANEL)], kids,
              oid="summaryPanel", active=False)


def _offer(name, oid, title, body, watch):
    return _panel(name, oid, title, GOLD, [
        ui("Body", rect((0, 0), (1, 1), (0, 24), (-80, -170)), [text(body, 21, "#D8E2EA")]),
    ] + _row_buttons([("Watch", "WATCH", [_hud(watch)], GREEN), ("No Thanks", "NO THANKS", [_hud("VideoNotWatch")], GREY)]),
        box_height=300)


def hunt_hud():
    """The mission's display as a list of objects: its click and typing players, and the hunt
    UI object "HuntUI" (MyGame_Script with its panels and texts, the touch controls inside the
    playing panel, and the end, reward and loading panels)."""
    objective = _panel("ObjectivePanel", "objectivePanel", "OBJECTIVE", GOLD, [
        ui("Objective", rect((0, 0), (1, 1), (0, 24), (-80, -180)), [text("", 26, INK, bold=True)], oid="objectiveText"),
    ] + _row_buttons([("Start", "START", [_btn("Start"), _hud("Go_Go_Go")], GREEN)]), box_height=320)
    objective["active"] = True
    # The red glow at the edges when a hit lands: under everything else, taking no touches.
    glow = ui("Hit Glow", FULL, [image("#FF2A1A00", "SeaHitEdge", raycast=False)], oid="hitGlow")
    playing = ui("GamePlayPanel", FULL, [
        # The kit's health display: the bar's colour and number, the glow, and (through the
        # hunt's hook) the mission's health value.
        {"type": "PlayerHealthHud", "player": PLAYER_ID, "fill": "healthBar", "valueText": "healthValue",
         "hitFlash": "hitGlow"},
        # The player's places, size and opacity of the eleven controls (the settings' layout editor).
        {"type": "ControlLayout", "layout": CONTROL_LAYOUT},
    ], [glow, _reticle()] + _top_bar() + touch_controls(), oid="gamePlayPanel", active=False)
    pause = _panel("PausePanel", "pausePanel", "PAUSED", INK, [_terrorist_line("objectivePauseText")] + _row_buttons([
        ("Resume", "RESUME", [_btn("Resume")], GREEN), ("Restart", "RESTART", [_btn("Restart")], BLUE),
        ("Menu", "MENU", [_btn("Menu")], GREY)]) + [
        _button("Settings", rect((1, 1), pos=(-16, -16), size=(140, 44), pivot=(1, 1)), "SETTINGS", [show("settings")],
                GREY, 18)])
    game_over = _end_panel("GameOverPanel", "gameOverPanel", "MISSION FAILED", RED, "objectiveFailText", [
        ("Restart", "RETRY", [_btn("Restart")], BLUE), ("Menu", "MENU", [_btn("Menu")], GREY)])
    complete = _end_panel("MissionCompletePanel", "missionCompletePanel", "MISSION COMPLETE", GREEN,
                          "objectiveSuccessText", [
                              ("Next", "NEXT", [_btn("Next")], GREEN), ("DoubleCoins", "2X COINS", [_btn("DoubleCoins")], "#B7862C"),
                              ("Restart", "REPLAY", [_btn("Restart")], BLUE), ("Menu", "MENU", [_btn("Menu")], GREY)])
    health_offer = _offer("HealthRewardedPanel", "healthRewardedPanel", "LOW HEALTH",
                          "Watch a short video to the end for +50 health.", "WatchVideoHealth")
    time_offer = _offer("TimeRewardedPanel", "timeRewardedPanel", "RUNNING OUT OF TIME",
                        "Watch a short video to the end for 40 more seconds.", "WatchVideoTime")
    loading = ui("Loading", FULL, [image("#05080CF8")], [
        label("LOADING...", 40, INK, name="Label", r=rect((0.5, 0.5), pos=(0, 30), size=(700, 60))),
        ui("Hint", rect((0.5, 0.5), pos=(0, -30), size=(900, 30)), [text("Check your corners.", 18, "#9FB2C2")]),
    ], oid="loadingPanel", active=False)
    script = {
        "type": "MyGame_Script",
        "loadingPanel": "loadingPanel", "GamePlayPanel": "gamePlayPanel", "ObjectivePanel": "objectivePanel",
        "PausePanel": "pausePanel", "GameOverPanel": "gameOverPanel", "MissionCompletePanel": "missionCompletePanel",
        "MissionSummaryPanel": "summaryPanel", "HealthRewardedPanel": "healthRewardedPanel",
        "TimeRewardedPanel": "timeRewardedPanel", "killPoints": "killPoints",
        "objectiveText": "objectiveText", "objectivePauseText": "objectivePauseText",
        "objectiveFailText": "objectiveFailText", "objectiveSuccessText": "objectiveSuccessText",
        "missionBonusText": "missionBonusText", "timeBonusText": "timeBonusText", "totalScoreText": "totalScoreText",
        "killPointBonusText": "killPointBonusText", "timeText": "timeText", "enemiesText": "enemiesText",
        "killPointText": "killPointText", "doubleScoreText": "doubleScoreText", "healthText": "healthCount",
        "grenadeAmmo": "grenadeCount", "healthImage": "healthBar", "btnSound": "hudClick", "typeSound": "hudTyping",
        "go_Clip": "countdown_beep",
    }
    hud = ui(UI_OBJECT, FULL, [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [SCREEN_W, SCREEN_H],
         "matchWidthOrHeight": 0.5},
        script,
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
        {"type": "CommandoHud", "reticle": "simpleAim", "weaponText": "weaponName", "ammoText": "ammoText"},
    ], [objective, playing, pause, game_over, complete, _summary(), health_offer, time_offer, loading,
        settings_panel("settings")], oid=HUD_ID)
    hud["layer"] = "UI"
    sounds = [
        obj("HUD Click", oid="hudClick", components=[
            {"type": "AudioSource", "clip": "ui_click", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8}]),
        obj("HUD Typing", oid="hudTyping", components=[
            {"type": "AudioSource", "clip": "typing_tick", "playOnAwake": False, "spatialBlend": 0, "volume": 0.5}]),
    ]
    return sounds + [hud]


# --- the map ---

@dataclass
class World:
    """A hunt map's description, from which mission_scene writes the scene.

    lighting: {"sun": {"rotation": [x, y, z], "color": "#RRGGBB", "intensity": f},
               "camera": background colour, and SceneLighting's own fields: "ambientLight",
               "fog", "fogColor", "fogMode", "fogDensity", "skyColor", "horizonColor",
               "groundColor"}
    objects: scenelib objects (ground with its colliders, scenery, cover)
    player_starts: (x, y, z, yaw degrees) of the feet, at least seven; the commando stands at
                   start 0 facing its yaw, and the spawn manager moves it to the level's start
                   without turning it
    route_sets: four lists of waypoint groups, a group being two or more (x, y, z) points
    bounds: (xmin, zmin, xmax, zmax) of the walkable yard
    manager: "EnemySpawningManager" or "WavesManager"
    terrorist: the prefab the spawn manager copies for each soldier
    music: the map's music clip, or None
    """
    name: str
    lighting: dict
    objects: list
    player_starts: list
    route_sets: list
    bounds: tuple
    manager: str = "EnemySpawningManager"
    terrorist: str = "HuntTerrorist"
    music: object = "music_hunt"
    comment: str = ""
    extra: list = field(default_factory=list)


def lighting_objects(lighting):
    """The sun and the scene's light and air from a World's lighting."""
    sun = dict(lighting.get("sun", {}))
    env = {k: v for k, v in lighting.items() if k not in ("sun", "camera")}
    return [
        obj("Sun", rot=sun.get("rotation", [50, -30, 0]), components=[
            {"type": "Light", "lightType": "Directional", "intensity": sun.get("intensity", 1.1),
             "color": sun.get("color", "#FFF2DC")}]),
        obj("Lighting", components=[dict({"type": "SceneLighting"}, **env)]),
    ]


def check_world(world):
    """The contract a World keeps, or a ValueError naming what is wrong."""
    problems = []
    if len(world.player_starts) < 7:
        problems.append("%d player starts (7 needed)" % len(world.player_starts))
    if len(world.route_sets) != 4:
        problems.append("%d route sets (4 needed)" % len(world.route_sets))
    for i, groups in enumerate(world.route_sets):
        if len(groups) < 14:
            problems.append("route set %d has %d groups (14 needed)" % (i, len(groups)))
        for j, g in enumerate(groups):
            if len(g) < 2:
                problems.append("route set %d group %d has %d points" % (i, j, len(g)))
    if world.manager not in ("EnemySpawningManager", "WavesManager"):
        problems.append("unknown manager " + world.manager)
    xmin, zmin, xmax, zmax = world.bounds
    for p in list(world.player_starts) + [pt for groups in world.route_sets for g in groups for pt in g]:
        if not (xmin <= p[0] <= xmax and zmin <= p[2] <= zmax):
            problems.append("point %s outside the bounds" % (tuple(p),))
            break
    if problems:
        raise ValueError(world.name + ": " + "; ".join(problems))


# How far above its feet a terrorist's origin is (the prefabs' NavMeshAgent baseOffset).
SOLDIER_ORIGIN = 1.0


def _routes(world):
    objects, sets = [], []
    for s, groups in enumerate(world.route_sets):
        ids = []
        kids = []
        for g, points in enumerate(groups):
            oid = "route%d_%d" % (s, g)
            ids.append(oid)
            # The group stands over its first point at a soldier's waist height: the spawn
            # manager puts its soldier where the group is. The points stay on the ground.
            first = [points[0][0], points[0][1] + SOLDIER_ORIGIN, points[0][2]]
            kids.append(obj("Route %d" % (g + 1), oid=oid, pos=first, components=[{"type": "WaypointGroup"}],
                            children=[obj("P%d" % (k + 1), pos=[p[i] - first[i] for i in range(3)])
                                      for k, p in enumerate(points)]))
        sets.append(ids)
        objects.append(obj("Route Set %d" % s, children=kids))
    return objects, sets


def _starts(world):
    ids, kids = [], []
    for i, (x, y, z, yaw) in enumerate(world.player_starts):
        oid = "start%d" % i
        ids.append(oid)
        kids.append(obj("Start %d" % i, oid=oid, pos=[x, y + 1, z], rot=[0, yaw, 0]))
    return obj("Player Starts", children=kids), ids


def mission_objects(world):
    """Every object of the map scene, in the order they are written."""
    check_world(world)
    routes, sets = _routes(world)
    starts, start_ids = _starts(world)
    x, y, z, yaw = world.player_starts[0]
    manager = {"type": world.manager, "enemyPref": {"prefab": world.terrorist},
               "enemiesWaypoints": sets[0], "enemiesWaypoints1": sets[1], "enemiesWaypoints2": sets[2],
               "enemiesWaypoints3": sets[3], "playerPosition": start_ids, "player": PLAYER_ID,
               "go_Clip": "countdown_beep"}
    music = []
    if world.music:
        manager["music"] = "music"
        music = [obj("Music", oid="music", components=[
            {"type": "AudioSource", "group": "Music", "clip": world.music, "loop": True, "playOnAwake": False, "spatialBlend": 0,
             "volume": 0.4}])]
    camera_bg = world.lighting.get("camera")
    player = commando((x, y, z), yaw)
    if camera_bg:
        player[1]["components"][0]["backgroundColor"] = camera_bg
    out = ["The commando at the first start; the spawn manager moves it to the level's own."] + player
    out += ["Light and air."] + lighting_objects(world.lighting)
    out += ["The map."] + list(world.objects) + list(world.extra)
    out += ["Where the commando may start, and the terrorists' routes: four sets, one a start point."]
    out += [starts] + routes
    # The music comes first: the manager starts it while the scene wakes.
    out += ["The map's music, the spawn manager and the mission's display."] + music
    out += [obj("Spawn Manager", oid="spawnManager", components=[
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0}, manager])]
    out += hunt_hud()
    return out


def add_to_build(name, scenes_dir=SCENES):
    """Lists scene `name` in the build list when it is not there yet."""
    path = os.path.join(scenes_dir, "build.json")
    with open(path) as f:
        lines = f.read().split("\n")
    entry = '    "%s",' % name
    if entry in lines:
        return
    end = max(i for i, line in enumerate(lines) if line.strip() == "],")
    lines.insert(end, entry)
    with open(path, "w") as f:
        f.write("\n".join(lines))
    print("listed", name, "in", os.path.normpath(path))


def write_scene(name, header, objects, scenes_dir=SCENES, build=True):
    path = os.path.join(scenes_dir, name + ".json")
    with open(path, "w") as f:
        f.write(header + "{\n  \"objects\": [\n" + write_objects(objects, 4) + "  ],\n}\n")
    print("wrote", os.path.normpath(path))
    if build:
        add_to_build(name, scenes_dir)


def mission_scene(world, scenes_dir=SCENES, build=True, generator="tools/scenes/hunt_worlds.py"):
    """Writes the map scene of `world` and lists it in the build list."""
    header = "// The terrorist-hunt map \"%s\"%s. Generated by\n// %s: change that and run it again rather than editing here.\n" % (
        world.name, (": " + world.comment) if world.comment else "", generator)
    write_scene(world.name, header, mission_objects(world), scenes_dir, build)


# --- the preview ---

def preview_world():
    """A flat walled yard with a few crates: enough to look at the commando and the display."""
    objects = [
        part("Ground", "Plane", [0, 0, 0], [6, 1, 6], "#8E8A7E", collider=False),
        obj("Floor", pos=[0, -0.5, 0], components=[{"type": "BoxCollider", "size": [60, 1, 60]}]),
    ]
    for name, pos, scale in [("North", [0, 1.5, 30], [60, 3, 0.6]), ("South", [0, 1.5, -30], [60, 3, 0.6]),
                             ("East", [30, 1.5, 0], [0.6, 3, 60]), ("West", [-30, 1.5, 0], [0.6, 3, 60])]:
        objects.append(part("Wall " + name, "Cube", pos, scale, "#A89C88"))
    for i, (x, z) in enumerate([(5, 8), (-7, 12), (10, -4), (-12, -9), (0, 18)]):
        objects.append(part("Crate %d" % (i + 1), "Cube", [x, 0.7, z], [1.4, 1.4, 1.4], "#9C6B3C", rot=[0, i * 23, 0]))
    starts = [(0, 0, -20, 0), (-20, 0, -20, 45), (20, 0, -20, -45), (-20, 0, 0, 90), (20, 0, 0, -90),
              (-20, 0, 20, 135), (20, 0, 20, -135)]
    sets = []
    for s in range(4):
        groups = []
        for g in range(14):
            x = -24 + (g % 7) * 8 + s
            z = -6 + (g // 7) * 18 + s
            groups.append([(x, 0, z), (x, 0, z + 6)])
        sets.append(groups)
    lighting = {"sun": {"rotation": [50, -30, 0], "color": "#FFF2DC", "intensity": 1.1}, "camera": "#9CC3DE",
                "ambientLight": "#6A6A78", "fog": True, "fogColor": "#C8CED4", "fogMode": "ExponentialSquared",
                "fogDensity": 0.01, "skyColor": "#6FA3D8", "horizonColor": "#C8CED4", "groundColor": "#7A7466"}
    # Stand-ins for the radar: a terrorist's post and a body, as the radar's tags mark them.
    markers = [part("Post Flesh", "Cube", [12, 0.5, 14], [0.6, 1, 0.6], "#C0392B", tag="Flesh", collider=False),
               part("Post Dead", "Cube", [-10, 0.5, 6], [0.6, 1, 0.6], "#777777", tag="Dead", collider=False)]
    return World(name="HuntPreview", lighting=lighting, objects=objects, player_starts=starts, route_sets=sets,
                 bounds=(-29, -29, 29, 29), terrorist="ArenaSoldier", comment="a flat yard to look at the rig",
                 extra=markers)


def preview(out_dir):
    """The preview yard in `out_dir`/scenes, beside links to the game's own assets."""
    assets = os.path.abspath(os.path.join(ROOT, "assets"))
    os.makedirs(os.path.join(out_dir, "scenes"), exist_ok=True)
    for entry in os.listdir(assets):
        if entry == "scenes":
            continue
        link = os.path.join(out_dir, entry)
        if not os.path.lexists(link):
            os.symlink(os.path.join(assets, entry), link)
    scenes = os.path.join(out_dir, "scenes")
    for entry in os.listdir(os.path.join(assets, "scenes")):
        link = os.path.join(scenes, entry)
        if entry != "build.json" and not os.path.lexists(link):
            os.symlink(os.path.join(assets, "scenes", entry), link)
    with open(os.path.join(assets, "scenes", "build.json")) as f:
        build = f.read()
    with open(os.path.join(scenes, "build.json"), "w") as f:
        f.write(build)
    mission_scene(preview_world(), scenes, True, "tools/scenes/hunt_base.py --preview")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "--preview":
        preview(sys.argv[2] if len(sys.argv) > 2 else "/tmp/hunt_preview")
    else:
        print(__doc__)
