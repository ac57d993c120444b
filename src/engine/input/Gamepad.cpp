/*
 * Keeps the last reported state of each connected pad in one shared list and tells the bindings
 * when it changes. Writers check the button or axis, find the pad or connect it, and pass on only
 * a value that differs from the stored one. Readers never add a pad: an unknown id or an
 * out-of-range button or axis reads as released or 0.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <iterator>

#include "engine/input/Bindings.h"

namespace engine {

namespace {

// Indexed by the GamepadButton value, so the order must match the enum; the assert below checks
// only the number of names.
constexpr const char* kButtonNames[] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
constexpr const char* kAxisNames[] = {"LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kButtonNames) == kGamepadButtonCount, "every pad button needs its name");
static_assert(std::size(kAxisNames) == kGamepadAxisCount, "every pad axis needs its name");

struct Pad {
    int id = 0;
    std::string name;
    bool buttons[kGamepadButtonCount] = {};
    float axes[kGamepadAxisCount] = {};
};

std::vector<Pad>& Pads() {
    static std::vector<Pad> pads;
    return pads;
}

Pad* Find(int id) {
    for (Pad& p : Pads())
        if (p.id == id) return &p;
    return nullptr;
}

// Connect appends to the vector, which can move the pads, so the pad is looked up again
// afterwards. The returned reference holds only until the list next changes.
Pad& FindOrConnect(int id) {
    if (Pad* p = Find(id)) return *p;
    Gamepads::Connect(id);
    return *Find(id);
}

}  // namespace

const char* GamepadButtonName(GamepadButton button) {
    const int i = int(button);
    return i >= 0 && i < kGamepadButtonCount ? kButtonNames[i] : "None";
}

const char* GamepadAxisName(GamepadAxis axis) {
    const int i = int(axis);
    return i >= 0 && i < kGamepadAxisCount ? kAxisNames[i] : "None";
}

std::optional<GamepadButton> ParseGamepadButton(std::string_view name) {
    for (int i = 0; i < kGamepadButtonCount; ++i)
        if (name == kButtonNames[i]) return GamepadButton(i);
    return std::nullopt;
}

std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) {
    for (int i = 0; i < kGamepadAxisCount; ++i)
        if (name == kAxisNames[i]) return GamepadAxis(i);
    return std::nullopt;
}

void Gamepads::Connect(int id, std::string name) {
    if (Find(id)) return;
    Pad p;
    p.id = id;
    p.name = std::move(name);
    Pads().push_back(std::move(p));
}

void Gamepads::Disconnect(int id) {
    auto& pads = Pads();
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return;
    pads.erase(it);
    // Told after the erase, so a lookup of this id from the bindings already finds no pad.
    Bindings::PadRemoved(id);
}

bool Gamepads::IsConnected(int id) { return Find(id) != nullptr; }

std::vector<int> Gamepads::connected() {
    std::vector<int> ids;
    for (const Pad& p : Pads()) ids.push_back(p.id);
    return ids;
}

std::string Gamepads::NameOf(int id) {
    const Pad* p = Find(id);
    return p ? p->name : std::string();
}

void Gamepads::SetButton(int id, GamepadButton button, bool down) {
    const int i = int(button);
    if (i < 0 || i >= kGamepadButtonCount) return;
    Pad& p = FindOrConnect(id);
    if (p.buttons[i] == down) return;
    p.buttons[i] = down;
    Bindings::PadChanged(id);
}

void Gamepads::SetAxis(int id, GamepadAxis axis, float value) {
    const int i = int(axis);
    if (i < 0 || i >= kGamepadAxisCount) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers have no negative side: -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    Pad& p = FindOrConnect(id);
    // Compared after clamping: from rest, 1.2 followed by 1.5 stores 1 and notifies once.
    if (p.axes[i] == value) return;
    p.axes[i] = value;
    Bindings::PadChanged(id);
}

bool Gamepads::GetButton(int id, GamepadButton button) {
    const Pad* p = Find(id);
    const int i = int(button);
    return p && i >= 0 && i < kGamepadButtonCount && p->buttons[i];
}

float Gamepads::GetAxis(int id, GamepadAxis axis) {
    const Pad* p = Find(id);
    const int i = int(axis);
    return p && i >= 0 && i < kGamepadAxisCount ? p->axes[i] : 0.0f;
}

void Gamepads::ResetState() {
    // Writes the fields directly, without PadChanged; Input::Reset releases the bindings itself
    // right after calling this.
    for (Pad& p : Pads()) {
        std::fill(std::begin(p.buttons), std::end(p.buttons), false);
        std::fill(std::begin(p.axes), std::end(p.axes), 0.0f);
    }
}

void Gamepads::Reset() {
    // connected() returns a copy of the ids, so Disconnect can erase from the list during the
    // loop.
    for (int id : connected()) Disconnect(id);
}

}  // namespace engine
