/*
 * Carries out a script's click, slider, toggle and aim commands on the running game. The control
 * commands resolve the target to a component, ask EventSystem whether a player could use it, and
 * then act; the first step that fails supplies the returned message. Aim checks that the target is
 * active and the look axes are offered, then hands over to the registered handler or turns the
 * camera.
 */
#include "engine/driver/Actions.h"

#include <algorithm>
#include <charconv>

#include "engine/driver/Targets.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::driver {
namespace {

// A local static is built on first use, so a handler can be registered even while other globals
// are still being initialised.
AimHandler& aimHandler() {
    static AimHandler handler;
    return handler;
}

// Gives the shortest text that reads back as the same double, whatever the locale. A float is
// widened first, so 0.1f shows as 0.10000000149011612.
std::string Num(double d) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : "?";
}

// The target's component of type T, or a message saying what is there instead.
template <class T>
T* Find(std::string_view target, const char* what, std::string& problem) {
    const Resolved r = ResolveTarget(target);
    if (!r.object) {
        problem = r.problem;
        return nullptr;
    }
    T* c = r.object->GetComponent<T>();
    if (!c) problem = r.object->path() + " is not " + what + " (it has " + ComponentList(r.object) + ")";
    return c;
}

// Empty when a player could use the control now.
std::string Unusable(const Selectable* control) {
    const std::string why = EventSystem::WhyNotClickable(control);
    return why.empty() ? why : control->gameObject->path() + " cannot be used: " + why;
}

GameObject* FindCamera() {
    // The tag wins over the search by type name. That search is case-sensitive and matches
    // anywhere in the name, so a script whose type merely contains "Camera" also counts.
    if (GameObject* tagged = GameObject::FindWithTag("MainCamera")) return tagged;
    GameObject* found = nullptr;
    World::Get().ForEachLive([&](GameObject* go) {
        for (const Component* c : go->components())
            if (c->type().name.find("Camera") != std::string::npos) found = go;
        return !found;
    });
    return found;
}

}  // namespace

std::string Click(std::string_view target) {
    std::string problem;
    Selectable* control = Find<Selectable>(target, "a button or other control", problem);
    if (!control) return problem;
    if (std::string why = Unusable(control); !why.empty()) return why;
    if (!EventSystem::Click(control)) return "the press did not reach " + control->gameObject->path();
    return {};
}

std::string MoveSlider(std::string_view target, double value) {
    std::string problem;
    Slider* slider = Find<Slider>(target, "a slider", problem);
    if (!slider) return problem;
    if (std::string why = Unusable(slider); !why.empty()) return why;
    // The two ends may be set in reverse, so they are sorted before the range test.
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    // A value out of range is refused, so the script learns of it instead of getting another
    // value.
    if (value < lo || value > hi)
        return Num(value) + " is outside the range of " + slider->gameObject->path() + ", " + Num(lo) + " to " + Num(hi);
    // The value set exactly, not the nearest pixel of a drag: scripts compare against it.
    slider->SetValue(float(value));
    return {};
}

std::string SetToggle(std::string_view target, bool on) {
    std::string problem;
    Toggle* toggle = Find<Toggle>(target, "a toggle", problem);
    if (!toggle) return problem;
    // Tested before usability, so a toggle already in the wanted state succeeds even when it is
    // hidden or locked.
    if (toggle->isOn() == on) return {};
    if (std::string why = Unusable(toggle); !why.empty()) return why;
    // The click runs game code that may destroy the toggle, so its state is read back through a
    // Ref, which can be tested first.
    Ref<Toggle> ref(toggle);
    if (!EventSystem::Click(toggle)) return "the press did not reach " + toggle->gameObject->path();
    if (!ref) return {};  // the toggle's own handler removed it
    if (ref->isOn() != on)
        return ref->gameObject->path() + " is still " + (on ? "off" : "on") + " after the tap" +
               (ref->group ? " (its group keeps one toggle on)" : "");
    return {};
}

void SetAimHandler(AimHandler handler) { aimHandler() = std::move(handler); }

std::string Aim(std::string_view target) {
    const Resolved r = ResolveTarget(target);
    if (!r.object) return r.problem;
    if (!r.object->activeInHierarchy()) return r.object->path() + " is inactive";
    // The view turns as a drag on the look pad would turn it.
    for (std::string_view axis : {TouchControls::kLookX, TouchControls::kLookY})
        if (std::string why = TouchControls::WhyNotOffered(axis); !why.empty()) return "no look pad to turn the view: " + why;
    // Comes after the look pad checks, so a game's own handler is held to them just as the camera
    // is.
    if (aimHandler()) return aimHandler()(r.object);
    GameObject* camera = FindCamera();
    if (!camera) return "no view to turn: nothing is tagged MainCamera and no camera is active";
    const Vector3 from = camera->transform()->position();
    const Vector3 to = r.object->transform()->position();
    // LookAt silently does nothing below 1e-6 units. This wider limit of 1e-5 turns that case into
    // a message instead of a false success.
    if ((to - from).sqrMagnitude() < 1e-10f) return r.object->path() + " is where the camera " + camera->path() + " is";
    camera->transform()->LookAt(to);
    return {};
}

}  // namespace engine::driver
