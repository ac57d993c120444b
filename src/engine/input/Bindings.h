#pragma once
// Keyboard, mouse and controller bindings onto the touch-controls names, from
// assets/input/bindings.json (JSON with comments):
//
// {
//   "stickDeadZone": 0.15,     radial dead zone of each stick; beyond it the push is rescaled
//                              so a full push still reads 1 (default 0.15)
//   "bindings": [ BINDING, ... ]
// }
// BINDING = one source and one target, e.g. { "key": "A", "axis": "Joystick Move X", "value": -1 }
//   source  "key": a key name ("Space", "R", "LeftShift"; mouse buttons are "Mouse0" left,
//                  "Mouse1" right, "Mouse2" middle)
//           "mouse": "X" | "Y" (movement this frame in pixels, up and right positive),
//                    "Wheel" (notches this frame), "WheelUp" | "WheelDown" (a button that is
//                    pressed and released within the frame of each scroll)
//           "pad": a controller button ("A", "Start", "DpadUp" ...) or axis ("LeftStickX",
//                  "RightStickY", "RightTrigger" ...)
//   target  "button": NAME | "axis": NAME
//   "value"      an on/off source driving an axis: the value while held (default 1)
//   "scale"      a moving source (mouse, stick, trigger): multiplies it (default 1)
//   "threshold"  a moving source driving a button: held while value x scale >= threshold
//                (default 0.5)
//
// Each device feeds the controls as one source: what its bindings give one axis is added up
// (A and D together cancel), clamped to -1..1 for the keyboard and controllers, while the
// mouse's movement is left as it is. Between devices, touch controls combine as usual. What
// the devices feed counts only while the screen offers the name (TouchControls.h): a key
// held on a control the mission hides does nothing, and mouse look needs the look pad.
//
// A mistake in the file is logged as "assets/input/bindings.json:12: ..." naming the field;
// that binding is left out and the others load.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Binding {
    enum class From { Key, MouseX, MouseY, Wheel, WheelUp, WheelDown, PadButton, PadAxis };
    From from = From::Key;
    KeyCode key = KeyCode::None;
    GamepadButton padButton = GamepadButton::A;
    GamepadAxis padAxis = GamepadAxis::LeftStickX;
    std::string button;  // the target: a button name, or empty and
    std::string axis;    // an axis name
    float value = 1.0f;
    float scale = 1.0f;
    float threshold = 0.5f;
    int line = 0;

    // Mouse movement, wheel, sticks and triggers (as opposed to keys and buttons).
    bool moving() const { return from == From::MouseX || from == From::MouseY || from == From::Wheel || from == From::PadAxis; }
};

struct BindingTable {
    float stickDeadZone = 0.15f;
    std::vector<Binding> bindings;
};

class Bindings {
public:
    // The file under the assets folder.
    static constexpr std::string_view kFile = "input/bindings.json";

    // Reads a bindings text; each mistake adds one message "shownName:line: ..." and the
    // binding it is in is left out. A text that is no JSON object gives an empty table.
    static BindingTable Parse(std::string_view text, const std::string& shownName, std::vector<std::string>& errors);
    // Reads and uses assets/input/bindings.json, logging its mistakes as errors. Without the
    // file nothing is bound (a warning says so). False when the file is missing or had errors.
    static bool Load();
    // Uses this table from now on: controls fed by the old one are let go, and keys and pad
    // buttons held right now count under the new one.
    static void Use(BindingTable table);
    static const BindingTable& table();

    // --- the devices report (Input and Gamepads call these) ---
    static void KeyChanged(KeyCode key, bool down);
    static void PadChanged(int pad);
    static void PadRemoved(int pad);
    // Once a frame, with the frame's mouse movement (pixels) and wheel notches.
    static void RollMouse(Vector2 mouseDelta, Vector2 scroll);
    // Lets go of everything the devices feed and forgets the keys held (Input::Reset).
    static void ReleaseAll();
};

}  // namespace engine
