#include "weapon/ThermalCamView.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ThermalCamView)
void ThermalCamView::Reflect(TypeBuilder<ThermalCamView>& t) {
    t.LS_FIELD(NormalCam);
}

// After every update, so a zoom changed this frame is matched in the same frame.
void ThermalCamView::LateUpdate() {
    Camera* thermal = GetComponent<Camera>();
    if (thermal && NormalCam) thermal->fieldOfView = NormalCam->fieldOfView;
}
