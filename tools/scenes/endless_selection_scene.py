"""Writes assets/scenes/Endless_Selection.json, the menus of the terrorist hunt:

    python3 tools/scenes/endless_selection_scene.py

A compound in the desert at dusk stands behind the panels, which are shown one at a time: the
hunt's main menu (MainMenu_Script), the weapon shop and the companion panel (built by
hunt_shop_ui.py), and the map and level selection (LevelSelection_Script). The main menu's
buttons and the map selection's buttons call their component by name with the button's name;
the components play the click themselves, so these buttons carry no click of their own.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from menu_scenes import BLUE, DIM, GOLD, GREEN, GREY, INK, PANEL, RED, canvas, coming_soon, shade, toggle, write  # noqa: E402
from scenelib import FULL, call, hide, image, label, obj, part, rect, show, text, ui  # noqa: E402
from settings_panel import settings_panel  # noqa: E402

try:  # the shop and the companions come from their own module once it is there
    import hunt_shop_ui  # noqa: E402
except ImportError:
    hunt_shop_ui = None

SAND = "#C9A46C"
OLIVE = "#5E6B3A"
LOCK = "#0B1218E0"

# Button name, caption, map name, colour of its card; in the order "isScene_Selected" numbers them.
MAPS = [
    ("industrial", "INDUSTRIAL", "Endless", "#6C7A89"),
    ("dust", "DUST", "Only_de_dust", "#B8894A"),
    ("desert", "DESERT", "Only_de_desert", "#C7A157"),
    ("city", "CITY", "Only_de_city", "#5B6E8C"),
    ("snow", "SNOW", "Only_de_snow", "#8FB3C9"),
    ("aztec", "AZTEC", "Only_de_aztec", "#5F8A4E"),
]
LEVELS_PER_PAGE = 15

# The ids the shop module's panels are wired to (see hunt_shop_ui.build).
IDS = {
    "menu": "huntMenu",            # the hunt main menu panel (MainMenu_Script)
    "weaponStore": "weaponStore",  # the id the weapon shop panel carries
    "dogSelection": "dogSelection",  # the id the companion panel carries
    "mapSelection": "mapSelection",  # the map and level selection panel (LevelSelection_Script)
    "loading": "loading",          # the menus' loading overlay
    "click": "click",              # the AudioSource of the click
    "canvas": "canvas",
}


def hbutton(name, r, caption, calls, color=BLUE, size=22, oid=None, interactable=None, children=None, sub=None):
    """A button tinted on hover and press; its calls do the clicking."""
    b = {"type": "Button", "onClick": calls, "normalColor": color, "highlightedColor": shade(color, 1.25),
         "pressedColor": shade(color, 0.7), "disabledColor": "#3A444EC0"}
    if interactable is not None:
        b["interactable"] = interactable
    kids = list(children or [])
    if sub:
        kids.append(label(caption, size, INK, name="Label", r=rect((0, 0.4), (1, 1))))
        kids.append(ui("Sub", rect((0, 0), (1, 0.45), size=(-12, 0)), [text(sub, 14, "#E6EEF4")]))
    else:
        kids.append(label(caption, size, INK))
    return ui(name, r, [image("#FFFFFF"), b], kids, oid=oid)


def dialog(name, oid, title, body, buttons, height=280, title_color=INK):
    """A box over a dimmed screen that takes every touch meant for what lies beneath."""
    kids = [label(title, 30, title_color, name="Title", r=rect((0, 1), (1, 1), (0, -40), (0, 52), (0.5, 0.5))),
            ui("Body", rect((0, 0), (1, 1), (0, 20), (-70, -140)), [text(body, 19, "#D8E2EA")])]
    for i, (bname, caption, calls, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 200
        kids.append(hbutton(bname, rect((0.5, 0), pos=(x, 46), size=(180, 56)), caption, calls, color, 22))
    return ui(name, FULL, [image(DIM)], [ui("Box", rect((0.5, 0.5), size=(700, height)), [image(PANEL)], kids)],
              oid=oid, active=False)


def overlay(name, oid, caption, hint):
    return ui(name, FULL, [image("#05080CF8")], [
        label(caption, 40, INK, name="Label", r=rect((0.5, 0.5), pos=(0, 30), size=(700, 60))),
        ui("Hint", rect((0.5, 0.5), pos=(0, -30), size=(900, 30)), [text(hint, 18, "#9FB2C2")]),
    ], oid=oid, active=False)


# --- the hunt main menu ---

def menu(arg):
    return call("huntMenu", "MainMenu_Script", "BtnController", arg)


def menu_call(method, arg=None):
    return call("huntMenu", "MainMenu_Script", method, arg)


def coin_counter(name, text_id):
    return ui(name, rect((1, 1), pos=(-30, -30), size=(220, 56), pivot=(1, 1)), [image(PANEL, raycast=False)], [
        ui("Coin", rect((0, 0.5), pos=(12, 0), size=(40, 40), pivot=(0, 0.5)), [image(GOLD, "MenuStar", raycast=False)]),
        ui("Coins", rect((0, 0), (1, 1), pos=(26, 0), size=(-70, 0)), [text("0", 28, GOLD, "MiddleRight", True)],
           oid=text_id),
    ])


def hunt_menu():
    left = 90
    title = ui("Title Band", rect((0, 1), (1, 1), (0, -24), (0, 120), (0.5, 1)), [image("#10202EA8", raycast=False)], [
        label("TERRORIST HUNT", 60, "#FFFFFF", name="Title", r=rect((0, 0.3), (1, 1))),
        ui("Tagline", rect((0, 0), (1, 0.34)), [text("SIX MAPS. CLEAR EVERY ONE BEFORE THE CLOCK RUNS OUT.", 18,
                                                    "#E8D9A8")]),
    ])
    big = [
        ("Play", "PLAY", GREEN, 36, 84, "Gear up, then pick your map"),
        ("Store", "WEAPON STORE", BLUE, 24, 64, None),
        ("Training", "TRAINING", BLUE, 24, 64, None),
        ("Shop", "FREE COINS", "#B7862C", 24, 64, None),
    ]
    kids = [title, coin_counter("Coin Counter", "huntCoins")]
    y = 110
    for bname, caption, color, size, height, sub in big:
        kids.append(hbutton(bname, rect((0, 0.5), pos=(left, y), size=(400, height), pivot=(0, 0.5)), caption,
                            [menu(bname)], color, size, sub=sub))
        y -= height + 16
    small = [("Setting", "SETTINGS", GREY), ("Rate", "RATE US", GREY), ("More", "MORE GAMES", GREY),
             ("Privacy", "PRIVACY", GREY), ("Exit", "EXIT", RED)]
    for i, (bname, caption, color) in enumerate(small):
        kids.append(hbutton(bname, rect((0, 0), pos=(left + i * 180, 36), size=(168, 52), pivot=(0, 0)), caption,
                            [menu(bname)], color, 19))
    # The panel itself is clear and takes no touches: the compound shows through.
    return ui("Hunt Menu", FULL, [
        {"type": "MainMenu_Script", "WeaponStore": IDS["weaponStore"], "ExitPanel": "exitPanel",
         "levelloading": "loading", "settingPanel": "settingPanel", "shopPanel": "shopPanel", "gos_Cong": "gosCong",
         "gos_VideoNotAvaiable": "gosNoVideo", "TotalCoins": "huntCoins", "btnSound": "click",
         "ComingSoon": "comingSoon"},
        {"type": "ShowHide"},
    ], kids, oid="huntMenu")


def menu_panels():
    settings = ui("Setting Panel", FULL, [image(DIM)], [
        ui("Box", rect((0.5, 0.5), size=(620, 300)), [image(PANEL)], [
            label("SETTINGS", 30, INK, name="Title", r=rect((0, 1), (1, 1), (0, -40), (0, 52), (0.5, 0.5))),
            toggle("Music Toggle", "musicToggle", rect((0.5, 0.5), pos=(-120, 10), size=(170, 44)), "MUSIC",
                   "ToggleMusic"),
            toggle("Sound Toggle", "soundToggle", rect((0.5, 0.5), pos=(120, 10), size=(170, 44)), "SOUND",
                   "ToggleSound"),
            hbutton("All Settings", rect((0.5, 0), pos=(-110, 46), size=(200, 56)), "ALL SETTINGS",
                    [menu_call("ButtonClick"), show("settings")], GREY, 20),
            hbutton("Close", rect((0.5, 0), pos=(110, 46), size=(180, 56)), "CLOSE", [menu("SettingClose")], GREEN, 22),
        ]),
    ], oid="settingPanel", active=False)
    shop = ui("Shop Panel", FULL, [image(DIM)], [
        ui("Box", rect((0.5, 0.5), size=(700, 320)), [image(PANEL)], [
            label("FREE COINS", 30, GOLD, name="Title", r=rect((0, 1), (1, 1), (0, -40), (0, 52), (0.5, 0.5))),
            ui("Body", rect((0, 0), (1, 1), (0, 30), (-70, -150)),
               [text("Watch a short video to the end and 500 coins are yours.", 19, "#D8E2EA")]),
            hbutton("Watch Video", rect((0.5, 0), pos=(-100, 46), size=(180, 56)), "WATCH",
                    [menu_call("WatchVideo", 500)], GREEN, 22),
            hbutton("Close", rect((0.5, 0), pos=(100, 46), size=(180, 56)), "CLOSE",
                    [menu_call("ButtonClick"), hide("shopPanel")], GREY, 22),
        ]),
    ], oid="shopPanel", active=False)
    shop["components"].append({"type": "ShowHide"})
    return [
        settings, settings_panel("settings", [menu_call("ButtonClick")], controls=True), shop,
        dialog("Exit Panel", "exitPanel", "LEAVE THE HUNT?", "Your coins and your maps stay as they are.",
               [("Yes", "YES", [menu_call("ExitOK")], RED), ("No", "NO", [menu_call("ExitBack")], GREEN)]),
        dialog("Congratulations", "gosCong", "REWARD!", "500 coins were added to your balance.",
               [("Ok", "OK", [menu_call("CloseDialogue")], GREEN)], title_color=GOLD),
        dialog("No Video", "gosNoVideo", "NO VIDEO", "No video is available right now. Try again later.",
               [("Ok", "OK", [menu_call("VideoNotShowClose")], GREY)]),
    ]


def shop_placeholder():
    """Stands in for the weapon shop and the companion panel while their module is missing:
    the way on to the maps and back to the menu still works."""
    return ui("Weapon Store", FULL, [image("#0B1520F0"), {"type": "ShowHide"}], [
        label("WEAPON STORE", 44, INK, name="Title", r=rect((0.5, 1), pos=(0, -80), size=(900, 60))),
        ui("Body", rect((0.5, 0.5), size=(900, 80)), [text("The armoury is being stocked.", 22, "#C8D4DE")]),
        hbutton("Back", rect((0, 0), pos=(30, 30), size=(170, 60), pivot=(0, 0)), "BACK",
                [show(IDS["menu"]), hide(IDS["weaponStore"])], GREY, 24),
        hbutton("Next", rect((1, 0), pos=(-30, 30), size=(170, 60), pivot=(1, 0)), "NEXT",
                [show(IDS["mapSelection"]), hide(IDS["weaponStore"])], GREEN, 24),
    ], oid=IDS["weaponStore"], active=False)


# --- the map and level selection ---

def maps_call(method, arg=None):
    return call("mapSelection", "LevelSelection_Script", method, arg)


def map_card(i, bname, caption, map_name, color):
    x = (i - 2.5) * 196
    return hbutton(bname, rect((0.5, 1), pos=(x, -200), size=(180, 120)), caption,
                   [maps_call("BtnController", bname)], color, 24, oid="map_" + bname,
                   sub=map_name, children=[
                       ui("Frame", rect((0, 0), (1, 1), size=(12, 12)), [image(GOLD, "HuntFrameThin", raycast=False)],
                          oid="frame_" + bname),
                   ] + [])


def lock_overlay(bname):
    # Sits on the card as its last child, over the caption; it takes the touches a closed card
    # would not answer anyway.
    return ui("Lock", FULL, [image(LOCK)], [
        ui("Padlock", rect((0.5, 0.5), pos=(0, 8), size=(54, 54)), [image("#C8D0D8", "MenuLock", raycast=False)]),
        ui("Why", rect((0, 0), (1, 0), pos=(0, 16), size=(-10, 24)), [text("Clear 20 levels", 15, "#FFE07A")]),
    ], oid="lock_" + bname)


def map_selection():
    kids = [
        label("CHOOSE YOUR MAP", 44, INK, name="Title", r=rect((0.5, 1), pos=(0, -70), size=(900, 60))),
    ]
    for i, (bname, caption, map_name, color) in enumerate(MAPS):
        card = map_card(i, bname, caption, map_name, color)
        card["children"].append(lock_overlay(bname))
        kids.append(card)
    levels = []
    for i in range(LEVELS_PER_PAGE):
        row, col = divmod(i, 5)
        levels.append(hbutton(str(i + 1), rect((0.5, 0.5), pos=((col - 2) * 120, -20 - row * 100), size=(100, 84)),
                              "", [maps_call("BtnLevelController", str(i))], "#3D7BC4", 30, oid="level%d" % i,
                              interactable=False))
        levels[-1]["children"] = [ui("Number", FULL, [text(str(i + 1), 30, INK, bold=True)], oid="levelNo%d" % i)]
    kids += levels
    kids += [
        label("LEVELS", 22, GOLD, name="Levels Heading", r=rect((0.5, 0.5), pos=(0, 64), size=(400, 30))),
        hbutton("Previous", rect((0.5, 0.5), pos=(-400, -120), size=(90, 90)), "<", [maps_call("btnPrevious")], GREY, 40),
        hbutton("Next", rect((0.5, 0.5), pos=(400, -120), size=(90, 90)), ">", [maps_call("btnNext")], GREY, 40),
        hbutton("Back", rect((0, 0), pos=(30, 30), size=(170, 60), pivot=(0, 0)), "BACK",
                [maps_call("BtnController", "Back")], GREY, 24),
        ui("Objective", rect((0.5, 0), pos=(0, 40), size=(700, 40)), [text("", 22, "#FFE07A", bold=True)],
           oid="objectiveText"),
    ]
    component = {
        "type": "LevelSelection_Script",
        "scene": ["map_" + m[0] for m in MAPS], "locked": ["lock_" + m[0] for m in MAPS],
        "SelectedSprite": ["frame_" + m[0] for m in MAPS], "sceneButtonSelect": ["HuntFrameThin", "HuntFrame"],
        "de_scene_level": ["level%d" % i for i in range(LEVELS_PER_PAGE)],
        "de__level_number": ["levelNo%d" % i for i in range(LEVELS_PER_PAGE)],
        "curlevelSprite": ["", "HuntLevelNext"], "loading": "levelLoading", "btnSound": "click",
        "objectiveText": "objectiveText", "typingSound": "typing", "ComingSoon": "comingSoon",
    }
    return ui("Map Selection", FULL, [image("#0B1520E8"), component, {"type": "ShowHide"}], kids, oid="mapSelection", active=False)


# --- the compound behind the panels ---

def backdrop():
    crate = "#8A6A3E"
    wall = "#B89368"
    objects = [
        obj("Main Camera", tag="MainCamera", pos=[0, 6, -22], rot=[10, 0, 0], components=[
            {"type": "Camera", "fieldOfView": 55, "backgroundColor": "#D98E5A", "farClipPlane": 600}]),
        obj("Sun", rot=[18, -35, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                                  "color": "#FFC890"}]),
        obj("Lighting", components=[{"type": "SceneLighting", "ambientLight": "#6E5A50", "fog": True,
                                     "fogColor": "#D9A070", "fogMode": "ExponentialSquared", "fogDensity": 0.006,
                                     "skyColor": "#6A5E8E", "horizonColor": "#F2B07A", "groundColor": "#5A4632"}]),
        part("Ground", "Plane", [0, 0, 0], [200, 1, 200], SAND, collider=False),
        part("Wall Back", "Cube", [0, 2, 18], [40, 4, 1], wall, collider=False),
        part("Wall Left", "Cube", [-16, 2, 6], [1, 4, 24], wall, collider=False),
        part("Tower", "Cube", [12, 4, 14], [3, 8, 3], "#9C7A52", collider=False),
        part("Tower Roof", "Cube", [12, 8.4, 14], [4, 0.4, 4], "#5A4630", collider=False),
        part("Truck Body", "Cube", [6, 1.2, 6], [2.4, 1.6, 5], OLIVE, collider=False),
        part("Truck Cab", "Cube", [6, 1.7, 2.6], [2.4, 1.6, 1.8], shade(OLIVE, 0.8), collider=False),
    ]
    for i, (x, z, s) in enumerate([(-6, 8, 1.4), (-4.4, 8.2, 1.2), (-5.2, 9.6, 1.3), (-5.4, 8.6, 1.0)]):
        y = s / 2 if i < 3 else 1.4 + s / 2
        objects.append(part("Crate %d" % (i + 1), "Cube", [x, y, z], [s, s, s], crate, rot=[0, i * 17, 0],
                            collider=False))
    for i, x in enumerate([9.5, 10.4]):
        objects.append(part("Barrel %d" % (i + 1), "Cylinder", [x, 0.6, 9], [0.8, 0.6, 0.8], "#7A2E22",
                            collider=False))
    objects += [
        obj("Click", oid="click", components=[
            {"type": "AudioSource", "clip": "ui_click", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8},
            {"type": "ButtonSound"}]),
        obj("Typing", oid="typing", components=[
            {"type": "AudioSource", "clip": "typing_tick", "playOnAwake": False, "spatialBlend": 0, "volume": 0.5}]),
        obj("Sound Settings", oid="sound", components=[
            {"type": "AudioSource", "group": "Music", "clip": "music_menu", "loop": True, "playOnAwake": False, "spatialBlend": 0,
             "volume": 0.45},
            {"type": "SoundController", "music": "musicToggle", "sound": "soundToggle", "Musix": "sound"},
        ]),
        obj("Full Screen", components=[{"type": "FullScreenOption"}]),
    ]
    return objects


def main():
    world = []
    if hunt_shop_ui is not None:
        shop = hunt_shop_ui.build(dict(IDS))
        panels = list(shop.get("panels", []))
        world = list(shop.get("objects", []))
    else:
        panels = [shop_placeholder()]
    objects = ["The compound behind the menus, the click every button makes, the typing and the music."]
    objects += backdrop()
    objects += world
    objects += ["The panels, shown one at a time; the hunt menu first.",
                canvas([hunt_menu()] + panels + [map_selection()] + menu_panels() + [
                    overlay("Loading", "loading", "LOADING...", "Check your magazine. Count the hostiles."),
                    overlay("Level Loading", "levelLoading", "BRIEFING...", "Intel is coming in on your targets."),
                    coming_soon("comingSoon")])]
    write("Endless_Selection", """// The terrorist hunt's menus ("Endless_Selection"). Generated by
// tools/scenes/endless_selection_scene.py: change that and run it again rather than editing here.
""", objects)


if __name__ == "__main__":
    main()
