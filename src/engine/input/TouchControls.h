#pragma once
// The touch-controls kit: on-screen buttons and sticks publish named controls ("Fire",
// "Zoom", "Reload", "Joystick Move X" ...) that the game reads like keys and axes. Keyboard,
// mouse and controller bindings feed the same names. Edges roll with the input state at the
// start of each frame, so GetButtonDown is true for exactly one frame per press.
//
// Several sources may feed one name at once (an on-screen stick and the keyboard, a touch
// button and the mouse, the test driver): a button is held while any source holds it, and
// an axis reads the value of largest magnitude among its sources. Each feeder uses a source
// id of its own from NewSource(); the two-argument setters are the script source (the
// driver's `hold` and `axis`).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using ControlSource = std::uint32_t;
inline constexpr ControlSource kScriptSource = 0;

class TouchControls {
public:
    // Unknown names read as an untouched control: a control that is not on screen is at rest.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Feeding: a button held or released; an axis value, kept until changed.
    static void SetButton(std::string_view name, bool held, ControlSource source = kScriptSource);
    static void SetAxis(std::string_view name, float value, ControlSource source = kScriptSource);
    // Takes back everything the source holds or sets (a control switched off, a controller
    // unplugged). Buttons it alone held go up with their usual edge.
    static void Release(ControlSource source);
    // A source id no other feeder has; ids are never handed out twice, even across Reset.
    static ControlSource NewSource();

    static void Roll();   // called with Input::Roll at the start of the frame
    static void Reset();  // every control back to rest, names forgotten
};

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor as the game sets it: locked to the window centre and hidden while aiming.
// The window applies it; while locked, mouse clicks do not reach the UI.
struct Cursor {
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};

}  // namespace engine
