"""The "Mission UI" canvas of GamePlay: the objective line, the clock and its last-seconds
warning, the general's briefing with its OK button, and the pause, help, exit, result,
reward-offer and loading panels, wired to the mission controller ("gc")."""
from scenelib import FULL, button, call, hide, image, label, rect, show, text, ui
from settings_panel import settings_panel

# What the mission controller's fields point at.
IDS = {
    "Game_Elements": {
        "LevelComplete": "complete", "FinalComplete": "final", "LevelFailed": "failed", "ReasonObject": "reason",
        "GameOverLogo": "reasonIcon", "GameOverText": "reasonText", "GameExit": "exit", "PauseMenu": "pause",
        "HelpScreen": "help", "LoadingScreen": "loading", "Timer": "timer", "Timer_txt": "timerText",
        "InstructionText": "instruction",
    },
    "CountDown": "countdown",
    "DialogueTxt": "dialogueText",
    "DialoguePanel": "dialogue",
    "Okay": "okay",
    "RewardPanel": "reward1",
    "RewardPanelL2": "reward2",
}

PANEL = "#0E1822E8"
DIM = "#05080CB0"
GREEN = "#2FA36B"
BLUE = "#2F80ED"
RED = "#C0392B"
GREY = "#4A5A6A"

# Whole paragraphs: the text wraps them to the box.
HELP = ("Drag on the right of the screen or move the mouse to look. ZOOM (or the right mouse button) steps the "
        "scope in; the slider on the right sets its power, and so does the wheel.\n\n"
        "Wait for the reticle to turn green on a head or a body, then FIRE (left mouse button): the bullet camera "
        "rides the shot.\n\n"
        "R reloads, 1-3 or the WEAPON button change weapons, WASD and the stick walk. P pauses, Space goes on from "
        "the briefing, Escape frees the mouse. A game pad works the same controls.")


def gc(method, arg=None):
    return call("gc", "GameController", method, arg)


def modal(name, oid, title, body, buttons, title_color="#FFFFFF", height=300, extra=None):
    """A centred box over a dimmed screen that takes every touch meant for what lies beneath."""
    box_children = [label(title, 34, title_color, name="Title", r=rect((0, 1), (1, 1), (0, -40), (0, 60), (0.5, 0.5)))]
    if body:
        box_children.append(ui("Body", rect((0, 1), (1, 1), (0, -100), (-60, 60), (0.5, 0.5)), [text(body, 18, "#D8E2EA")]))
    if extra:
        box_children += extra
    count = len(buttons)
    for i, entry in enumerate(buttons):
        caption, calls, color = entry[:3]
        shortcut = entry[3] if len(entry) > 3 else None
        x = (i - (count - 1) / 2) * 170
        box_children.append(button(caption, rect((0.5, 0), pos=(x, 50), size=(150, 52)), caption.upper(), calls, color,
                                   shortcut=shortcut))
    return ui(name, FULL, [image(DIM), {"type": "ShowHide"}], [
        ui("Box", rect((0.5, 0.5), size=(720, height)), [image(PANEL)], box_children),
    ], oid=oid, active=False)


def note(words):
    """A button call that puts `words` on the reward note."""
    return call("rewardNote", "NoticePanel", "Show", words)


def reward_note():
    """The answer to a taken reward offer: up for a few seconds, or until tapped. The result
    panel that follows is drawn over it."""
    return ui("Reward Note", rect((0.5, 0.5), pos=(0, 40), size=(620, 130)), [
        image("#FFFFFF"), {"type": "Button", "onClick": [call("rewardNote", "NoticePanel", "Close")],
                           "normalColor": "#14243AF0", "highlightedColor": "#1E3450F0", "pressedColor": "#0E1828F0"},
        {"type": "NoticePanel", "seconds": 3, "message": "rewardNote/Message"},
    ], [
        ui("Edge", rect((0, 1), (1, 1), size=(0, 4), pivot=(0.5, 1)), [image(GREEN, raycast=False)]),
        label("REQUEST SENT", 26, "#7CFF9C", name="Title", r=rect((0, 1), (1, 1), (0, -30), (0, 36), (0.5, 0.5))),
        ui("Message", rect((0, 0), (1, 1), (0, 2), (-40, -80)), [text("", 20, "#F2F5F8")]),
        ui("Hint", rect((0, 0), (1, 0), (0, 16), (0, 20), (0.5, 0.5)), [text("Tap to close", 14, "#9FB2C2")]),
    ], oid="rewardNote", active=False)


def zoom_prompt():
    """The first mission's zoom prompt (LevelManger's tutorialPanel): pulling its slider most of the
    way finishes it, shows the look pad and remembers it ("tutorial"), so later starts skip it."""
    slider = ui("Prompt Slider", rect((0, 0), (1, 0), (0, 34), (-48, 34), (0.5, 0.5)), [{
        "type": "Slider", "direction": "LeftToRight", "minValue": 0, "maxValue": 1, "value": 0,
        "fillRect": "zoomPromptSlider/Track/Fill", "handleRect": "zoomPromptSlider/Handle Area/Handle",
        "targetGraphic": "zoomPromptSlider/Handle Area/Handle",
        "onValueChanged": [call("zoomPrompt", "ZoomSliderScript", "zoomSliderFullValue")]}], [
        ui("Track", rect((0, 0.5), (1, 0.5), size=(0, 10)), [image("#0F1B26C0")], [
            ui("Fill", rect((0, 0), (0, 1)), [image("#7CC4FF", raycast=False)])]),
        ui("Handle Area", rect((0, 0), (1, 1), size=(-30, 0)), None, [
            ui("Handle", rect((0, 0), (0, 1), size=(30, 0)), [image("#FFFFFF", "SeaDisc")])]),
    ], oid="zoomPromptSlider")
    # Below the health bar, above the left fire button.
    return ui("Zoom Prompt", rect((0, 1), pos=(20, -126), size=(340, 132), pivot=(0, 1)), [
        image(PANEL),
        {"type": "ZoomSliderScript", "zoomSlider": "zoomPromptSlider", "zoomPanle": "zoomPrompt",
         "Trackpad": "rig/Hud/Controls/Trackpad"},
    ], [
        label("ZOOM IN", 20, "#F0B44C", name="Title", r=rect((0, 1), (1, 1), (0, -8), (0, 26), (0.5, 1))),
        ui("Hint", rect((0, 1), (1, 1), (0, -36), (-24, 40), (0.5, 1)),
           [text("Pull the slider all the way to the right to zoom the scope.", 15, "#D8E2EA")]),
        slider,
    ], oid="zoomPrompt")


def build():
    top = [
        ui("Instruction Bar", rect((0, 1), pos=(20, -20), size=(600, 48), pivot=(0, 1)), [image("#0E1822C0", raycast=False)], [
            ui("Instruction", rect((0, 0), (1, 1), size=(-24, 0)), [text("", 16, "#F2F5F8", "MiddleLeft", True)],
               oid="instruction"),
        ]),
        ui("Timer", rect((0.5, 1), pos=(90, -20), size=(150, 48), pivot=(0.5, 1)), [image("#0E1822C0", raycast=False)], [
            ui("Timer Text", FULL, [text("00:00", 28, "#FFFFFF", "MiddleCenter", True)], oid="timerText"),
        ], oid="timer"),
        button("Pause Button", rect((1, 1), pos=(-20, -20), size=(110, 48), pivot=(1, 1)), "PAUSE",
               [show("pause"), gc("PauseGame")], "#0E1822C8", 18, shortcut="Pause", auto_pause=True),
        button("Help Button", rect((1, 1), pos=(-140, -20), size=(90, 48), pivot=(1, 1)), "HELP",
               [show("help"), gc("PauseGame")], "#0E1822C8", 18),
        zoom_prompt(),
        ui("Countdown", rect((0.5, 1), pos=(90, -76), size=(300, 30), pivot=(0.5, 1)),
           [text("HURRY UP!", 22, "#FF4A3C", "MiddleCenter", True),
            {"type": "AudioSource", "clip": "countdown_beep", "loop": True, "playOnAwake": True, "volume": 0.6, "spatialBlend": 0}],
           oid="countdown", active=False),
    ]

    dialogue = ui("Dialogue Panel", FULL, [image("#00000040")], [
        ui("Box", rect((0.5, 0), pos=(0, 40), size=(980, 190), pivot=(0.5, 0)), [image(PANEL)], [
            ui("Badge", rect((0, 0.5), pos=(24, 0), size=(130, 130), pivot=(0, 0.5)), [image("#3B4A2F")], [
                ui("Star", rect((0.5, 0.5), pos=(0, 18), size=(54, 54)), [image("#F0B44C", "SeaDisc", raycast=False)]),
                label("GEN. HALDEN", 13, "#F0E6C8", name="Name", r=rect((0, 0), (1, 0), (0, 22), (0, 26), (0.5, 0.5))),
            ]),
            ui("Dialogue Text", rect((0, 0), (1, 1), pos=(80, 18), size=(-230, -56)), [text("", 21, "#F2F5F8", "UpperLeft")],
               oid="dialogueText"),
            button("Okay", rect((1, 0), pos=(-24, 20), size=(140, 50), pivot=(1, 0)), "OK", [gc("OkayBtn")], GREEN, 22,
                   oid="okay", interactable=False, shortcut="Jump"),
        ]),
    ], oid="dialogue", active=False)

    reason = ui("Reason", rect((0, 1), (1, 1), (0, -120), (-60, 96), (0.5, 0.5)), [], [
        ui("Icon", rect((0, 0.5), pos=(40, 0), size=(80, 80), pivot=(0, 0.5)), [image("#FF8A6A", raycast=False)],
           oid="reasonIcon"),
        ui("Reason Text", rect((0, 0), (1, 1), pos=(70, 0), size=(-180, 0)), [text("", 20, "#F3D6D6", "MiddleLeft", True)],
           oid="reasonText"),
    ], oid="reason", active=False)

    panels = [
        dialogue,
        # The leave question takes the pause panel's place, and Stay brings the panel back.
        modal("Pause Menu", "pause", "PAUSED", "The mission waits for you.", [
            ("Resume", [hide("pause"), gc("ResumeGame")], GREEN, "Pause"),
            ("Retry", [gc("RetryLevel")], BLUE),
            ("Settings", [show("settings")], GREY),
            ("Quit", [hide("pause"), show("exit")], GREY),
        ]),
        modal("Help Screen", "help", "HOW TO PLAY", None, [("Got it", [hide("help"), gc("ResumeGame")], GREEN, "Jump")], height=400,
              extra=[ui("Body", rect((0, 0), (1, 1), (0, 6), (-60, -186)), [text(HELP, 17, "#D8E2EA", "UpperLeft")])]),
        modal("Game Exit", "exit", "LEAVE THE MISSION?", "Your progress in this mission is lost.", [
            ("Leave", [gc("MainMenu")], RED),
            ("Stay", [hide("exit"), show("pause")], GREEN),
        ]),
        modal("Reward Panel", "reward1", "WELL DONE, SOLDIER", "Headquarters offers you better rifles for the next mission.", [
            ("Take them", [gc("ClosePanel", 1), note("Headquarters has your request for better rifles.")], GREEN),
            ("No thanks", [gc("ClosePanel", 0)], GREY),
        ]),
        modal("Reward Panel L2", "reward2", "KEEP IT UP", "A survival pack is ready for you: more health for the fights ahead.", [
            ("Take it", [gc("ClosePanel", 1), note("Headquarters has your request for the survival pack.")], GREEN),
            ("No thanks", [gc("ClosePanel", 0)], GREY),
        ]),
        reward_note(),
        modal("Level Complete", "complete", "MISSION COMPLETE", "The general is pleased. Ready for the next one?", [
            ("Next", [gc("NextLevel")], GREEN),
            ("Retry", [gc("RetryLevel")], BLUE),
            ("Missions", [gc("NextMission")], GREY),
            ("Menu", [gc("MainMenu")], GREY),
        ], title_color="#7CFF9C"),
        modal("Final Complete", "final", "ALL MISSIONS COMPLETE", "The war is over. You can head back home, soldier.", [
            ("Missions", [gc("NextMission")], GREEN),
            ("Menu", [gc("MainMenu")], GREY),
        ], title_color="#FFD34D"),
        modal("Level Failed", "failed", "MISSION FAILED", None, [
            ("Retry", [gc("RetryLevel")], GREEN, "Jump"),
            ("Missions", [gc("NextMission")], GREY),
            ("Menu", [gc("MainMenu")], GREY),
        ], title_color="#FF6A5A", extra=[reason]),
        ui("Loading Screen", FULL, [image("#05080CF8")], [
            label("LOADING...", 36, "#F2F5F8", name="Label", r=rect((0.5, 0.5), size=(400, 60))),
        ], oid="loading", active=False),
        # Over the pause panel, which stays up behind it.
        settings_panel("settings"),
    ]

    canvas = ui("Mission UI", FULL, [
        {"type": "Canvas", "sortingOrder": 10},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 0.5},
        # Mouse look holds the cursor while the mission plays; panels get it back to click.
        {"type": "CursorLock", "panels": ["zoomPrompt", "dialogue", "pause", "help", "exit", "reward1", "reward2", "rewardNote", "complete", "final",
                                          "failed", "loading", "settings"]},
        ], top + panels, oid="missionUi")
    canvas["layer"] = "UI"
    return ["The mission's own display, above the rig's controls.", canvas]
