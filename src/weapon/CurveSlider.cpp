/*
 * Maps _ScopeValue to a fill amount and a knob angle on each update.
 */
#include "weapon/CurveSlider.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(CurveSlider)
void CurveSlider::Reflect(TypeBuilder<CurveSlider>& t) {
    t.LS_FIELD(_Bar)
        .LS_FIELD(button)
        .LS_FIELD(_ScopeValue);
}

void CurveSlider::Update() {
    // The gauge spans half a turn.
    const float v = _ScopeValue / 100.0f * 180.0f / 360.0f;
    if (_Bar) _Bar->SetFillAmount(v);
    // A value of 50 gives v = 0.25, a quarter fill and -90 degrees.
    if (button) button->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -360.0f * v));
}
