#pragma once
// On the thermal camera: keeps its field of view that of the normal camera, so switching views
// keeps the zoom.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class ThermalCamView : public engine::MonoBehaviour {
    LS_OBJECT(ThermalCamView, engine::MonoBehaviour)
public:
    engine::Ref<engine::Camera> NormalCam;

    void LateUpdate() override;
};
