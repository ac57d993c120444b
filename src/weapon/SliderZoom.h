#pragma once
// The character kit player's scope power on an on-screen slider: while the player is zoomed,
// the player camera's field of view is the slider value in degrees (the slider's maximum is the
// widest view). The weapon parts stay hidden while this is enabled. Its slider is the one the
// aim lock reads: 20 or less lets the look lock onto a body.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

class FPSPlayer;

class SliderZoom : public engine::MonoBehaviour {
    LS_OBJECT(SliderZoom, engine::MonoBehaviour)
public:
    engine::Ref<FPSPlayer> fps;
    engine::Ref<engine::Slider> sliderbar;
    engine::Ref<engine::Camera> playerCamera;
    float zoomDelay = 0.3f;  // game seconds after enabling before the slider takes effect
    std::vector<engine::Ref<engine::GameObject>> gunParts;

    // The first one created; later ones do not replace it.
    static inline engine::Ref<SliderZoom> instance;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isZoomed() const { return isZoomed_; }

private:
    engine::Routine ZoomAfterDelay(int generation);

    bool isZoomed_ = false;
    int generation_ = 0;  // a delay started before the latest enable or disable does nothing
};
