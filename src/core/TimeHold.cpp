#include "core/TimeHold.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// A new scene starts with nothing held: the holds of the scene left behind (and of the
// objects kept across scenes, such as the ad loader) do not carry over.
[[maybe_unused]] const int forgetOnSceneChange = SceneManager::AddSceneLoaded([](Scene&) { TimeHold::Forget(); });

}  // namespace

void TimeHold::Prune() {
    // A hold whose owner went without releasing it ends as if released.
    if (std::erase_if(holds_, [](const Entry& e) { return !e.owner; }) > 0) Apply();
}

void TimeHold::Apply() { Time::timeScale = holds_.empty() ? pace_ : holds_.back().scale; }

void TimeHold::Hold(const Object& owner, TimeHoldReason why, float scale) {
    Prune();
    // The pace of play is what ran until the first hold.
    if (holds_.empty()) pace_ = Time::timeScale;
    Object* self = const_cast<Object*>(&owner);
    std::erase_if(holds_, [&](const Entry& e) { return e.owner.get() == self && e.why == why; });
    holds_.push_back({Ref<Object>(self), why, scale});
    Apply();
}

void TimeHold::Release(const Object& owner, TimeHoldReason why) {
    Prune();
    const auto held = std::find_if(holds_.begin(), holds_.end(),
                                   [&](const Entry& e) { return e.owner.get() == &owner && e.why == why; });
    if (held == holds_.end()) return;
    holds_.erase(held);
    Apply();
}

bool TimeHold::Held() {
    Prune();
    return !holds_.empty();
}

bool TimeHold::Holds(const Object& owner, TimeHoldReason why) {
    Prune();
    return std::any_of(holds_.begin(), holds_.end(),
                       [&](const Entry& e) { return e.owner.get() == &owner && e.why == why; });
}

void TimeHold::SetPace(float scale) {
    if (Held()) pace_ = scale;
    else Time::timeScale = scale;
}

float TimeHold::Pace() { return Held() ? pace_ : Time::timeScale; }

void TimeHold::Clear() {
    holds_.clear();
    pace_ = 1.0f;
    Time::timeScale = 1.0f;
}

void TimeHold::Forget() {
    holds_.clear();
    pace_ = 1.0f;
}
