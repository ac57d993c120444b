#include "engine/input/TouchControls.h"

#include <map>

#include "engine/input/Input.h"

namespace engine {

namespace {

struct Button {
    bool live = false;
    bool held = false;
    bool down = false;
    bool up = false;
    bool pressedSince = false;
    bool releasedSince = false;
};

struct Controls {
    std::map<std::string, Button, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;
};

Controls& C() {
    static Controls c;
    return c;
}

const Button* FindButton(std::string_view name) {
    auto it = C().buttons.find(name);
    return it == C().buttons.end() ? nullptr : &it->second;
}

}  // namespace

bool TouchControls::GetButton(std::string_view name) {
    const Button* b = FindButton(name);
    return b && b->held;
}
bool TouchControls::GetButtonDown(std::string_view name) {
    const Button* b = FindButton(name);
    return b && b->down;
}
bool TouchControls::GetButtonUp(std::string_view name) {
    const Button* b = FindButton(name);
    return b && b->up;
}

float TouchControls::GetAxis(std::string_view name) { return GetAxisRaw(name); }
float TouchControls::GetAxisRaw(std::string_view name) {
    auto it = C().axes.find(name);
    return it == C().axes.end() ? 0.0f : it->second;
}

void TouchControls::SetButton(std::string_view name, bool held) {
    Input::InstallSystem();
    auto it = C().buttons.find(name);
    if (it == C().buttons.end()) it = C().buttons.emplace(std::string(name), Button{}).first;
    Button& b = it->second;
    if (b.live == held) return;
    b.live = held;
    if (held) b.pressedSince = true;
    else b.releasedSince = true;
}

void TouchControls::SetAxis(std::string_view name, float value) {
    auto it = C().axes.find(name);
    if (it == C().axes.end()) C().axes.emplace(std::string(name), value);
    else it->second = value;
}

void TouchControls::Roll() {
    for (auto& [name, b] : C().buttons) {
        b.held = b.live;
        b.down = b.pressedSince;
        b.up = b.releasedSince;
        b.pressedSince = b.releasedSince = false;
    }
}

void TouchControls::Reset() { C() = Controls{}; }

}  // namespace engine
