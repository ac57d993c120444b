/*
 * Forwards slow motion requests to the time manager, starts the camera presets and sets the follow
 * flag from a field.
 */
#include "weapon/bulletDetector.h"

#include "engine/reflect/Register.h"
#include "weapon/follow.h"

using namespace engine;

LS_REGISTER(bulletDetector)
void bulletDetector::Reflect(TypeBuilder<bulletDetector>& t) {
    t.LS_FIELD(ActionPresets)
        .LS_FIELD(time)
        .LS_FIELD(folowChkSecond)
        .LS_METHOD(TimeReset)
        .LS_METHOD(Inetialize)
        .LS_METHOD(chkFunction);
}

void bulletDetector::Start() {
    // The last one to start takes over the instance.
    instance = this;
    Inetialize();
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
}

// A factor of 1 also stops the manager's recovery step, so the 0.1 has no effect on the pace.
void bulletDetector::TimeReset() { slowMotionNow(1.0f, 0.1f); }

void bulletDetector::Inetialize() {
    if (ActionPresets) ActionPresets->Initialize();
}

void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }
