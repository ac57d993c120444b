"""Writes assets/prefabs/ControlsSettings.json, the controls part of the settings:

    python3 tools/scenes/controls_settings.py

It holds the two layout editors (the rifle missions' controls, the hunt commando's), each
showing that layout's controls over a dimmed screen with size and opacity sliders, RESET and
DONE, and the list of key, mouse and controller bindings with a reset. A scene places it under
its canvas with `instance()`; a button shows it with show("controlsSettings").

The editors' pictures of the controls are copied from where the controls are made (the Sniper
rig's prefab, hunt_base.CONTROLS), so they stand where the missions show them.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import hunt_base  # noqa: E402
from scenelib import FULL, call, hide, image, label, one, rect, show, text, ui, write_objects  # noqa: E402

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "..", "assets")
RIG = os.path.join(ASSETS, "prefabs", "SniperRig.json")

DIM = "#05080CE0"
PANEL = "#14222FF2"
INK = "#FFFFFF"
BLUE = "#2F80ED"
GREEN = "#27AE60"
GREY = "#5A6C7E"
RED = "#C0392B"
ROWS = 7  # bindings shown a page at a time

# The rifle missions' controls live in the Sniper rig; its Controls object names this layout.
RIFLE_LAYOUT = "rifle"


def read_jsonc(path):
    """A scene file: JSON with // comments and trailing commas."""
    src = open(path).read()
    out, i, in_str = [], 0, False
    while i < len(src):
        c = src[i]
        if in_str:
            out.append(c)
            if c == "\\":
                out.append(src[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif src.startswith("//", i):
            while i < len(src) and src[i] != "\n":
                i += 1
            continue
        elif c in "]}":
            while out and out[-1].isspace():
                out.pop()
            if out and out[-1] == ",":
                out.pop()
            out.append(c)
        else:
            out.append(c)
        i += 1
    return json.loads("".join(out))


def _find(o, name):
    if o.get("name") == name:
        return o
    for k in o.get("children", []):
        if isinstance(k, dict):
            found = _find(k, name)
            if found:
                return found
    return None


def _picture(o):
    """The stand-in of a control: its rect and looks, taking no touches and publishing nothing."""
    comps = []
    for c in o.get("components", []):
        if c["type"] in ("Image", "Text"):
            c = dict(c)
            c["raycastTarget"] = False
            if c["type"] == "Image":
                c.pop("fillMethod", None)
            comps.append(c)
    out = {"name": o["name"], "rect": o["rect"]}
    if comps:
        out["components"] = comps
    kids = [_picture(k) for k in o.get("children", []) if isinstance(k, dict)]
    if kids:
        out["children"] = kids
    return out


def _is_control(o):
    r = o.get("rect", {})
    placed = r.get("anchorMin") == r.get("anchorMax")
    return placed and any(c["type"] in ("TouchButton", "TouchJoystick") for c in o.get("components", []))


def rifle_pictures():
    controls = _find(read_jsonc(RIG), "Controls")
    layouts = [c for c in controls["components"] if c["type"] == "ControlLayout"]
    assert layouts and layouts[0]["layout"] == RIFLE_LAYOUT, "the rig's Controls name another layout"
    return [_picture(k) for k in controls["children"] if isinstance(k, dict) and _is_control(k)]


def commando_pictures():
    return [_picture(k) for k in hunt_base.touch_controls("pic") if _is_control(k)]


def _button(name, r, caption, calls, color=BLUE, size=20):
    return ui(name, r, [image(color), {"type": "Button", "onClick": calls}], [label(caption, size, INK)])


def _slider(name, oid, r, lo, hi, method, editor):
    """A horizontal slider from lo to hi, telling the editor each new value."""
    return ui(name, r, [{
        "type": "Slider", "direction": "LeftToRight", "minValue": lo, "maxValue": hi, "value": 1,
        "fillRect": oid + "/Track/Fill", "handleRect": oid + "/Handle Area/Handle",
        "targetGraphic": oid + "/Handle Area/Handle",
        "onValueChanged": [dict(call(editor, "ControlLayoutEditor", method), dynamic=True)]}], [
        ui("Track", rect((0, 0.5), (1, 0.5), size=(0, 10)), [image("#0F1B26C0")], [
            ui("Fill", rect((0, 0), (0, 1)), [image("#7CC4FF", raycast=False)])]),
        ui("Handle Area", rect((0, 0), (1, 1), size=(-28, 0)), None, [
            ui("Handle", rect((0, 0), (0, 1), size=(28, 0)), [image("#FFFFFF", "SeaDisc")])]),
    ], oid=oid)


def editor(name, oid, title, layout, pictures):
    """The layout editor of one layout: its controls to drag over the dimmed screen."""
    bar = ui("Bar", rect((0.5, 1), pos=(0, -12), size=(720, 132), pivot=(0.5, 1)), [image(PANEL)], [
        label(title, 24, INK, name="Title", r=rect((0, 1), (1, 1), (0, -6), (0, 30), (0.5, 1))),
        ui("Hint", rect((0, 1), (1, 1), (0, -36), (0, 22), (0.5, 1)),
           [text("Drag each control to where your thumb wants it.", 16, "#B8C8D6")]),
        label("SIZE", 16, "#CFE3F0", name="Size Caption", r=rect((0, 0), pos=(16, 58), size=(96, 24), pivot=(0, 0.5))),
        _slider("Size", oid + "Size", rect((0, 0), pos=(116, 58), size=(190, 30), pivot=(0, 0.5)),
                0.6, 1.6, "SizeChanged", oid),
        ui("Size Value", rect((0, 0), pos=(314, 58), size=(64, 24), pivot=(0, 0.5)),
           [text("100%", 16, INK, "MiddleLeft", True)], oid=oid + "SizeText"),
        label("OPACITY", 16, "#CFE3F0", name="Opacity Caption",
              r=rect((0, 0), pos=(16, 22), size=(96, 24), pivot=(0, 0.5))),
        _slider("Opacity", oid + "Opacity", rect((0, 0), pos=(116, 22), size=(190, 30), pivot=(0, 0.5)),
                0.2, 1.0, "OpacityChanged", oid),
        ui("Opacity Value", rect((0, 0), pos=(314, 22), size=(64, 24), pivot=(0, 0.5)),
           [text("100%", 16, INK, "MiddleLeft", True)], oid=oid + "OpacityText"),
        _button("Reset", rect((1, 0), pos=(-170, 40), size=(140, 52), pivot=(1, 0.5)), "RESET",
                [call(oid, "ControlLayoutEditor", "ResetLayout")], RED),
        _button("Done", rect((1, 0), pos=(-16, 40), size=(140, 52), pivot=(1, 0.5)), "DONE", [hide(oid)], GREEN),
    ])
    stage = ui("Stage", FULL, [{"type": "ControlLayout", "layout": layout, "standIns": True}], pictures,
               oid=oid + "Stage")
    return ui(name, FULL, [
        image("#05080CF4"),
        {"type": "ControlLayoutEditor", "stage": oid + "Stage", "sizeSlider": oid + "Size",
         "opacitySlider": oid + "Opacity", "sizeText": oid + "SizeText", "opacityText": oid + "OpacityText"},
        {"type": "ShowHide"},
    ], [stage, bar], oid=oid, active=False)


def bindings_box():
    rows = []
    for i in range(ROWS):
        rows.append(ui(f"Row {i + 1}", rect((0, 1), (1, 1), (0, -90 - i * 44), (-32, 38), (0.5, 1)), [
            image("#22384BE0"), {"type": "Button", "onClick": [call("bindingsList", "BindingsList", "Press", i + 1)]}], [
            ui("Action", rect((0, 0), (0.62, 1), (14, 0), (-14, 0), (0, 0.5)), [text("", 17, INK, "MiddleLeft")]),
            ui("Source", rect((0.62, 0), (1, 1), (-12, 0), (-12, 0), (1, 0.5)), [text("", 17, "#F0B44C", "MiddleRight", True)]),
        ], oid=f"bindingRow{i + 1}"))
    return ui("Bindings", rect((1, 0), (1, 1), (-24, 0), (520, -120), (1, 0.5)), [
        image("#0F1B26A0"),
        {"type": "BindingsList", "rows": [f"bindingRow{i + 1}" for i in range(ROWS)], "pageText": "bindingsPage",
         "prompt": "bindingsPrompt"},
    ], [
        label("KEYS, MOUSE AND CONTROLLER", 20, "#CFE3F0", name="Caption", r=rect((0, 1), (1, 1), (0, -22), (0, 30))),
        ui("Hint", rect((0, 1), (1, 1), (0, -52), (0, 24)),
           [text("Press a row, then the key or button for it.", 15, "#9FB2C2")]),
    ] + rows + [
        ui("Prompt", rect((0, 0), (1, 0), (0, 96), (-24, 26)), [text("", 15, "#F0B44C", bold=True)], oid="bindingsPrompt"),
        _button("Previous", rect((0, 0), pos=(16, 44), size=(64, 48), pivot=(0, 0.5)), "<",
                [call("bindingsList", "BindingsList", "PreviousPage")], GREY, 24),
        ui("Page", rect((0, 0), pos=(88, 44), size=(90, 48), pivot=(0, 0.5)), [text("1 / 1", 18, INK, bold=True)],
           oid="bindingsPage"),
        _button("Next", rect((0, 0), pos=(186, 44), size=(64, 48), pivot=(0, 0.5)), ">",
                [call("bindingsList", "BindingsList", "NextPage")], GREY, 24),
        _button("Reset Bindings", rect((1, 0), pos=(-16, 44), size=(220, 48), pivot=(1, 0.5)), "RESET BINDINGS",
                [call("bindingsList", "BindingsList", "ResetBindings")], RED, 17),
    ], oid="bindingsList")


def layouts_box():
    return ui("Layouts", rect((0, 0), (0, 1), (24, 0), (420, -120), (0, 0.5)), [image("#0F1B26A0")], [
        label("ON-SCREEN CONTROLS", 20, "#CFE3F0", name="Caption", r=rect((0, 1), (1, 1), (0, -22), (0, 30))),
        ui("Hint", rect((0, 1), (1, 1), (0, -66), (-30, 60)),
           [text("Move each button and stick where your thumb wants it, and set their size and opacity.", 15,
                 "#9FB2C2")]),
        _button("Rifle Layout", rect((0.5, 1), pos=(0, -150), size=(340, 64)), "RIFLE MISSIONS",
                [show("rifleEditor")], BLUE, 22),
        _button("Commando Layout", rect((0.5, 1), pos=(0, -230), size=(340, 64)), "HUNT COMMANDO",
                [show("commandoEditor")], BLUE, 22),
    ])


def build():
    box = ui("Box", rect((0.5, 0.5), size=(1040, 640)), [image(PANEL)], [
        label("CONTROLS", 32, INK, name="Title", r=rect((0, 1), (1, 1), (0, -34), (0, 48))),
        layouts_box(),
        bindings_box(),
        _button("Back", rect((0.5, 0), pos=(0, 36), size=(200, 52)), "BACK", [hide("controlsSettings")], GREEN, 22),
    ])
    return ui("ControlsSettings", FULL, [image(DIM), {"type": "ShowHide"}], [
        box,
        editor("Rifle Editor", "rifleEditor", "RIFLE MISSIONS", RIFLE_LAYOUT, rifle_pictures()),
        editor("Commando Editor", "commandoEditor", "HUNT COMMANDO", hunt_base.CONTROL_LAYOUT, commando_pictures()),
    ], oid="controlsSettings")


def instance(oid="controlsSettings", active=False):
    """The prefab placed under a scene's canvas, hidden until a button shows it."""
    return {"prefab": "ControlsSettings", "id": oid, "name": "ControlsSettings", "active": active}


def main():
    root = build()
    head = {k: v for k, v in root.items() if k != "children"}
    out = """// The controls part of the settings: the on-screen controls' layout editors (rifle missions,
// hunt commando) and the key, mouse and controller bindings. Generated by
// tools/scenes/controls_settings.py: change that and run it again rather than editing here.
""" + one(head)[:-1] + ", \"children\": [\n" + write_objects(root["children"], 2) + "]}\n"
    open(os.path.join(ASSETS, "prefabs", "ControlsSettings.json"), "w").write(out)


if __name__ == "__main__":
    main()
