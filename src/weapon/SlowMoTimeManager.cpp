#include "weapon/SlowMoTimeManager.h"

#include "core/TimeHold.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(SlowMoTimeManager)
void SlowMoTimeManager::Reflect(TypeBuilder<SlowMoTimeManager>& t) {
    t.LS_FIELD(slowDownFactor)
        .LS_FIELD(slowDownLength);
}

void SlowMoTimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    // A pause or freeze standing now keeps the time; the slow motion comes with its end.
    TimeHold::SetPace(timeValue);
    Time::fixedDeltaTime = timeValue * 0.02f;
}

void SlowMoTimeManager::Update() {
    // The step runs while a slow motion is under way, from the request until the request for
    // normal time; in between it would hold normal play, a pause or a freeze below 0.5.
    if (slowDownFactor >= 1.0f) return;
    // Behind a pause the world stands, and so does the recovery: the ride resumes as it was.
    if (TimeHold::Held()) return;
    // A zero length would mean an instant recovery; the clamp below then gives the same.
    float scale = TimeHold::Pace();
    if (slowDownLength > 0.0f) scale += Time::unscaledDeltaTime / slowDownLength;
    else scale = 0.5f;
    TimeHold::SetPace(Mathf::Clamp(scale, 0.000001f, 0.5f));
}
