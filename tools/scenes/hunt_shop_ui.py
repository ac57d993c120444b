"""The hunt flow's weapon shop and companion panel, for the generator of the scene
"Endless_Selection" to place:

    import hunt_shop_ui
    shop = hunt_shop_ui.build(ids)
    canvas children += shop["panels"]; top-level objects += shop["objects"]

`ids` names the objects of the scene these panels lead to or use, and the ids they carry:
  "menu"          the hunt main menu panel (Back of both panels returns to it)
  "mapSelection"  the map and level selection panel (the companion panel's Play opens it)
  "weaponStore"   the id the weapon shop panel carries (the main menu's WeaponStore)
  "dogSelection"  the id the companion panel carries
  "click"         optional: an object with the click's AudioSource and a ButtonSound

The shop (WeaponManager on its panel) has three tabs, eight weapons on two pages and three
items; Next goes on to the companion panel. The companion panel (PlayerSelection_Script) shows
four dogs of primitives on a turntable seen by a camera of its own far from the scene, with
the buy pop-up (buyPopUP), and a row of map buttons in the map selection's numbering. The
panels carry no backdrop of their own in the middle: the turntable's camera fills the screen
behind the companion panel, so nothing opaque of the canvas may lie under it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from menu_scenes import BLUE, DIM, GOLD, GREEN, GREY, INK, PANEL, RED, shade  # noqa: E402
from scenelib import FULL, call, image, label, obj, part, rect, text, ui  # noqa: E402

# The panels' ids unless the scene names them.
WEAPON_SHOP = "weaponStore"
COMPANIONS = "dogSelection"

WEAPONS = [
    # name, tab page, stats line, price
    ("RANGER AR", 0, "DAMAGE 30   RATE 11/s", 0),
    ("STORM AR", 0, "DAMAGE 34   RATE 10/s", 1500),
    ("VIPER SMG", 0, "DAMAGE 22   RATE 15/s", 2500),
    ("BULLDOG LMG", 0, "DAMAGE 38   RATE 9/s", 3500),
    ("HAWK", 1, "DAMAGE 70   ZOOM 4x", 2000),
    ("LONGBOW", 1, "DAMAGE 85   ZOOM 6x", 3000),
    ("ATLAS .50", 1, "DAMAGE 120   ZOOM 8x", 4500),
    ("PHANTOM", 1, "DAMAGE 100   SILENCED", 6000),
]

ITEMS = [
    # name, what it gives, price
    ("GRENADE PACK", "+5 grenades", 150),
    ("HEALTH KITS", "+2 health kits", 200),
    ("HEALTH BOOST", "+50 health", 400),
]

TABS = [("assaults", "ASSAULTS"), ("snipers", "SNIPERS"), ("health", "HEALTH")]

# Map buttons of the companion panel, in the numbering the map selection stores.
MAPS = [("industrial", "INDUSTRIAL"), ("dust", "DUST"), ("desert", "DESERT"), ("city", "CITY"), ("snow", "SNOW"),
        ("aztec", "AZTEC")]

DOGS = [
    # fur, darker parts, size
    ("#C8A06A", "#8A6A44", 0.9),
    ("#3A2E26", "#A8743E", 1.0),
    ("#D8D8D0", "#6E7278", 1.05),
    ("#6B4A2E", "#3A2818", 1.2),
]

# Where the turntable stands: far below the scene, out of sight of its own camera.
STAGE_POS = [0, -400, 0]


def _click(ids):
    return [call(ids["click"], "ButtonSound", "Play")] if ids.get("click") else []


def _button(name, r, caption, calls, color=BLUE, size=22, oid=None, label_id=None, interactable=None, active=None,
            sprite=None, sub=None, sub_id=None):
    """A button tinted on hover and press; its caption can be a text the components rewrite
    (`label_id`), and `sub` a smaller line under it (`sub_id` for its text)."""
    b = {"type": "Button", "onClick": calls, "normalColor": color, "highlightedColor": shade(color, 1.25),
         "pressedColor": shade(color, 0.7), "disabledColor": "#3A444EC0"}
    if interactable is not None:
        b["interactable"] = interactable
    if sub is not None:
        kids = [ui("Label", rect((0, 0.42), (1, 1)), [text(caption, size, INK, bold=True)], oid=label_id),
                ui("Sub", rect((0, 0), (1, 0.45), size=(-10, 0)), [text(sub, 15, "#DCE6EE")], oid=sub_id)]
    else:
        kids = [ui("Label", FULL, [text(caption, size, INK, bold=True)], oid=label_id)]
    return ui(name, r, [image("#FFFFFF", sprite), b], kids, oid=oid, active=active)


def _modal(name, oid, title, body, buttons, extra_components=None):
    kids = [label(title, 32, GOLD, name="Title", r=rect((0, 1), (1, 1), (0, -42), (0, 56), (0.5, 0.5))),
            ui("Body", rect((0, 0), (1, 1), (0, 20), (-70, -150)), [text(body, 19, "#D8E2EA")])]
    for i, (caption, calls, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 190
        kids.append(_button(caption.title(), rect((0.5, 0), pos=(x, 48), size=(170, 56)), caption, calls, color, 22))
    return ui(name, FULL, [image(DIM)] + (extra_components or []), [
        ui("Box", rect((0.5, 0.5), size=(700, 300)), [image(PANEL)], kids),
    ], oid=oid, active=False)


def _loading(name, oid, words):
    return ui(name, FULL, [image("#05080CF8")], [
        label("LOADING...", 38, INK, name="Label", r=rect((0.5, 0.5), pos=(0, 30), size=(500, 60))),
        ui("Hint", rect((0.5, 0.5), pos=(0, -30), size=(900, 30)), [text(words, 18, "#9FB2C2")]),
    ], oid=oid, active=False)


def _coins(name, oid):
    return ui(name, rect((1, 1), pos=(-30, -22), size=(250, 60), pivot=(1, 1)), [image("#1A2836E0", raycast=False)], [
        ui("Coin", rect((0, 0.5), pos=(14, 0), size=(36, 36), pivot=(0, 0.5)), [image(GOLD, "SeaDisc", raycast=False)]),
        ui("Caption", rect((0, 0), (0.5, 1), pos=(60, 0)), [text("COINS", 16, "#9FB2C2", "MiddleLeft", True)]),
        ui("Count", rect((0.4, 0), (1, 1), size=(-16, 0), pos=(-8, 0)), [text("0", 28, GOLD, "MiddleRight", True)],
           oid=oid),
    ])


def _title(words):
    return ui("Title Band", rect((0, 1), (1, 1), (0, 0), (0, 104), (0.5, 1)), [image("#10202ED0", raycast=False)], [
        label(words, 44, "#FFFFFF", name="Title", r=rect((0, 0), (1, 1), pos=(-120, 0))),
    ])


# --- the weapon shop ---

def _shop(method, arg=None):
    return call(WEAPON_SHOP, "WeaponManager", method, arg)


def _gun_picture(long_gun):
    """A side view of a gun made of bars, sniper rifles longer and with a scope."""
    steel, wood = "#2E3236", "#6B4F33"
    length = 190 if long_gun else 150
    kids = [
        ui("Barrel", rect((0.5, 0.5), pos=(10, 6), size=(length, 12)), [image(steel, raycast=False)]),
        ui("Body", rect((0.5, 0.5), pos=(-length * 0.15, 0), size=(length * 0.45, 26)), [image("#3A4046", raycast=False)]),
        ui("Stock", rect((0.5, 0.5), pos=(-length * 0.5, -6), size=(46, 26)), [image(wood, raycast=False)]),
        ui("Grip", rect((0.5, 0.5), pos=(-length * 0.2, -22), size=(14, 26)), [image(steel, raycast=False)]),
    ]
    if long_gun:
        kids.append(ui("Scope", rect((0.5, 0.5), pos=(-8, 24), size=(70, 12)), [image("#15181B", raycast=False)]))
    else:
        kids.append(ui("Magazine", rect((0.5, 0.5), pos=(4, -24), size=(16, 30)), [image(steel, raycast=False)]))
    return ui("Picture", rect((0.5, 1), pos=(0, -110), size=(240, 80)), [image("#0F1B26", raycast=False)], kids)


def _weapon_card(i, x):
    name, page, stats, price = WEAPONS[i]
    return ui("Weapon %d" % i, rect((0.5, 0.5), pos=(x, 0), size=(270, 320)), [image(PANEL)], [
        label(name, 24, INK, name="Name", r=rect((0, 1), (1, 1), (0, -30), (0, 40), (0.5, 0.5))),
        _gun_picture(page == 1),
        ui("Stats", rect((0, 1), (1, 1), (0, -182), (0, 26), (0.5, 0.5)), [text(stats, 16, "#B9C7D3")]),
        ui("Price", rect((0, 1), (1, 1), (0, -214), (0, 28), (0.5, 0.5)), [text(str(price), 22, GOLD, bold=True)],
           oid="weaponPrice%d" % i),
        _button("Equip", rect((0.5, 0), pos=(0, 22), size=(220, 58), pivot=(0.5, 0)), "Equip",
                [_shop("PurchaseWeapons", str(i))], GREEN, 24, oid="weapon%d" % i, label_id="weaponLabel%d" % i),
    ])


def _item_card(j, x):
    name, gives, price = ITEMS[j]
    return ui("Item %d" % j, rect((0.5, 0.5), pos=(x, 0), size=(320, 320)), [image(PANEL)], [
        label(name, 26, INK, name="Name", r=rect((0, 1), (1, 1), (0, -34), (0, 40), (0.5, 0.5))),
        ui("Icon", rect((0.5, 1), pos=(0, -115), size=(90, 90)),
           [image("#7FA35A" if j == 0 else "#C0392B", "SeaDisc" if j == 0 else "MenuStar", raycast=False)]),
        ui("Gives", rect((0, 1), (1, 1), (0, -186), (0, 28), (0.5, 0.5)), [text(gives, 20, "#B9C7D3")]),
        ui("Price", rect((0, 1), (1, 1), (0, -222), (0, 30), (0.5, 0.5)), [text(str(price), 24, GOLD, bold=True)],
           oid="itemPrice%d" % j),
        _button("Buy", rect((0.5, 0), pos=(0, 22), size=(240, 58), pivot=(0.5, 0)), "Buy",
                [_shop("PurchaseHealths", str(j))], BLUE, 24, oid="item%d" % j, label_id="itemLabel%d" % j),
    ])


def _weapon_shop(ids):
    pages = []
    for k, (tab, caption) in enumerate(TABS):
        if k < 2:
            guns = [i for i, w in enumerate(WEAPONS) if w[1] == k]
            cards = [_weapon_card(i, (n - (len(guns) - 1) / 2) * 290) for n, i in enumerate(guns)]
        else:
            cards = [_item_card(j, (j - 1) * 350) for j in range(len(ITEMS))]
        pages.append(ui(caption.title() + " Page", rect((0.5, 0.5), pos=(0, -10), size=(1200, 330)), None, cards,
                        oid="shopPage%d" % k, active=k == 0))
    tabs = [_button(caption.title() + " Tab", rect((0.5, 1), pos=((k - 1) * 250, -132), size=(230, 52)), caption,
                    [_shop("Btn_Controller", tab)], BLUE, 22, oid="shopTab%d" % k,
                    sprite="HuntTabOn" if k == 0 else "HuntTab")
            for k, (tab, caption) in enumerate(TABS)]
    bottom = [
        _button("Back", rect((0, 0), pos=(30, 24), size=(170, 60), pivot=(0, 0)), "BACK", [_shop("Btn_Controller", "Back")],
                GREY, 24),
        _button("Watch Video", rect((0.5, 0), pos=(0, 24), size=(300, 60), pivot=(0.5, 0)), "FREE COINS",
                [_shop("WatchVideo")], "#8E5AC8", 24, sub="watch a video: +500"),
        _button("Next", rect((1, 0), pos=(-30, 24), size=(200, 60), pivot=(1, 0)), "NEXT", [_shop("BtnNext")], GREEN, 26),
    ]
    alert = ui("Alert", rect((0.5, 0), pos=(0, 100), size=(700, 36), pivot=(0.5, 0)), [text("", 26, GOLD, bold=True)],
               oid="buyAlert")
    manager = {
        "type": "WeaponManager", "mainMenu": ids["menu"], "levelSelection": COMPANIONS,
        "weaponSelection": WEAPON_SHOP, "Loading": "shopLoading", "gos_Cong": "shopReward",
        "gos_VideoNotAvaiable": "shopNoVideo", "buyAlert": "buyAlert", "TotalCoins": "shopCoins",
        "WeaponText": ["weaponPrice%d" % i for i in range(len(WEAPONS))],
        "ButtonText": ["weaponLabel%d" % i for i in range(len(WEAPONS))],
        "weapons": ["weapon%d" % i for i in range(len(WEAPONS))],
        "WeaponPrice": [w[3] for w in WEAPONS],
        "HealthText": ["itemPrice%d" % j for j in range(len(ITEMS))],
        "healthButtonText": ["itemLabel%d" % j for j in range(len(ITEMS))],
        "HealthPrice": [it[2] for it in ITEMS],
        "buttonSelection": ["shopTab%d" % k for k in range(len(TABS))],
        "buttonSelectionSprite": ["HuntTab", "HuntTabOn"],
        "selectedMenu": ["shopPage%d" % k for k in range(len(TABS))],
    }
    if ids.get("click"):
        manager["btnSound"] = ids["click"]
    return ui("Weapon Shop", FULL, [image("#0B1520F4"), {"type": "ShowHide"}, manager],
              [_title("WEAPON SHOP"), _coins("Shop Coins", "shopCoins")] + tabs + pages + [alert] + bottom,
              oid=WEAPON_SHOP, active=False)


def _shop_dialogs(ids):
    return [
        _modal("Reward Dialog", "shopReward", "REWARD!", "500 coins have been added to your balance.",
               [("OK", [_shop("CloseDialogue")], GREEN)]),
        _modal("No Video Dialog", "shopNoVideo", "NO VIDEO", "No video is available right now. Try again later.",
               [("OK", [_shop("VideoNotShowClose")], GREY)]),
        _loading("Shop Loading", "shopLoading", "Your dog is waiting for you."),
    ]


# --- the companion panel ---

def _dogs(method, arg=None):
    return call(COMPANIONS, "PlayerSelection_Script", method, arg)


def _companion_panel(ids):
    click = _click(ids)
    maps = []
    for k, (name, caption) in enumerate(MAPS):
        x = (k - (len(MAPS) - 1) / 2) * 170
        maps.append(_button(caption.title() + " Map", rect((0.5, 0), pos=(x, 20), size=(156, 70), pivot=(0.5, 0)), caption,
                            click + [_dogs("BtnController", name)], "#2F4763", 20, oid="dogMap%d" % k, sub="Select",
                            sub_id="dogMapLabel%d" % k))
    kids = [
        _title("CHOOSE YOUR COMPANION"),
        _coins("Dog Coins", "dogCoins"),
        ui("Heading", rect((0.5, 1), pos=(0, -124), size=(600, 56), pivot=(0.5, 1)), [text(" City ", 40, GOLD, bold=True)],
           oid="dogHeading"),
        ui("Price", rect((0.5, 1), pos=(0, -180), size=(400, 36), pivot=(0.5, 1)), [text(" ", 26, INK, bold=True)],
           oid="dogPrice"),
        _button("Previous", rect((0.5, 0.5), pos=(-300, 10), size=(80, 110)), "<", click + [_dogs("showPreviousBIKE")],
                "#2F4763", 44),
        _button("Next Dog", rect((0.5, 0.5), pos=(300, 10), size=(80, 110)), ">", click + [_dogs("showNextBIKE")],
                "#2F4763", 44),
        _button("Buy", rect((0.5, 0), pos=(0, 112), size=(260, 66), pivot=(0.5, 0)), "BUY",
                click + [_dogs("purchaseBIKEs")], GOLD, 30, oid="dogBuy", active=False),
        _button("Play", rect((0.5, 0), pos=(0, 112), size=(260, 66), pivot=(0.5, 0)), "PLAY", [_dogs("BtnController", "Play")],
                GREEN, 30, oid="dogPlay"),
        _button("Back", rect((0, 0), pos=(30, 112), size=(170, 60), pivot=(0, 0)), "BACK", [_dogs("BtnController", "Back")],
                GREY, 24),
        ui("Map Strip", rect((0, 0), (1, 0), size=(0, 110), pivot=(0.5, 0)), [image("#0B141CD8", raycast=False)]),
    ] + maps
    component = {
        "type": "PlayerSelection_Script", "buyButton": "dogBuy", "playButton": "dogPlay", "buyPopUpSuccess": "dogConfirm",
        "buyPopUpFailed": "dogNoCoins", "levelSelection": ids["mapSelection"], "levelloading": "dogLoading",
        "menuObj": ids["menu"], "dashmanObj": "dogStage", "BIKEMeshObjs": ["dog%d" % n for n in range(len(DOGS))],
        "BIKEPriceDisplayText": "dogPrice", "headingText": "dogHeading",
        "ButtonText": ["dogMapLabel%d" % k for k in range(len(MAPS))], "scene": ["dogMap%d" % k for k in range(len(MAPS))],
    }
    if ids.get("click"):
        component["btnSound"] = ids["click"]
    # No backdrop of its own: the turntable's camera fills the screen behind it.
    return ui("Companion Panel", FULL, [{"type": "ShowHide"}, component], kids, oid=COMPANIONS, active=False)


def _companion_dialogs(ids):
    click = _click(ids)
    return [
        _modal("Buy Confirm", "dogConfirm", "BUY THIS COMPANION?", "The price is taken from your coins.",
               [("YES", click + [call("dogConfirm", "buyPopUP", "BtnController", "Yes")], GREEN),
                ("NO", click + [call("dogConfirm", "buyPopUP", "BtnController", "No")], GREY)],
               [{"type": "buyPopUP", "dogSelection": COMPANIONS}]),
        _modal("Not Enough Coins", "dogNoCoins", "NOT ENOUGH COINS",
               "Win hunt missions or watch a video in the shop to earn more.",
               [("OK", click + [call("huntShop", "SliderController", "CloseDialogue")], GREY)]),
        _loading("Dog Loading", "dogLoading", "Pick the map to hunt on."),
    ]


def _dog(n):
    fur, dark, size = DOGS[n]
    vest, black = "#4B5A33", "#111111"
    parts = [
        part("Body", "Cube", [0, 0.55, 0], [0.4, 0.38, 0.95], fur, collider=False),
        part("Chest", "Sphere", [0, 0.58, 0.38], [0.42, 0.44, 0.4], fur, collider=False),
        part("Vest", "Cube", [0, 0.62, 0.02], [0.44, 0.3, 0.62], vest, collider=False),
        part("Neck", "Cube", [0, 0.8, 0.48], [0.22, 0.3, 0.22], fur, rot=[-30, 0, 0], collider=False),
        part("Head", "Cube", [0, 0.98, 0.6], [0.3, 0.28, 0.32], fur, collider=False),
        part("Snout", "Cube", [0, 0.92, 0.82], [0.17, 0.14, 0.2], dark, collider=False),
        part("Nose", "Sphere", [0, 0.96, 0.93], [0.07, 0.06, 0.06], black, collider=False),
        part("Eye L", "Sphere", [-0.08, 1.04, 0.76], [0.05, 0.05, 0.05], black, collider=False),
        part("Eye R", "Sphere", [0.08, 1.04, 0.76], [0.05, 0.05, 0.05], black, collider=False),
        part("Ear L", "Cube", [-0.1, 1.18, 0.56], [0.08, 0.16, 0.05], dark, rot=[0, 0, 12], collider=False),
        part("Ear R", "Cube", [0.1, 1.18, 0.56], [0.08, 0.16, 0.05], dark, rot=[0, 0, -12], collider=False),
        part("Tail", "Cube", [0, 0.76, -0.56], [0.07, 0.07, 0.36], dark, rot=[-35, 0, 0], collider=False),
    ]
    for side, x in (("L", -0.13), ("R", 0.13)):
        for end, z in (("Front", 0.32), ("Back", -0.34)):
            parts.append(part("Leg %s %s" % (end, side), "Cube", [x, 0.2, z], [0.11, 0.4, 0.11], fur, collider=False))
            parts.append(part("Paw %s %s" % (end, side), "Cube", [x, 0.03, z + 0.03], [0.13, 0.06, 0.16], dark,
                              collider=False))
    return obj("Dog %d" % (n + 1), oid="dog%d" % n, scale=[size, size, size], active=n == 0, children=parts)


def _stage():
    """The turntable and its camera and light, shown only while the companion panel is open."""
    return obj("Companion Stage", oid="dogStage", pos=STAGE_POS, active=False, children=[
        obj("Dog Camera", pos=[0, 2.1, 5.6], rot=[13, 180, 0], components=[
            {"type": "Camera", "fieldOfView": 40, "depth": 5, "clearFlags": "SolidColor", "backgroundColor": "#1B2A38",
             "farClipPlane": 60}]),
        # Brighter than any sun of the scene, so it is the one that lights the stage while shown.
        obj("Dog Light", rot=[35, 160, 0], components=[{"type": "Light", "lightType": "Directional", "intensity": 1.3,
                                                        "color": "#FFF1DA"}]),
        part("Backdrop", "Cube", [0, 3, -5], [20, 10, 0.2], "#2A3C4E", collider=False),
        part("Floor", "Cylinder", [0, -0.06, 0], [2.6, 0.04, 2.6], "#F2C14E", collider=False),
        obj("Turntable", components=[{"type": "rotation1", "y": True, "speed": 30}], children=[
            part("Plate", "Cylinder", [0, 0, 0], [2.2, 0.05, 2.2], "#3A4550", collider=False),
        ] + [_dog(n) for n in range(len(DOGS))]),
    ])


def build(ids):
    """The shop and companion panels with their dialogs ("panels", for the canvas, after the
    panels they cover) and the turntable and the panels' helper ("objects", top level)."""
    # Every call and reference of this module names the two panels through these.
    global WEAPON_SHOP, COMPANIONS
    WEAPON_SHOP = ids.get("weaponStore", WEAPON_SHOP)
    COMPANIONS = ids.get("dogSelection", COMPANIONS)
    helper = obj("Hunt Shop", oid="huntShop", components=[{
        "type": "SliderController", "gos_Menu": ids["menu"], "gos_DogSelection": COMPANIONS,
        "gos_buyFailPanel": "dogNoCoins", "gos_Cong": "shopReward", "gos_VideoNotAvaiable": "shopNoVideo",
        "totalScore": "dogCoins"}])
    return {
        "panels": [_weapon_shop(ids), _companion_panel(ids)] + _shop_dialogs(ids) + _companion_dialogs(ids),
        "objects": [_stage(), helper],
    }
