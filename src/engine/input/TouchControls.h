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
//
// What the screen offers decides what the other feeders may do. The on-screen controls of
// live scenes register as publishers of their names. A name is offered when no publisher
// has it (desktop-only actions such as "Pause" or "Select Weapon 1"), or when at least one
// publisher of it could be worked by a finger right now: shown, enabled, interactable, not
// faded out, not covered. Every source other than the publishers themselves (keyboard,
// mouse, controllers, the driver) counts only while its name is offered:
// - a press or push on a name that is not offered does nothing;
// - a hold on a name that stops being offered is taken back at the start of the next frame
//   (the button goes up with its usual edge, the axis back to rest);
// - a source taken back must let go (release, or return to rest) before it counts again,
//   as a finger must lift and touch again.
// The mouse is the desktop's look pad: "Mouse X" and "Mouse Y" are offered exactly when the
// look pad's "Joystick Look X" and "Joystick Look Y" are, so where a mission hides the look
// pad the mouse turns nothing either.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using ControlSource = std::uint32_t;
inline constexpr ControlSource kScriptSource = 0;

// An on-screen control that feeds names (the UI's TouchButton and TouchJoystick).
class ControlPublisher {
public:
    virtual bool Publishes(std::string_view name) const = 0;
    // False while it is no part of a running scene: a template, a scene still loading, an
    // object being destroyed.
    virtual bool InLiveScene() const = 0;
    // Empty when a finger could work it now, else why not ("inactive", "not interactable" ...).
    virtual std::string WhyNotUsable() const = 0;
    // Its object's path, for messages.
    virtual std::string Where() const = 0;
    // The source it feeds its names with.
    virtual ControlSource source() const = 0;

protected:
    ~ControlPublisher() = default;
};

class TouchControls {
public:
    // The look pad's axes, which the mouse stands in for.
    static constexpr std::string_view kLookX = "Joystick Look X";
    static constexpr std::string_view kLookY = "Joystick Look Y";

    // Unknown names read as an untouched control: a control that is not on screen is at rest.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Pressed this frame by any source, offered or not: for a key that stands in for a shown
    // UI button (ControlShortcut), whatever the on-screen control of that name does.
    static bool GetButtonDownUngated(std::string_view name);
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

    // On-screen controls register for their whole life, shown or not; a publisher removes
    // itself before it goes away.
    static void AddPublisher(const ControlPublisher* publisher);
    static void RemovePublisher(const ControlPublisher* publisher);
    // Empty when the name is offered, else which controls publish it and why none can be
    // used: "Hud/Controls/Jump cannot be used: inactive".
    static std::string WhyNotOffered(std::string_view name);
    static bool IsOffered(std::string_view name) { return WhyNotOffered(name).empty(); }
    // True while the source still presses the button or pushes the axis but was taken back.
    static bool TakenBack(std::string_view name, ControlSource source);

    static void Roll();   // called with Input::Roll at the start of the frame
    static void Reset();  // every control back to rest, names forgotten (publishers stay)
};

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor as the game sets it: locked to the window centre and hidden while aiming.
// The window applies it; while locked, mouse clicks do not reach the UI.
struct Cursor {
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};

}  // namespace engine
