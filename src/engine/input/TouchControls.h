#pragma once
// The touch-controls kit: on-screen buttons and sticks publish named controls ("Fire",
// "Zoom", "Reload", "Joystick Move X" ...) that the game reads like keys and axes. Keyboard
// and controller bindings may feed the same names. Edges roll with the input state at the
// start of each frame, so GetButtonDown is true for exactly one frame per press.
#include <string>
#include <string_view>

namespace engine {

class TouchControls {
public:
    // Unknown names read as an untouched control: a control that is not on screen is at rest.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Feeding: a button held or released; an axis value, kept until changed.
    static void SetButton(std::string_view name, bool held);
    static void SetAxis(std::string_view name, float value);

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
