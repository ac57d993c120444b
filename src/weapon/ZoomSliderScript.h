#pragma once
// The zoom step of the training prompt: pushing its slider to 0.8 or more finishes it, shows
// the next prompt and remembers in "tutorial" that the training got this far.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

class ZoomSliderScript : public engine::MonoBehaviour {
    LS_OBJECT(ZoomSliderScript, engine::MonoBehaviour)
public:
    engine::Ref<engine::Slider> zoomSlider;  // 0..1
    engine::Ref<engine::GameObject> zoomPanle;  // the zoom prompt
    engine::Ref<engine::GameObject> Trackpad;   // the next prompt

    // Bound to the slider's value-changed event.
    void zoomSliderFullValue();
};
