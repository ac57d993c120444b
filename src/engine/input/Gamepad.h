#pragma once
// Game controllers as the window reports them: each plugged-in pad by its device id, with its
// buttons and axes as they stand right now. Sticks read -1..1 with up and right positive,
// triggers 0..1; values are raw (no dead zone: the bindings apply it). Changes go straight to
// the bindings, which publish them as named touch controls.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadButtonCount = int(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = int(GamepadAxis::Count);

// The names bindings files use: "A", "LeftShoulder", "DpadUp" ...; "LeftStickX", "RightTrigger" ...
const char* GamepadButtonName(GamepadButton button);
const char* GamepadAxisName(GamepadAxis axis);
std::optional<GamepadButton> ParseGamepadButton(std::string_view name);
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);

class Gamepads {
public:
    // Plugging in twice keeps the first; feeding a pad that was never connected connects it.
    static void Connect(int id, std::string name = {});
    // Everything the pad held is let go.
    static void Disconnect(int id);
    static bool IsConnected(int id);
    static std::vector<int> connected();  // in the order they were plugged in
    static std::string NameOf(int id);

    static void SetButton(int id, GamepadButton button, bool down);
    static void SetAxis(int id, GamepadAxis axis, float value);
    static bool GetButton(int id, GamepadButton button);
    static float GetAxis(int id, GamepadAxis axis);

    // Every pad at rest; connected pads stay connected.
    static void ResetState();
    // Forgets every pad.
    static void Reset();
};

}  // namespace engine
