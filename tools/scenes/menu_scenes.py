"""Writes assets/scenes/MainMenu.json and assets/scenes/LevelSelection.json, the menus of the
sniper missions:

    python3 tools/scenes/menu_scenes.py

Both stand over the ship at sea of the Sea missions. Every button tints on hover and press,
clicks through the scene's "Click" player (which sounds only with "sound" on), and calls the
menu component by name.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenelib import FULL, call, hide, image, label, obj, part, rect, show, text, ui, write_objects  # noqa: E402
from settings_panel import settings_panel  # noqa: E402

SCENES = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")

PANEL = "#0E1822E8"
DIM = "#05080CC8"
GREEN = "#2FA36B"
BLUE = "#2F80ED"
RED = "#C0392B"
GREY = "#4A5A6A"
GOLD = "#F0B44C"
INK = "#F2F5F8"


def shade(color, factor):
    """The colour made lighter (factor > 1) or darker (< 1)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    f = lambda c: max(0, min(255, round(c * factor if factor < 1 else c + (255 - c) * (factor - 1))))
    return "#%02X%02X%02X" % (f(r), f(g), f(b))


def click():
    return call("click", "ButtonSound", "Play")


def button(name, r, caption, calls, color=BLUE, size=22, oid=None, interactable=None, children=None, active=None,
           sub=None):
    """A button whose colour lives in its tints, so hover lightens it and a press darkens it;
    a closed one turns grey. `sub` is a smaller second line under the caption."""
    b = {"type": "Button", "onClick": [click()] + calls, "normalColor": color, "highlightedColor": shade(color, 1.25),
         "pressedColor": shade(color, 0.7), "disabledColor": "#3A444EC0"}
    if interactable is not None:
        b["interactable"] = interactable
    kids = list(children or [])
    if sub:
        kids.append(label(caption, size, INK, name="Label", r=rect((0, 0.42), (1, 1), size=(0, 0))))
        kids.append(ui("Sub", rect((0, 0), (1, 0.45), size=(-16, 0)), [text(sub, 14, "#DCE6EE")]))
    else:
        kids.append(label(caption, size, INK))
    return ui(name, r, [image("#FFFFFF"), b], kids, oid=oid, active=active)


def modal(name, oid, title, body, buttons, height=300, body_size=18, title_color=INK, extra=None):
    """A box over a dimmed screen that takes every touch meant for what lies beneath."""
    kids = [label(title, 32, title_color, name="Title", r=rect((0, 1), (1, 1), (0, -42), (0, 56), (0.5, 0.5)))]
    if body:
        kids.append(ui("Body", rect((0, 0), (1, 1), (0, 20), (-70, -150)), [text(body, body_size, "#D8E2EA")]))
    kids += extra or []
    for i, (caption, calls, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 190
        kids.append(button(caption, rect((0.5, 0), pos=(x, 48), size=(170, 56)), caption.upper(), calls, color, 22))
    return ui(name, FULL, [image(DIM), {"type": "ShowHide"}], [
        ui("Box", rect((0.5, 0.5), size=(760, height)), [image(PANEL)], kids),
    ], oid=oid, active=False)


def loading(oid, bar_id):
    """The loading overlay: a label and a bar the menu fills with the load's progress."""
    return ui("Loading Screen", FULL, [image("#05080CF8")], [
        label("LOADING...", 38, INK, name="Label", r=rect((0.5, 0.5), pos=(0, 40), size=(500, 60))),
        ui("Loading Bar", rect((0.5, 0.5), pos=(0, -30), size=(560, 22)), [
            {"type": "Slider", "value": 0, "fillRect": bar_id + "/Track/Fill", "interactable": False, "transition": "None"},
        ], [
            ui("Track", FULL, [image("#22303C", raycast=False)], [
                ui("Fill", rect((0, 0), (0, 1)), [image(GOLD, raycast=False)]),
            ]),
        ], oid=bar_id),
        ui("Hint", rect((0.5, 0.5), pos=(0, -80), size=(800, 30)),
           [text("Steady your breath. Squeeze, don't pull.", 18, "#9FB2C2")]),
    ], oid=oid, active=False)


def coming_soon(oid):
    """The word a button gets when it asks for a part of the game that is not built yet: it
    goes away by itself after a few seconds, or at a tap."""
    b = {"type": "Button", "onClick": [click(), call(oid, "NoticePanel", "Close")], "normalColor": "#14243A",
         "highlightedColor": shade("#14243A", 1.25), "pressedColor": shade("#14243A", 0.7)}
    return ui("Coming Soon", rect((0.5, 0), pos=(0, 16), size=(620, 120), pivot=(0.5, 0)), [
        image("#FFFFFF"), b, {"type": "NoticePanel", "seconds": 3, "message": oid + "/Message"},
    ], [
        ui("Edge", rect((0, 1), (1, 1), size=(0, 4), pivot=(0.5, 1)), [image(GOLD, raycast=False)]),
        label("COMING SOON", 26, GOLD, name="Title", r=rect((0, 1), (1, 1), (0, -30), (0, 36), (0.5, 0.5))),
        ui("Message", rect((0, 0), (1, 1), (0, 2), (-40, -76)), [text("", 20, INK)]),
        ui("Hint", rect((0, 0), (1, 0), (0, 16), (0, 20), (0.5, 0.5)), [text("Tap to close", 14, "#9FB2C2")]),
    ], oid=oid, active=False)


def canvas(children):
    c = ui("Canvas", FULL, [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
    ], children, oid="canvas")
    c["layer"] = "UI"
    return c


def backdrop(camera_pos, camera_rot):
    """The ship at sea under an evening sky, the buttons' click, and F5 for full screen."""
    return [
        obj("Main Camera", tag="MainCamera", pos=camera_pos, rot=camera_rot, components=[
            {"type": "Camera", "fieldOfView": 50, "backgroundColor": "#E8A46A", "farClipPlane": 900}]),
        obj("Sun", rot=[14, -120, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.05,
                                                   "color": "#FFD2A0"}]),
        obj("Lighting", components=[{"type": "SceneLighting", "ambientLight": "#6A6078", "fog": True, "fogColor": "#E2A67A",
                                     "fogMode": "ExponentialSquared", "fogDensity": 0.0026, "skyColor": "#5D6FA8",
                                     "horizonColor": "#F0B483", "groundColor": "#263E5A"}]),
        part("Sea", "Plane", [0, 0, 0], [300, 1, 300], "#2C5878", collider=False),
        obj("Ship", pos=[0, 0, 0], rot=[0, 35, 0], prefab="SeaShip"),
        obj("Click", oid="click", components=[
            {"type": "AudioSource", "clip": "ui_click", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8},
            {"type": "ButtonSound"}]),
        obj("Full Screen", components=[{"type": "FullScreenOption"}]),
    ]


def write(name, header, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        f.write(header + "{\n  \"objects\": [\n" + write_objects(objects, 4) + "  ],\n}\n")
    print("wrote", os.path.normpath(path))


# --- MainMenu ---

HELP = ("Look through the scope and take out your targets before the clock runs out.\n\n"
        "Drag or move the mouse to aim, ZOOM to step the scope in, and FIRE when the reticle "
        "turns green on a head or a body: the bullet camera rides the shot.\n\n"
        "Never hit our own men. The ten Sea missions open the City, and nine City levels the Forest.")

GREETING = "Hello Soldier, This is General Halden of special command, I will be guiding you through your missions."


def menu(method, arg=None):
    return call("menu", "MainMenu2", method, arg)


def main_menu():
    left = 90
    title = ui("Title Band", rect((0, 1), (1, 1), (0, -24), (0, 130), (0.5, 1)), [image("#10202EA8", raycast=False)], [
        label("LONGSHOT", 68, "#FFFFFF", name="Title", r=rect((0, 0.3), (1, 1))),
        ui("Tagline", rect((0, 0), (1, 0.34)), [text("SNIPER MISSIONS AT SEA, IN THE CITY AND IN THE FOREST", 18, "#E8D9A8")]),
    ])
    main_buttons = [
        button("Play", rect((0, 0.5), pos=(left, 90), size=(380, 84), pivot=(0, 0.5)), "PLAY",
               [menu("PlayLevel", 1)], GREEN, 36),
        button("Endless", rect((0, 0.5), pos=(left, -10), size=(380, 64), pivot=(0, 0.5)), "ENDLESS",
               [menu("PlayEndlessMode")], BLUE, 26),
        button("Rate Us", rect((0, 0.5), pos=(left, -90), size=(185, 56), pivot=(0, 0.5)), "RATE US",
               [menu("ShowRateUs")], GREY, 20),
        button("More Games", rect((0, 0.5), pos=(left + 195, -90), size=(185, 56), pivot=(0, 0.5)), "MORE GAMES",
               [menu("MoreFunBtn")], GREY, 20),
        button("Help", rect((0, 0.5), pos=(left, -160), size=(120, 52), pivot=(0, 0.5)), "HELP",
               [show("help")], GREY, 20),
        button("Reset", rect((0, 0.5), pos=(left + 130, -160), size=(120, 52), pivot=(0, 0.5)), "RESET",
               [show("reset")], GREY, 20),
        button("Exit", rect((0, 0.5), pos=(left + 260, -160), size=(120, 52), pivot=(0, 0.5)), "EXIT",
               [menu("setActiveExit")], RED, 20),
    ]
    pulse = {"type": "Animation", "clip": "MenuPulse"}
    campaigns = ui("Campaigns", rect((1, 0.5), pos=(-80, 40), size=(400, 300), pivot=(1, 0.5)), [image(PANEL)], [
        label("CAMPAIGNS", 22, GOLD, name="Heading", r=rect((0, 1), (1, 1), (0, -26), (0, 36), (0.5, 0.5))),
        button("Campaign 1", rect((0.5, 1), pos=(0, -100), size=(350, 96)), "SEA CAMPAIGN", [menu("PlayBtn")], BLUE, 26,
               oid="campaign1", sub="Ten missions on and around the ship"),
        button("Campaign 2", rect((0.5, 1), pos=(0, -214), size=(350, 96)), "CITY & FOREST", [menu("PlayBtn")], GREEN, 26,
               oid="campaign2", interactable=False, sub="The City opens after ten Sea missions"),
    ])
    campaigns["children"][1]["components"].append(dict(pulse))
    campaigns["children"][2]["components"].append(dict(pulse))
    settings = ui("Settings", rect((1, 0.5), pos=(-80, -175), size=(400, 70), pivot=(1, 0.5)), [image(PANEL)], [
        toggle("Music Toggle", "musicToggle", rect((0, 0.5), pos=(30, 0), size=(160, 40), pivot=(0, 0.5)), "MUSIC", "ToggleMusic"),
        toggle("Sound Toggle", "soundToggle", rect((0, 0.5), pos=(215, 0), size=(160, 40), pivot=(0, 0.5)), "SOUND", "ToggleSound"),
    ])
    settings_button = button("Settings Button", rect((1, 0.5), pos=(-80, -250), size=(400, 56), pivot=(1, 0.5)),
                             "SETTINGS", [show("settings")], GREY, 22)
    panels = [
        modal("Help Screen", "help", "HOW TO PLAY", HELP, [("Got it", [hide("help")], GREEN)], height=380, body_size=17),
        modal("Exit Dialogue", "exit", "LEAVE LONGSHOT?", "The general will be waiting for you.",
              [("Yes", [menu("Exit")], RED), ("No", [hide("exit")], GREEN)]),
        modal("Reset Dialogue", "reset", "RESET PROGRESS?", "Every Sea mission but the first is closed again.",
              [("Reset", [menu("ResetSaveData"), hide("reset")], RED), ("Keep", [hide("reset")], GREEN)]),
        ui("Intro Panel", FULL, [image("#00000060")], [
            ui("Box", rect((0.5, 0), pos=(0, 40), size=(980, 190), pivot=(0.5, 0)), [image(PANEL)], [
                ui("Badge", rect((0, 0.5), pos=(24, 0), size=(130, 130), pivot=(0, 0.5)), [image("#3B4A2F")], [
                    ui("Star", rect((0.5, 0.5), pos=(0, 14), size=(64, 64)), [image(GOLD, "MenuStar", raycast=False)]),
                    label("GEN. HALDEN", 13, "#F0E6C8", name="Name", r=rect((0, 0), (1, 0), (0, 20), (0, 26), (0.5, 0.5))),
                ]),
                ui("Intro Text", rect((0, 0), (1, 1), pos=(80, 18), size=(-230, -56)), [text("", 21, INK, "UpperLeft")],
                   oid="introText"),
                button("Okay", rect((1, 0), pos=(-24, 20), size=(140, 50), pivot=(1, 0)), "OK", [menu("OkayBtnPressed")],
                       GREEN, 22, oid="okay", interactable=False),
            ]),
        ], oid="intro", active=False),
        settings_panel("settings", [click()], controls=True),
        loading("loading", "fillBar"),
        coming_soon("comingSoon"),
    ]
    menu_object = obj("MainMenu", oid="menu", components=[{
        "type": "MainMenu2", "HelpScreen": "help", "ExitDialogue": "exit", "campaign1": "campaign1",
        "campaign2": "campaign2", "LoadingScreen": "loading", "FillBar": "fillBar", "IntroPanel": "intro",
        "introTxt": "introText", "IntroString": GREETING, "IntroDialogue": "voice", "OkayBtn": "okay",
        "ComingSoon": "comingSoon",
    }])
    sound = obj("Sound Settings", oid="sound", components=[
        {"type": "AudioSource", "group": "Music", "clip": "music_menu", "loop": True, "playOnAwake": False, "spatialBlend": 0, "volume": 0.45},
        {"type": "SoundController", "music": "musicToggle", "sound": "soundToggle", "Musix": "sound"},
    ])
    voice = obj("General Voice", oid="voice", components=[
        {"type": "AudioSource", "clip": "typing_tick", "playOnAwake": False, "spatialBlend": 0}])
    objects = ["The ship at sea behind the menu, and the click every button makes."]
    objects += backdrop([70, 14, -85], [7, -40, 0])
    objects += ["The menu, its music and the general's voice.", menu_object, sound, voice,
                canvas([title] + main_buttons + [campaigns, settings, settings_button] + panels)]
    write("MainMenu", """// The sniper missions' main menu ("MainMenu"). Generated by tools/scenes/menu_scenes.py:
// change that and run it again rather than editing here.
""", objects)


def toggle(name, oid, r, caption, method):
    # The clear image takes the press anywhere on the toggle, the label included.
    return ui(name, r, [image("#00000000"), {"type": "Toggle", "isOn": True, "graphic": oid + "/Box/Check", "targetGraphic": oid + "/Box",
                         "onValueChanged": [click(), call("sound", "SoundController", method)],
                         "highlightedColor": "#FFE9B0", "pressedColor": "#B0B8C0"}], [
        ui("Box", rect((0, 0.5), pos=(0, 0), size=(36, 36), pivot=(0, 0.5)), [image("#2A3E50")], [
            ui("Check", rect((0, 0), (1, 1), size=(-10, -10)), [image(GOLD, raycast=False)]),
        ]),
        ui("Label", rect((0, 0), (1, 1), pos=(26, 0), size=(-52, 0)), [text(caption, 20, INK, "MiddleLeft", True)]),
    ], oid=oid)


# --- LevelSelection ---

def sel(method, arg=None):
    return call("selection", "LevelSelection", method, arg)


def level_panel(name, oid, title, subtitle, color, buttons, spin_id, arrow_id):
    """A mode's panel: its level buttons in two rows, the highlight and the arrow that the
    selection puts on the furthest level, and a way back to the modes."""
    kids = [
        label(title, 40, INK, name="Title", r=rect((0.5, 1), pos=(0, -70), size=(900, 60))),
        ui("Subtitle", rect((0.5, 1), pos=(0, -112), size=(900, 30)), [text(subtitle, 18, "#C8D4DE")]),
    ]
    first_row = (len(buttons) + 1) // 2  # 11 buttons: six, then five
    for i, (caption, calls, bid) in enumerate(buttons):
        row, col = divmod(i, first_row)
        per_row = first_row if row == 0 else len(buttons) - first_row
        x = (col - (per_row - 1) / 2) * 160
        # The rows stand far enough apart that the arrow over a second-row button (the
        # furthest mission, Endless included) clears the first row.
        y = 85 - row * 200
        kids.append(button(caption, rect((0.5, 0.5), pos=(x, y), size=(128, 104)), caption, calls, color,
                           30 if len(caption) < 4 else 20, oid=bid, interactable=False))
    kids += [
        ui("Spin", rect((0.5, 0.5), size=(150, 150)), [image("#FFE07A", "SeaRing", raycast=False),
                                                        {"type": "Animation", "clip": "MenuSpin"}], oid=spin_id),
        ui("Arrow", rect((0.5, 0.5), pos=(0, 50), size=(46, 46), pivot=(0.5, -0.65)),
           [image("#FFE07A", "MenuArrow", raycast=False), {"type": "Animation", "clip": "MenuPulse"}], oid=arrow_id),
        button("Close", rect((0, 1), pos=(30, -30), size=(150, 56), pivot=(0, 1)), "BACK", [hide(oid)], GREY, 22),
    ]
    return ui(name, FULL, [image("#0B1520"), {"type": "ShowHide"}], kids, oid=oid, active=False)


def card(name, oid, color, mode, locked, kids):
    """A big mode button; a locked one starts closed, its lock overlay as the first child."""
    b = {"type": "Button", "onClick": [click(), sel("ModeSelection", mode)], "normalColor": color,
         "highlightedColor": shade(color, 1.25), "pressedColor": shade(color, 0.7), "disabledColor": "#5A646EFF"}
    if locked:
        b["interactable"] = False
    return ui(name, rect((0.5, 0.5), size=(330, 300)), [image("#FFFFFF"), b], kids, oid=oid)


def level_selection():
    sea = [(str(n), [sel("PlayLevel", n)], "sea%d" % n) for n in range(1, 11)] + [("ENDLESS", [sel("PlayLevel", 11)], "sea11")]
    city = [(str(i + 1), [sel("PlayCityLevel", i)], "city%d" % i) for i in range(10)]
    forest = [(str(i + 1), [sel("PlayForestLevel", i)], "forest%d" % i) for i in range(10)]
    cards = [
        card("Sea Mode", "seaMode", BLUE, "Sea", None, [
            label("SEA", 44, INK, name="Label", r=rect((0, 0.5), (1, 1))),
            ui("Sub", rect((0, 0.22), (1, 0.5), size=(-30, 0)), [text("Ten missions on and around the ship", 17, "#E6EEF4")])]),
        card("City Mode", "cityMode", "#8E5AC8", "City", True, [
            ui("Lock", FULL, [image("#0B1218D8")], [
                ui("Padlock", rect((1, 1), pos=(-16, -16), size=(54, 54), pivot=(1, 1)), [image("#C8D0D8", "MenuLock", raycast=False)]),
                ui("Why", rect((0, 0), (1, 0), pos=(0, 50), size=(-20, 50)), [text("Finish the ten Sea missions", 18, "#FFE07A")]),
            ]),
            label("CITY", 44, INK, name="Label", r=rect((0, 0.5), (1, 1))),
            ui("Sub", rect((0, 0.22), (1, 0.5), size=(-30, 0)), [text("Human targets in the streets", 17, "#E6EEF4")])]),
        card("Forest Mode", "forestMode", GREEN, "Forest", True, [
            ui("Lock", FULL, [image("#0B1218D8")], [
                ui("Padlock", rect((1, 1), pos=(-16, -16), size=(54, 54), pivot=(1, 1)), [image("#C8D0D8", "MenuLock", raycast=False)]),
                ui("Why", rect((0, 0), (1, 0), pos=(0, 50), size=(-20, 50)), [text("Finish nine City levels", 18, "#FFE07A")]),
            ]),
            label("FOREST", 44, INK, name="Label", r=rect((0, 0.5), (1, 1))),
            ui("Sub", rect((0, 0.22), (1, 0.5), size=(-30, 0)), [text("Hunt the animals among the trees", 17, "#E6EEF4")])]),
    ]
    for i, c in enumerate(cards):
        c["rect"]["anchoredPosition"] = [(i - 1) * 370, -10]
    title = ui("Title Band", rect((0, 1), (1, 1), (0, -24), (0, 100), (0.5, 1)), [image("#10202EA8", raycast=False)], [
        label("CHOOSE YOUR MISSION", 48, "#FFFFFF", name="Title", r=FULL)])
    back = button("Back", rect((0, 0), pos=(30, 30), size=(170, 60), pivot=(0, 0)), "BACK", [sel("BackBtn")], GREY, 24)
    panels = [
        level_panel("Sea Panel", "seaPanel", "SEA MISSIONS", "Each mission opens when you finish the one before.", BLUE,
                    sea, "spin", "arrow"),
        level_panel("City Panel", "cityPanel", "CITY LEVELS", "One target hides in the streets. Find him.", "#8E5AC8",
                    city, "spin1", "arrow1"),
        level_panel("Forest Panel", "forestPanel", "FOREST LEVELS", "The infrared view shows the animals in the brush.",
                    GREEN, forest, "spin2", "arrow2"),
    ]
    selection = obj("LevelSelection", oid="selection", components=[{
        "type": "LevelSelection", "Locked": True, "PlayableLevels": 11, "LoadingScreen": "loading", "FillBar": "fillBar",
        "cityModeBtn": "cityMode", "forestModeBtn": "forestMode", "seaPanel": "seaPanel", "cityPanel": "cityPanel",
        "forestPanel": "forestPanel", "LevelButtons": [b[2] for b in sea], "cityLevels": [b[2] for b in city],
        "forestLevels": [b[2] for b in forest], "SpinEffect": "spin", "SpinEffect1": "spin1", "SpinEffect2": "spin2",
        "ArrowIndicator": "arrow", "CityMapArrowIndicator": "arrow1", "ForestMapArrowIndicator": "arrow2",
        "ComingSoon": "comingSoon",
    }])
    objects = ["The ship at sea behind the menu, and the click every button makes."]
    objects += backdrop([-75, 12, -80], [6, 42, 0])
    objects += ["The selection; it opens the buttons from the stored progress.", selection,
                canvas([title] + cards + [back] + panels + [loading("loading", "fillBar"), coming_soon("comingSoon")])]
    write("LevelSelection", """// The sniper missions' mode and level selection ("LevelSelection"). Generated by
// tools/scenes/menu_scenes.py: change that and run it again rather than editing here.
""", objects)


if __name__ == "__main__":
    main_menu()
    level_selection()
