#pragma once
// A curved zoom gauge: a radial fill and a knob turned with it. A value of 100 fills half the
// dial and turns the knob by -180 degrees.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

class CurveSlider : public engine::MonoBehaviour {
    LS_OBJECT(CurveSlider, engine::MonoBehaviour)
public:
    engine::Ref<engine::Image> _Bar;          // radial fill
    engine::Ref<engine::Transform> button;    // the knob
    float _ScopeValue = 0.0f;                 // 0..100, set by an animation or the scene

    void Update() override;
};
