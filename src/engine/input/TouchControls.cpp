#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

namespace {

struct Button {
    std::vector<ControlSource> holders;
    bool held = false;
    bool down = false;
    bool up = false;
    bool pressedSince = false;
    bool releasedSince = false;

    bool live() const { return !holders.empty(); }
};

struct Axis {
    std::vector<std::pair<ControlSource, float>> values;  // only sources off rest

    float value() const {
        float best = 0.0f;
        for (const auto& [source, v] : values)
            if (std::fabs(v) > std::fabs(best)) best = v;
        return best;
    }
};

struct Controls {
    std::map<std::string, Button, std::less<>> buttons;
    std::map<std::string, Axis, std::less<>> axes;
};

Controls& C() {
    static Controls c;
    return c;
}

ControlSource& LastSource() {
    static ControlSource last = kScriptSource;
    return last;
}

const Button* FindButton(std::string_view name) {
    auto it = C().buttons.find(name);
    return it == C().buttons.end() ? nullptr : &it->second;
}

// Edges come from the combined state: a second source pressing a held button is no new press.
void Hold(Button& b, ControlSource source, bool held) {
    const bool wasLive = b.live();
    auto it = std::find(b.holders.begin(), b.holders.end(), source);
    if (held && it == b.holders.end()) b.holders.push_back(source);
    if (!held && it != b.holders.end()) b.holders.erase(it);
    if (wasLive == b.live()) return;
    if (b.live()) b.pressedSince = true;
    else b.releasedSince = true;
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
    return it == C().axes.end() ? 0.0f : it->second.value();
}

void TouchControls::SetButton(std::string_view name, bool held, ControlSource source) {
    Input::InstallSystem();
    auto it = C().buttons.find(name);
    if (it == C().buttons.end()) {
        if (!held) return;
        it = C().buttons.emplace(std::string(name), Button{}).first;
    }
    Hold(it->second, source, held);
}

void TouchControls::SetAxis(std::string_view name, float value, ControlSource source) {
    auto it = C().axes.find(name);
    if (it == C().axes.end()) {
        if (value == 0.0f) return;
        it = C().axes.emplace(std::string(name), Axis{}).first;
    }
    auto& values = it->second.values;
    auto at = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == source; });
    if (value == 0.0f) {
        if (at != values.end()) values.erase(at);
    } else if (at == values.end()) {
        values.emplace_back(source, value);
    } else {
        at->second = value;
    }
}

void TouchControls::Release(ControlSource source) {
    for (auto& [name, b] : C().buttons) Hold(b, source, false);
    for (auto& [name, a] : C().axes)
        std::erase_if(a.values, [&](const auto& p) { return p.first == source; });
}

ControlSource TouchControls::NewSource() { return ++LastSource(); }

void TouchControls::Roll() {
    for (auto& [name, b] : C().buttons) {
        b.held = b.live();
        b.down = b.pressedSince;
        b.up = b.releasedSince;
        b.pressedSince = b.releasedSince = false;
    }
}

void TouchControls::Reset() { C() = Controls{}; }

}  // namespace engine
