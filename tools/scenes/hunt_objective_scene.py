"""Writes assets/scenes/Objective.json, the terrorist hunt's briefing, and lists it in the build
list:

    python3 tools/scenes/hunt_objective_scene.py

An operations tent at night: the map table under a lamp behind the panel. The panel shows the
level bands (how many terrorists and how much time each band of levels brings), the objective
that Objective types out letter by letter, and the start button, which shows the loading panel
and loads the map held by the map selection.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from hunt_base import write_scene  # noqa: E402
from menu_scenes import BLUE, GOLD, GREEN, INK, PANEL, canvas, shade  # noqa: E402
from scenelib import FULL, call, image, label, obj, part, rect, text, ui  # noqa: E402

# The level bands as the briefing sizes a mission: levels, terrorists, seconds on the clock.
BANDS = [
    ("1", "1", 120), ("2", "2", 120), ("3", "3", 180), ("4 - 10", "4 - 5", 300), ("11 - 30", "5 - 6", 300),
    ("31 - 50", "6 - 7", 360), ("51 - 100", "7 - 9", 420), ("101 - 1000", "10 - 14", 500),
]


def clock(seconds):
    return "%d:%02d" % divmod(seconds, 60)


def start_button():
    b = {"type": "Button", "onClick": [call("briefing", "Objective", "GameStartBtn")], "normalColor": GREEN,
         "highlightedColor": shade(GREEN, 1.25), "pressedColor": shade(GREEN, 0.7)}
    return ui("Start", rect((1, 0), pos=(-40, 36), size=(240, 70), pivot=(1, 0)), [image("#FFFFFF"), b],
              [label("START", 30, INK)])


def band_table():
    rows = [ui("Heading", rect((0, 1), (1, 1), pos=(0, -16), size=(-40, 30), pivot=(0.5, 1)), [], [
        ui("Levels", rect((0, 0), (0.4, 1), pos=(10, 0), size=(-10, 0)), [text("LEVELS", 16, "#9FB2C2", "MiddleLeft", True)]),
        ui("Terrorists", rect((0.4, 0), (0.72, 1)), [text("TERRORISTS", 16, "#9FB2C2", "MiddleCenter", True)]),
        ui("Time", rect((0.72, 0), (1, 1), pos=(-10, 0), size=(-10, 0)), [text("TIME", 16, "#9FB2C2", "MiddleRight", True)]),
    ])]
    for i, (levels, terrorists, seconds) in enumerate(BANDS):
        shade_row = "#FFFFFF10" if i % 2 == 0 else "#00000000"
        rows.append(ui("Band %d" % (i + 1), rect((0, 1), (1, 1), pos=(0, -52 - i * 38), size=(-40, 36), pivot=(0.5, 1)),
                       [image(shade_row, raycast=False)], [
            ui("Levels", rect((0, 0), (0.4, 1), pos=(10, 0), size=(-10, 0)), [text(levels, 20, INK, "MiddleLeft", True)]),
            ui("Terrorists", rect((0.4, 0), (0.72, 1)), [text(terrorists, 20, "#FF8A7A", "MiddleCenter", True)]),
            ui("Time", rect((0.72, 0), (1, 1), pos=(-10, 0), size=(-10, 0)), [text(clock(seconds), 20, GOLD, "MiddleRight", True)]),
        ]))
    return ui("Band Table", rect((0, 0.5), pos=(40, -10), size=(460, 380), pivot=(0, 0.5)), [image(PANEL)], [
        label("LEVEL BANDS", 22, GOLD, name="Title", r=rect((0, 1), (1, 1), pos=(0, 22), size=(0, 30), pivot=(0.5, 0))),
    ] + rows)


def briefing():
    objective = ui("Objective Box", rect((1, 0.5), pos=(-40, 30), size=(680, 300), pivot=(1, 0.5)), [image(PANEL)], [
        label("OBJECTIVE", 22, GOLD, name="Title", r=rect((0, 1), (1, 1), pos=(0, 22), size=(0, 30), pivot=(0.5, 0))),
        ui("Edge", rect((0, 0), (0, 1), size=(6, 0), pivot=(0, 0.5)), [image(GOLD, raycast=False)]),
        ui("Objective", rect((0, 0), (1, 1), pos=(10, 0), size=(-80, -60)), [text("", 30, INK, "MiddleLeft", True)],
           oid="objectiveText"),
    ])
    return ui("Briefing", FULL, [
        image("#05080C70", raycast=False),
        {"type": "Objective", "objectiveText": "objectiveText", "btnSound": "click", "typeSound": "typing",
         "loading": "loading"},
    ], [
        ui("Title Band", rect((0, 1), (1, 1), (0, -24), (0, 96), (0.5, 1)), [image("#10202EC8", raycast=False)], [
            label("MISSION BRIEFING", 52, "#FFFFFF", name="Title", r=rect((0, 0.3), (1, 1))),
            ui("Tagline", rect((0, 0), (1, 0.34)), [text("READ YOUR ORDERS. THE CLOCK STARTS ON THE GROUND.", 17,
                                                        "#E8D9A8")]),
        ]),
        band_table(), objective, start_button(),
    ], oid="briefing")


def loading():
    return ui("Loading", FULL, [image("#05080CF8")], [
        label("LOADING...", 40, INK, name="Label", r=rect((0.5, 0.5), pos=(0, 30), size=(700, 60))),
        ui("Hint", rect((0.5, 0.5), pos=(0, -30), size=(900, 30)), [text("Inserting you into the area.", 18, "#9FB2C2")]),
    ], oid="loading", active=False)


def backdrop():
    wood = "#6A4A2E"
    return [
        obj("Main Camera", tag="MainCamera", pos=[0, 3.2, -5.5], rot=[28, 0, 0], components=[
            {"type": "Camera", "fieldOfView": 55, "backgroundColor": "#0E1620", "farClipPlane": 200}]),
        obj("Lamp", pos=[0, 4, 0], rot=[80, 0, 0], components=[
            {"type": "Light", "lightType": "Directional", "intensity": 0.9, "color": "#FFD9A0"}]),
        obj("Lighting", components=[{"type": "SceneLighting", "ambientLight": "#2A3240", "fog": True, "fogColor": "#0E1620",
                                     "fogMode": "ExponentialSquared", "fogDensity": 0.03, "skyColor": "#0E1620",
                                     "horizonColor": "#1A2430", "groundColor": "#141A20"}]),
        part("Floor", "Plane", [0, 0, 0], [4, 1, 4], "#3A3428", collider=False),
        part("Tent Back", "Cube", [0, 2.5, 6], [16, 5, 0.2], "#4E5A3A", collider=False),
        part("Table", "Cube", [0, 0.9, 1], [4.4, 0.12, 2.6], wood, collider=False),
        part("Map Sheet", "Cube", [0, 0.97, 1], [4.0, 0.02, 2.2], "#C9B98A", collider=False),
        part("River", "Cube", [-0.6, 0.985, 1.1], [0.18, 0.01, 2.1], "#5A7A9A", rot=[0, 20, 0], collider=False),
        part("Target A", "Cylinder", [0.8, 1.02, 1.4], [0.18, 0.03, 0.18], "#C0392B", collider=False),
        part("Target B", "Cylinder", [-1.2, 1.02, 0.5], [0.18, 0.03, 0.18], "#C0392B", collider=False),
        part("Target C", "Cylinder", [1.5, 1.02, 0.3], [0.18, 0.03, 0.18], "#C0392B", collider=False),
        part("Crate", "Cube", [3.6, 0.5, 3], [1, 1, 1], "#5E6B3A", collider=False),
        part("Radio", "Cube", [-3.4, 1.2, 3], [1, 0.7, 0.6], "#2A2E33", collider=False),
        obj("Click", oid="click", components=[
            {"type": "AudioSource", "clip": "ui_click", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8}]),
        obj("Typing", oid="typing", components=[
            {"type": "AudioSource", "clip": "typing_tick", "playOnAwake": False, "spatialBlend": 0, "volume": 0.5}]),
    ]


def main():
    objects = ["The tent behind the panel, the click and the typewriter."] + backdrop()
    objects += ["The briefing and the loading panel it shows on start.", canvas([briefing(), loading()])]
    write_scene("Objective", """// The terrorist hunt's briefing ("Objective"). Generated by
// tools/scenes/hunt_objective_scene.py: change that and run it again rather than editing here.
""", objects)


if __name__ == "__main__":
    main()
