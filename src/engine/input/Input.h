#pragma once
// Keys, mouse and touches as the game's scripts read them: `Input::GetKeyDown(KeyCode::Escape)`,
// `Input::GetTouch(0).phase`, `Input::GetAxis("Horizontal")`.
//
// Devices (the SDL window, the test driver, tests) feed the state between frames with the
// Set/Add functions. Fed changes take effect at the start of the next frame, when the input
// system rolls the state: "went down" and "went up" are then true for exactly that one
// frame, even when a key went down and up again before the frame began.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;        // pixels, origin bottom-left
    Vector2 deltaPosition;   // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

const char* TouchPhaseName(TouchPhase phase);

class Input {
public:
    // The touch the mouse's left button makes while it is down (the event system's mouse
    // pointer has the same id).
    static constexpr int kMouseFingerId = -1;

    // --- reading (the state of the current frame) ---
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool anyKey();
    static bool anyKeyDown();

    // Pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    // Wheel movement this frame (y: notches away from the user are positive).
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Touches of this frame in the order they began. An index out of range logs an error and
    // gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Named axes: "Horizontal" and "Vertical" (arrow keys and WASD, plus any fed value),
    // "Mouse X" and "Mouse Y" (mouse movement this frame), "Mouse ScrollWheel". GetAxis eases
    // key-driven axes toward their target; GetAxisRaw is -1, 0 or 1 for keys. Other names
    // exist once fed with SetAxis; reading a name nobody set up logs an error once and gives 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Back to rest: eased axes and fed axis values go to 0.
    static void ResetInputAxes();

    // --- a key awaited by the UI ---
    // While a capture is on (the settings waiting for the key to bind), the keys and mouse
    // buttons pressed go to it alone: until they are let go (their release included), the game
    // reads them as not pressed (GetKey, GetKeyDown, GetKeyUp, anyKey) and they feed no
    // bindings, so Escape that cancels a wait is no "back" as well. The left mouse button
    // still points and clicks. Keys already down when the capture begins stay the game's.
    static void BeginKeyCapture();
    static void EndKeyCapture();
    static bool capturingKeys();
    // The first key or mouse button the capture took down in this frame, or None.
    static KeyCode CapturedKeyDown();
    // True from a captured press until the frame after its release.
    static bool KeyCaptured(KeyCode key);

    // --- feeding (devices, the driver, tests) ---
    static void SetKey(KeyCode key, bool down);
    static void SetMousePosition(Vector2 position);
    // The left button also touches (finger kMouseFingerId) where the mouse is, and the touch
    // follows the mouse until the button is let go. Keys and mouse buttons also feed the
    // bindings (Bindings.h).
    static void SetMouseButton(int button, bool down);
    // Moves the mouse and sets the left button in one go, as a pointer device reports it.
    static void SetMouse(Vector2 position, bool leftButtonDown);
    // Relative movement (locked cursor) adds to this frame's "Mouse X"/"Mouse Y".
    static void AddMouseDelta(Vector2 delta);
    // A device's motion report: the cursor is now at `position` and moved by `delta`, which
    // counts even when a locked cursor stays put (the position's change itself does not add).
    static void MoveMouse(Vector2 position, Vector2 delta);
    static void AddScroll(Vector2 delta);
    // A finger that touches, moves and leaves. A finger id stays unique among live touches;
    // adding a live id again moves it.
    static void AddTouch(int fingerId, Vector2 position);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    // A value for a named axis (an on-screen stick, a controller), kept until changed.
    static void SetAxis(std::string_view name, float value);

    // --- touch only ---
    // A phone's input alone: while on, keys, mouse buttons, mouse motion and the wheel feed
    // nothing (not the reads above, not the bindings, not the UI's mouse pointer); touches,
    // fed axes and the touch controls work as ever. Keys and buttons down when it goes on are
    // let go. Reset keeps the setting: it is the run's, not the frame's.
    static void SetTouchOnly(bool on);
    static bool touchOnly();

    // --- frame ---
    // Applies what was fed since the last roll. The input system calls this at the start of
    // every frame; tests that run no frames may call it directly.
    static void Roll();
    // Forgets every key, button, touch and axis (tests, and the window losing focus).
    static void Reset();
    // Makes sure the rolling system is hooked into the world's frame.
    static void InstallSystem();
    // Run by every roll once keys, mouse and touches have rolled and before the named touch
    // controls roll: the UI turns touches into pointer events there, so an on-screen control
    // pressed by a touch of this frame shows as pressed in this same frame.
    using PointerHook = void (*)();
    static void SetPointerHook(PointerHook hook);
};

}  // namespace engine
