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
//
// The player's own bindings (changed in the settings) live in a file of the same format in
// the data directory, read over the shipped one: when it is there it is the whole table. A
// user file with any mistake is logged (file:line: field), moved aside and the shipped
// bindings are used, so a half-read file never leaves some actions unbound.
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
    // The data directory's file of the player's own bindings.
    static constexpr std::string_view kUserFile = "bindings.json";
    // Where the player's bindings are kept (the data directory's "bindings.json"); empty: the
    // shipped bindings alone, nothing written.
    static void SetUserFile(std::string path);
    static const std::string& userFile();
    // The table of the shipped file, as the last Load read it.
    static const BindingTable& shipped();
    // A table as text of the file format, which Parse reads back to the same table.
    static std::string Write(const BindingTable& table);
    // Binding `index` of the table in use now takes `source`'s key, mouse button or pad
    // button (its target and value stay); used at once and written to the user file. A
    // binding that had that key or button takes the one given up, so no key does two things;
    // `swapped` (when given) is its index, or the table's size when there was none. False,
    // with why in `error`, for an index out of range, a source of another kind (a pad button
    // for a key binding, mouse movement) or a user file that cannot be written; then nothing
    // changes.
    static bool Rebind(std::size_t index, const Binding& source, std::string& error, std::size_t* swapped = nullptr);
    // The shipped bindings again: the user file is removed and the shipped table used.
    static bool ResetToShipped();
    // What a binding's source is called in the settings: "R", "Mouse0", "Pad A", "Mouse X".
    static std::string SourceName(const Binding& b);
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
