/*
 * Hides Xanves on enable and brings it back, together with Image, when SetMainScene is called.
 */
#include "sniper/cameraOff.h"

#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(cameraOff)
void cameraOff::Reflect(TypeBuilder<cameraOff>& t) {
    t.LS_FIELD(Xanves)
        .LS_FIELD(Image)
        .LS_METHOD(SetMainScene);
}

void cameraOff::OnEnable() {
    Log::Info("Anim");
    if (Xanves) Xanves->SetActive(false);
}

void cameraOff::SetMainScene() {
    Log::Info("Animunactive");
    if (Image) Image->SetActive(true);
    if (Xanves) Xanves->SetActive(true);
    // Once switched off, the object can be activated again, which runs OnEnable and hides Xanves
    // anew.
    gameObject->SetActive(false);
}
