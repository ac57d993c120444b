/*
 * Lets a slider drive the camera's field of view while the player is zoomed. Enabling sets the
 * slider to its maximum, hides the gun parts and starts a delay; once that has passed, Update
 * copies the slider value to the camera each frame. Disabling puts the parts back and hides the
 * slider.
 */
#include "weapon/SliderZoom.h"

#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"

using namespace engine;

LS_REGISTER(SliderZoom)
void SliderZoom::Reflect(TypeBuilder<SliderZoom>& t) {
    t.LS_FIELD(fps)
        .LS_FIELD(sliderbar)
        .LS_FIELD(playerCamera)
        .LS_FIELD(zoomDelay)
        .LS_FIELD(gunParts);
}

void SliderZoom::Awake() {
    if (!instance) instance = this;
}

void SliderZoom::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void SliderZoom::OnEnable() {
    ++generation_;
    if (Slider* slider = sliderbar.get()) {
        slider->SetValue(slider->maxValue);
        slider->gameObject->SetActive(true);
    }
    for (const auto& part : gunParts)
        if (GameObject* go = part.get()) go->SetActive(false);
    StartCoroutine(ZoomAfterDelay(generation_));
}

Routine SliderZoom::ZoomAfterDelay(int generation) {
    co_await WaitForSeconds{zoomDelay};
    // Disabling and enabling again during the wait moves the counter from 1 to 3, so the first
    // wait wakes with a stale number and leaves the flag alone.
    if (generation == generation_ && enabled()) isZoomed_ = true;
}

void SliderZoom::Update() {
    const FPSPlayer* player = fps.get();
    if (!player || !player->zoomed || !isZoomed_) return;
    if (Camera* cam = playerCamera.get(); cam && sliderbar) cam->fieldOfView = sliderbar->value();
}

void SliderZoom::OnDisable() {
    ++generation_;
    // Unset parts or slider are skipped: taking the scope down must never fail.
    for (const auto& part : gunParts)
        if (GameObject* go = part.get()) go->SetActive(true);
    if (Slider* slider = sliderbar.get()) slider->gameObject->SetActive(false);
    isZoomed_ = false;
}
