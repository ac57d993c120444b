// Any bytes as an animation clip and as an animator controller: each loads or is refused with
// messages naming the file, and what loads is sound for the players (keys and events in time
// order, finite lengths, states and parameters that every transition can find).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;
using fuzzsupport::Fail;

namespace {

void CheckMessages(const std::vector<std::string>& errors, bool loaded, const char* display) {
    if (loaded != errors.empty()) Fail(std::string(display) + ": loaded with errors, or refused without one");
    for (const std::string& e : errors)
        if (e.rfind(display, 0) != 0) Fail("a message without the file: " + e);
}

void CheckClip(const AnimationClip& clip) {
    if (!std::isfinite(clip.length) || clip.length < 0) Fail("clip length not a finite time");
    for (const ClipTrack& t : clip.tracks) {
        if (t.keys.empty()) Fail("a track without keys");
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            if (!std::isfinite(t.keys[i].time)) Fail("a key time that is not a number");
            if (i > 0 && t.keys[i].time < t.keys[i - 1].time) Fail("keys out of time order");
        }
    }
    for (std::size_t i = 1; i < clip.events.size(); ++i)
        if (clip.events[i].time < clip.events[i - 1].time) Fail("events out of time order");
}

void CheckController(const AnimatorController& c) {
    if (!c.states.empty() && (c.defaultState < 0 || std::size_t(c.defaultState) >= c.states.size()))
        Fail("default state outside the states");
    for (const AnimatorTransition& t : c.transitions) {
        if (t.from < -1 || t.from >= int(c.states.size()) || t.to < 0 || t.to >= int(c.states.size()))
            Fail("a transition to or from no state");
        if (!std::isfinite(t.exitTime) || !std::isfinite(t.duration)) Fail("a transition time that is not a number");
        for (const AnimatorCondition& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= int(c.parameters.size())) Fail("a condition on no parameter");
    }
    for (const AnimatorStateDef& s : c.states) {
        if (!std::isfinite(s.speed)) Fail("a state speed that is not a number");
        if (s.clip) CheckClip(*s.clip);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzsupport::ScratchDir(), true);
    (void)quiet;
    const std::string_view text = fuzzsupport::Text(data, size);
    std::vector<std::string> errors;
    const auto clip = AnimationClip::FromText(text, "fuzz", "fuzz.json", errors);
    CheckMessages(errors, clip != nullptr, "fuzz.json");
    if (clip) CheckClip(*clip);

    errors.clear();
    const auto controller = AnimatorController::FromText(text, "fuzz", "fuzz.controller.json", errors);
    CheckMessages(errors, controller != nullptr, "fuzz.controller.json");
    if (controller) CheckController(*controller);
    // Clips named by the controller were looked up by name; start every input afresh.
    AnimatorController::ClearCache();
    AnimationClip::ClearCache();
    fuzzsupport::ForgetLog();
    return 0;
}
