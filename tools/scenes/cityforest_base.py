"""What the City and Forest mission scenes share ("CityModeGamePlay", "ForestModeGamePlay"):
the sniper rig, the mission UI wired to GamePlayUIManager, the clock, the task lines, the
death camera and the level manager with its per-slot lists. city_scene.py and forest_scene.py
put a mode's levels (city_levels.py, forest_levels.py) into it.

A mode's levels module has `build()` returning a dict:
    "world":       objects always in the scene (ground, streets, trees, light)
    "lighting":    the SceneLighting component (dict)
    "levels":      ten level objects, level index 0..9; each starts inactive and the level
                   manager switches on the one played
    "spots":       ten (position, yaw) pairs: where the player's eye stands in each level
    "views":       ten (position, [pitch, yaw, 0]) pairs: the death camera's view of each level
    "kills":       ten ints: targets to kill per level
    "times":       ten floats: seconds on the clock per level
    "helicopters": {slot: object id}: the intro objects of the level manager's helicopter
                   list (City); the objects themselves sit in the levels or the world
    "chairs":      object ids of the props that move on a kill (City, three entries)
    "extra":       objects added at the scene root (cameras, helpers)
    "player":      components added to the player ("rig/Player"), e.g. DamageCharacter
    "eye":         objects added under the player's camera ("FPSCamera"), so they turn with
                   the view (Forest: the infrared view's "AnimalCamera")
    "ui":          UI objects added to the mission HUD (the part hidden during an intro)

Slots: the level manager's lists are indexed by slot (Forest slot = level index, City slot =
level index + 15); entries no level uses stay empty.
"""
from scenelib import FULL, button, call, image, label, obj, rect, show, text, ui
from settings_panel import settings_panel
from gameplay_ui import BLUE, DIM, GREEN, GREY, PANEL, RED, modal

CITY, FOREST = 0, 1
SLOT_OFFSET = {CITY: 15, FOREST: 0}
LEVELS = 10

# The on-screen controls a sniper at a fixed spot needs: look, fire, zoom, reload. The rest of
# the rig's controls (walking, jumping, weapon switch...) stay hidden in these missions.
SHOWN_CONTROLS = ["Trackpad", "Fire", "Fire Left", "Zoom", "Zoom Slider", "Reload"]
HIDDEN_CONTROLS = ["Move Stick", "Jump", "Crouch", "Run", "Auto Fire", "Gun Switch", "Hand", "Pick Up"]
EYE = "rig/Player/FPSCamera"  # renamed "FPSCamera" in these scenes (the infrared filter's camera)
RIFLE = EYE + "/Sniper Rifle"


def ui_call(method, arg=None):
    return call("uiManager", "GamePlayUIManager", method, arg)


def rig():
    overrides = {"Player/Main Camera": {"name": "FPSCamera", "components": [
        {"type": "RgbFilter", "enabled": False, "red": 1.0, "green": 0.32, "blue": 0.22, "brightness": 1.25}]},
        # The controls' canvas stays off until the objective panel's OK.
        "Hud": {"components": [{"type": "Canvas", "enabled": False}]},
        # These missions count health with the mission's own bar (DamageCharacter).
        "Hud/Health": {"active": False}}
    for name in HIDDEN_CONTROLS:
        overrides["Hud/Controls/" + name] = {"active": False}
    return obj("SniperRig", prefab="SniperRig", oid="rig", overrides=overrides)


def spot_objects(name, entries, mode):
    """Empty placements per slot; returns (objects, per-slot id list)."""
    offset = SLOT_OFFSET[mode]
    objects, ids = [], [None] * (offset + LEVELS)
    for i, (pos, rot) in enumerate(entries):
        oid = "%s%d" % (name.lower().replace(" ", ""), i)
        objects.append(obj("%s %d" % (name, i), pos=pos, rot=rot, oid=oid))
        ids[offset + i] = oid
    return objects, ids


def managers(mode, levels, level_ids):
    spots, spot_ids = spot_objects("Player Spot", [(p, [0, yaw, 0]) for p, yaw in levels["spots"]], mode)
    views, view_ids = spot_objects("Kill View", levels["views"], mode)
    offset = SLOT_OFFSET[mode]
    all_levels = [None] * (offset + LEVELS)
    for i, oid in enumerate(level_ids):
        all_levels[offset + i] = oid
    helis = [None] * 15
    for slot, oid in levels.get("helicopters", {}).items():
        helis[slot] = oid
    return [
        "Where the player stands and what the death camera sees, per slot.",
        obj("Player Spots", children=spots),
        obj("Kill Views", children=views),
        obj("GameLevelsManager", oid="levelsManager", components=[{
            "type": "GameLevelsManager", "_player": "rig/Player", "Started_Camera": "camAnim",
            "PlayerPositions": spot_ids, "Camera_Positions": view_ids, "all_Levels": all_levels,
            "Chair": levels.get("chairs", []), "helycopter": helis}]),
        "The death camera: a kill switches it on for a moment.",
        obj("Cam_Anim", oid="camAnim", components=[
            {"type": "Camera", "enabled": False, "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 900, "depth": 3,
             "cullingMask": -257, "backgroundColor": "#8FB8D8"},
            {"type": "KillCamera", "seconds": 2.5}]),
    ]


def mission_ui(mode, levels):
    forest = mode == FOREST
    hud = [
        ui("Task Bar", rect((0, 1), pos=(20, -20), size=(560, 48), pivot=(0, 1)), [image("#0E1822C0", raycast=False)], [
            ui("Task", rect((0, 0), (1, 1), size=(-24, 0)), [text("", 16, "#F2F5F8", "MiddleLeft", True)], oid="hudTask"),
        ]),
        ui("Timer", rect((0.5, 1), pos=(60, -20), size=(130, 48), pivot=(0.5, 1)), [image("#0E1822C0", raycast=False)], [
            ui("Timer Text", FULL, [text("0:00", 28, "#FFFFFF", "MiddleCenter", True)], oid="timerText"),
        ]),
        ui("Kills", rect((0.5, 1), pos=(200, -20), size=(130, 48), pivot=(0.5, 1)), [image("#0E1822C0", raycast=False)], [
            ui("Icon", rect((0, 0.5), pos=(12, 0), size=(26, 26), pivot=(0, 0.5)),
               [image("#FF6A5A", "SeaReticle", raycast=False)]),
            ui("Count", rect((0, 0), (1, 1), pos=(18, 0), size=(-44, 0)), [text("0/1", 26, "#FFFFFF", "MiddleCenter", True)],
               oid="killCount"),
        ]),
        ui("Time Up", rect((0.5, 0.5), pos=(0, 120), size=(420, 70)), [text("TIME UP!", 48, "#FF4A3C", "MiddleCenter", True)],
           oid="timeUp", active=False),
        button("Pause Button", rect((1, 1), pos=(-20, -20), size=(110, 48), pivot=(1, 1)), "PAUSE",
               [ui_call("OnTapPause")], "#0E1822C8", 18, shortcut="Pause", auto_pause=True),
        "The mission's own health bar: shown from the first hit.",
        ui("Health Bar", rect((0, 1), pos=(20, -78), size=(260, 26), pivot=(0, 1)), [image("#05080CD0", raycast=False)], [
            ui("Fill", rect((0, 0), (1, 1), size=(-4, -4)),
               [{"type": "Image", "color": "#3DDB6B", "raycastTarget": False, "imageType": "Filled", "fillMethod": "Horizontal"}],
               oid="healthFill"),
            label("HEALTH", 13, "#F2F5F8", name="Label"),
        ], oid="healthBar", active=False),
    ]
    if forest:
        hud.append(ui("Infrared", rect((1, 0.5), pos=(-100, 190), size=(110, 110), pivot=(1, 0.5)), [], [
            ui("Bar", rect((0, 0), (1, 1)), [{"type": "Image", "sprite": "SeaDisc", "color": "#FF5A3C", "raycastTarget": False,
                                              "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0}], oid="infraFill"),
            ui("Infrared Button", rect((0.5, 0.5), size=(88, 88)), [
                {"type": "Image", "sprite": "SeaDisc", "color": "#FFFFFF"},
                {"type": "Button", "onClick": [{"target": "levelsContoller", "component": "LevelsContoller",
                                                "method": "Infra_Active", "dynamic": True}],
                 "normalColor": "#7A2418E0", "highlightedColor": "#9A3422E0", "pressedColor": "#5A1810E0",
                 "disabledColor": "#3A444EA0"},
                {"type": "ControlShortcut", "control": "Infrared"},
            ], [label("INFRA\nRED", 15, "#FFFFFF")], oid="infraButton"),
        ]))
    hud += levels.get("ui", [])

    heading = "FOREST HUNT" if forest else "CITY MISSION"
    title_color = "#9BE07A" if forest else "#C9A8F0"
    task_bars = []
    if not forest:
        task_bars.append(ui("Title Text", rect((0, 1), (1, 1), (0, -88), (-60, 36), (0.5, 0.5)),
                            [text("", 26, "#FFD34D", "MiddleCenter", True)], oid="taskTitle"))
    task_bars.append(ui("Task Text", rect((0, 0), (1, 1), (0, 2), (-80, -228)), [text("", 21, "#F2F5F8", "UpperLeft")],
                        oid="taskText"))
    objective = ui("Objective Panel", FULL, [image(DIM)], [
        ui("Box", rect((0.5, 0.5), size=(820, 330)), [image(PANEL)], [
            label(heading, 34, title_color, name="Heading", r=rect((0, 1), (1, 1), (0, -40), (0, 50), (0.5, 0.5))),
            ui("Rifle Badge", rect((0, 0), pos=(40, 40), size=(140, 40), pivot=(0, 0)), [image("#2B2E33", raycast=False)], [
                label("SNIPER", 15, "#C8D0D8", name="Label"),
            ], oid="dummyRifle"),
            button("Objective OK", rect((1, 0), pos=(-30, 30), size=(170, 56), pivot=(1, 0)), "START",
                   [ui_call("OnObjectiveOk")], GREEN, 24, oid="objectiveOk", shortcut="Jump"),
        ] + task_bars),
    ], oid="objective", active=False)

    next_caption = "Next"
    panels = [
        objective,
        modal("Paused Panel", "paused", "PAUSED", "The target waits for you.", [
            ("Resume", [ui_call("OnTapResume")], GREEN, "Pause"),
            ("Restart", [ui_call("OnTapRestart")], BLUE),
            ("Levels", [ui_call("OnTapNextMission")], GREY),
            ("Home", [ui_call("OnTapHome")], GREY),
        ], extra=[button("Settings", rect((1, 1), pos=(-16, -16), size=(140, 44), pivot=(1, 1)), "SETTINGS",
                         [show("settings")], GREY, 18)]),
        modal("Success Panel", "success", "TARGET DOWN" if not forest else "HUNT COMPLETE",
              "Clean work. The next level is open.", [
                  (next_caption, [ui_call("OnTapNext")], GREEN, "Jump"),
                  ("Replay", [ui_call("OnTapRestart_Success")], BLUE),
                  ("Levels", [ui_call("OnTapNextMission")], GREY),
                  ("Home", [ui_call("OnTapHome")], GREY),
              ], title_color="#7CFF9C"),
        modal("Mission Complete Panel", "missionComplete", "THE CITY IS SAFE",
              "Every City target is down. The Forest levels wait for you.", [
                  ("Levels", [ui_call("OnTapNextMission")], GREEN),
                  ("Home", [ui_call("OnTapHome")], GREY),
              ], title_color="#FFD34D"),
        modal("Failed Panel", "failed", "MISSION FAILED", None, [
            ("Restart", [ui_call("OnTapRestart")], GREEN, "Jump"),
            ("Levels", [ui_call("OnTapNextMission")], GREY),
            ("Home", [ui_call("OnTapHome")], GREY),
        ], title_color="#FF6A5A", extra=[
            ui("Failed Text", rect((0, 1), (1, 1), (0, -120), (-60, 80), (0.5, 0.5)),
               [text("", 24, "#F3D6D6", "MiddleCenter", True)], oid="failedText", active=False),
        ]),
        ui("Loading Panel", FULL, [image("#05080CF8")], [
            label("RESTARTING...", 32, "#F2F5F8", name="Label", r=rect((0.5, 0.5), pos=(0, 40), size=(500, 60))),
            ui("Bar", rect((0.5, 0.5), pos=(0, -20), size=(520, 22)), [image("#1A2530", raycast=False)], [
                ui("Fill", rect((0, 0), (1, 1), size=(-4, -4)),
                   [{"type": "Image", "color": "#2F80ED", "raycastTarget": False, "imageType": "Filled",
                     "fillMethod": "Horizontal", "fillAmount": 0}], oid="loadingFill"),
            ]),
        ], oid="loading", active=False),
        # Over the pause panel, which stays up behind it.
        settings_panel("settings"),
    ]
    canvas = ui("Mission UI", FULL, [
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "CursorLock", "panels": ["objective", "paused", "success", "missionComplete", "failed", "loading", "settings"]},
    ], [ui("Gameplay HUD", FULL, [], hud, oid="gameplay")] + panels, oid="missionUi")
    canvas["layer"] = "UI"
    return canvas


def controllers(mode, levels):
    forest = mode == FOREST
    controls = ["rig/Hud"] + ["rig/Hud/Controls/" + name for name in SHOWN_CONTROLS]
    out = [
        "The mission UI, the clock and the task lines.",
        obj("UIManager", oid="uiManager", components=[{
            "type": "GamePlayUIManager",
            "successPanel": "success", "missionCompletePanel": "missionComplete", "failedPanel": "failed",
            "pausedPanel": "paused", "loadingPanel": "loading", "ObjectivePanel": "objective",
            "GunsModel": [RIFLE + "/Model"], "GunsBolt": [RIFLE + "/Model/Bolt"], "DummyGuns": ["dummyRifle"],
            "hitText": "rig/Hud/Hit Text", "ScoreText": "rig/Hud/Score Text", "HuntedAnimal": "killCount",
            "kills": levels["kills"], "loadingimage": "loadingFill", "failedText": "failedText",
            "CrossHair_Image": "rig/Hud/Aim", "gameplay": "gameplay",
            "ZoomText": "rig/Hud/Controls/Zoom Slider/Zoom Text",
            "IntialObjects": [], "controllerObjects": controls,
        }]),
        obj("Timer", oid="timer", components=[{
            "type": "Timer", "timerText": "timerText", "timelevel_wise": levels["times"], "Timeup": "timeUp"}]),
        obj("Task Line", components=[{"type": "TypingText", "DlgBar_Text": "taskText", "TimePause": 0.02}]),
        obj("Task Line HUD", components=[{"type": "TypingText1" if not forest else "TypingText", "DlgBar_Text": "hudTask",
                                          "TimePause": 0.0001}]),
    ]
    if not forest:
        out.append(obj("Title Line", components=[{"type": "TypingText1", "DlgBar_Text": "taskTitle", "TimePause": 0.03}]))
    return out


def music(clip):
    return obj("Music", components=[{"type": "AudioSource", "group": "Music", "clip": clip, "loop": True, "playOnAwake": True, "volume": 0.3,
                                     "spatialBlend": 0}])


def objects(mode, levels):
    """The whole object list of a mode's scene."""
    level_ids = []
    level_objects = []
    for i, level in enumerate(levels["levels"]):
        level.setdefault("id", "level%d" % i)
        level["active"] = False
        level_ids.append(level["id"])
        level_objects.append(level)
    player_parts = levels.get("player", [])
    rig_obj = rig()
    if player_parts:
        rig_obj["overrides"]["Player"] = {"components": player_parts}
    if levels.get("eye"):
        rig_obj["overrides"]["Player/Main Camera"]["children"] = levels["eye"]
    out = [
        "The player rig first: its time manager and bullet detector wake and update before all else.",
        rig_obj,
        obj("Lighting", components=[levels["lighting"]]),
        "The people and animals plan on the grid: for their short walks its probes cost less (City)",
        "or as much (Forest) as building the navigation mesh's tiles.",
        obj("Navigation", components=[{"type": "NavigationSettings", "planner": "grid"}]),
    ]
    out += levels["world"]
    out += managers(mode, levels, level_ids)
    out += controllers(mode, levels)
    out += levels.get("extra", [])
    out.append(obj("Levels", oid="levelsRoot", children=level_objects))
    out.append(mission_ui(mode, levels))
    return out
