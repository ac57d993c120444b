/*
 * Completes a prompt once its slider is far enough along.
 */
#include "weapon/ZoomSliderScript.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ZoomSliderScript)
void ZoomSliderScript::Reflect(TypeBuilder<ZoomSliderScript>& t) {
    t.LS_FIELD(zoomSlider)
        .LS_FIELD(zoomPanle)
        .LS_FIELD(Trackpad)
        .LS_METHOD(zoomSliderFullValue);
}

void ZoomSliderScript::zoomSliderFullValue() {
    const Slider* slider = zoomSlider.get();
    // Lower values change nothing. Each later change at or above 0.8 runs the steps again and sets
    // the same states.
    if (!slider || slider->value() < 0.8f) return;
    if (Trackpad) Trackpad->SetActive(true);
    if (zoomPanle) zoomPanle->SetActive(false);
    PlayerPrefs::SetInt("tutorial", 1);
}
