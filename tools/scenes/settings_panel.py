"""The settings panel every menu and pause panel opens: look and scope sensitivity, invert Y,
field of view, music and effects volumes, resolution scale and full screen, the progress
export and import, and a CONTROLS button that opens the on-screen controls' part of the panel
(the "ControlsSettings" prefab, a child of the panel; without it the button stays hidden).

    panel = settings_panel("settings")               # put it last on the canvas: it covers all
    open_button = ... [show("settings")] ...         # any button showing it opens the panel

Each slider and toggle carries a SettingControl naming its setting by store key; the panel's
buttons call SettingsPanel. Laid out for the 1280 x 720 reference canvas."""
from scenelib import FULL, call, hide, image, label, rect, text, ui

PANEL = "#0E1822F4"
DIM = "#05080CD8"
ROW = "#16232FE0"
TRACK = "#22303C"
FILL = "#7CC4FF"
GOLD = "#F0B44C"
INK = "#F2F5F8"
SOFT = "#9FB2C2"

ROW_H = 40
COL_W = 500

# (name, store key, low, high, whole numbers, read-out format)
LOOK = [
    ("Look Sensitivity", "LookSensitivity", 0.2, 3.0, False, "times"),
    ("Field Of View", "FieldOfView", 50, 90, True, "degrees"),
]
SCOPE = [("Zoom %d" % n, "ScopeSensitivity%d" % n, 0.2, 3.0, False, "times") for n in range(1, 6)]
SOUND = [
    ("Music Volume", "MusicVolume", 0, 1, False, "percent"),
    ("Effects Volume", "EffectsVolume", 0, 1, False, "percent"),
]
GRAPHICS = [("Resolution Scale", "ResolutionScale", 0.5, 1.0, False, "percent")]


def _shade(color, factor):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    f = lambda c: max(0, min(255, round(c * factor if factor < 1 else c + (255 - c) * (factor - 1))))
    return "#%02X%02X%02X" % (f(r), f(g), f(b))


def _button(name, r, caption, calls, color, clicks, oid=None, active=None):
    b = {"type": "Button", "onClick": list(clicks) + calls, "normalColor": color,
         "highlightedColor": _shade(color, 1.25), "pressedColor": _shade(color, 0.7)}
    return ui(name, r, [image("#FFFFFF"), b], [label(caption, 18, INK)], oid=oid, active=active)


def _row(name, y, kids):
    """One line of a column: caption on the left, the control after it."""
    return ui(name, rect((0, 1), pos=(0, y), size=(COL_W, ROW_H - 4), pivot=(0, 1)), [image(ROW, raycast=False)], [
        ui("Caption", rect((0, 0), (0, 1), pos=(14, 0), size=(190, 0), pivot=(0, 0.5)),
           [text(name.upper(), 16, INK, "MiddleLeft", True)]),
    ] + kids)


def _value(cid):
    return ui("Value", rect((1, 0), (1, 1), pos=(-12, 0), size=(80, 0), pivot=(1, 0.5)),
              [text("", 16, GOLD, "MiddleRight", True)], oid=cid + "_value")


def _slider(oid, spec, y):
    name, key, low, high, whole, fmt = spec
    sid = "%s_%s" % (oid, key)
    slider = ui("Slider", rect((0, 0.5), pos=(214, 0), size=(190, 24), pivot=(0, 0.5)), [
        image("#00000000"),
        {"type": "Slider", "minValue": low, "maxValue": high, "wholeNumbers": whole, "value": low,
         "fillRect": sid + "/Track/Fill", "handleRect": sid + "/Handle Area/Handle",
         "targetGraphic": sid + "/Handle Area/Handle",
         "onValueChanged": [{"target": sid, "component": "SettingControl", "method": "Changed", "dynamic": True}]},
        {"type": "SettingControl", "setting": key, "format": fmt, "readout": sid + "_value"},
    ], [
        ui("Track", rect((0, 0.5), (1, 0.5), size=(0, 8)), [image(TRACK, raycast=False)], [
            ui("Fill", rect((0, 0), (0, 1)), [image(FILL, raycast=False)]),
        ]),
        ui("Handle Area", rect((0, 0), (1, 1), size=(-20, 0)), None, [
            ui("Handle", rect((0, 0), (0, 1), size=(20, 0)), [image("#FFFFFF")]),
        ]),
    ], oid=sid)
    return _row(name, y, [slider, _value(sid)])


def _toggle(oid, name, key, y):
    tid = "%s_%s" % (oid, key)
    toggle = ui("Toggle", rect((0, 0.5), pos=(214, 0), size=(190, 32), pivot=(0, 0.5)), [
        image("#00000000"),
        {"type": "Toggle", "isOn": False, "graphic": tid + "/Box/Check", "targetGraphic": tid + "/Box",
         "onValueChanged": [{"target": tid, "component": "SettingControl", "method": "Switched", "dynamic": True}]},
        {"type": "SettingControl", "setting": key, "format": "onoff", "readout": tid + "_value"},
    ], [
        ui("Box", rect((0, 0.5), size=(32, 32), pivot=(0, 0.5)), [image("#2A3E50")], [
            ui("Check", rect((0, 0), (1, 1), size=(-10, -10)), [image(GOLD, raycast=False)]),
        ]),
    ], oid=tid)
    return _row(name, y, [toggle, _value(tid)])


def _heading(name, caption, y):
    return ui(name, rect((0, 1), pos=(0, y), size=(COL_W, 28), pivot=(0, 1)), None,
              [label(caption, 17, GOLD, align="MiddleLeft", name="Label")])


def _column(name, x, items):
    """Stacks headings and rows from the top of the column."""
    kids, y = [], 0
    for kind, *args in items:
        if kind == "heading":
            kids.append(_heading(args[0], args[1], y))
            y -= 30
        else:
            kids.append(kind(*args, y))
            y -= ROW_H
    return ui(name, rect((0, 1), pos=(x, -84), size=(COL_W, -y), pivot=(0, 1)), None, kids)


def settings_panel(oid="settings", clicks=(), controls=False):
    """The panel, hidden, over a dimmed screen that takes every touch; `clicks` are calls every
    button makes first (the scene's click sound). `controls` adds the on-screen controls' part:
    the menus have it; a mission leaves it out, since the editors' stand-ins carry the names of
    the mission's own controls."""
    left = [("heading", "Look Heading", "LOOK")]
    left.append((_slider, oid, LOOK[0]))
    left.append((_toggle, oid, "Invert Y", "InvertY"))
    left.append((_slider, oid, LOOK[1]))
    left.append(("heading", "Scope Heading", "SCOPE SENSITIVITY BY ZOOM LEVEL"))
    left += [(_slider, oid, s) for s in SCOPE]
    right = [("heading", "Sound Heading", "SOUND")]
    right += [(_slider, oid, s) for s in SOUND]
    right.append(("heading", "Graphics Heading", "GRAPHICS"))
    right += [(_slider, oid, s) for s in GRAPHICS]
    right.append((_toggle, oid, "Full Screen", "FullScreen"))

    # Under the right column: three headings and four rows.
    progress = ui("Progress", rect((0, 1), pos=(620, -84 - 30 * 2 - ROW_H * 4 - 16), size=(COL_W, 150), pivot=(0, 1)),
                  None, [
        _heading("Progress Heading", "PROGRESS", 0),
        _button("Export", rect((0, 1), pos=(0, -32), size=(240, 46), pivot=(0, 1)), "EXPORT PROGRESS",
                [call(oid, "SettingsPanel", "ExportProgress")], "#2F80ED", clicks),
        _button("Import", rect((0, 1), pos=(260, -32), size=(240, 46), pivot=(0, 1)), "IMPORT PROGRESS",
                [call(oid, "SettingsPanel", "ImportProgress")], "#2F80ED", clicks),
        ui("Message", rect((0, 1), pos=(0, -86), size=(COL_W, 60), pivot=(0, 1)), [text("", 15, SOFT, "UpperLeft")],
           oid=oid + "_message"),
    ])
    bottom = [
        _button("Controls", rect((0, 0), pos=(40, 26), size=(200, 52), pivot=(0, 0)), "CONTROLS",
                [call(oid, "SettingsPanel", "ShowControls")], "#4A5A6A", clicks, oid=oid + "_controls"),
        _button("Defaults", rect((0.5, 0), pos=(0, 26), size=(240, 52), pivot=(0.5, 0)), "DEFAULTS",
                [call(oid, "SettingsPanel", "ResetSettings")], "#4A5A6A", clicks),
        _button("Close", rect((1, 0), pos=(-40, 26), size=(200, 52), pivot=(1, 0)), "CLOSE", [hide(oid)], "#2FA36B",
                clicks),
    ]
    box = ui("Box", rect((0.5, 0.5), size=(1160, 660)), [image(PANEL)], [
        label("SETTINGS", 30, INK, name="Title", r=rect((0, 1), (1, 1), (0, -38), (0, 50), (0.5, 0.5))),
        _column("Look", 40, left),
        _column("Sound", 620, right),
    ] + [progress] + bottom)
    kids = [box]
    if controls:
        # Imported here: the controls part reads the commando's layout from hunt_base, which uses this panel.
        import controls_settings
        kids.append(controls_settings.instance())
    return ui("Settings Panel", FULL, [
        image(DIM), {"type": "ShowHide"},
        {"type": "SettingsPanel", "message": oid + "_message", "controlsButton": oid + "_controls"},
    ], kids, oid=oid, active=False)
