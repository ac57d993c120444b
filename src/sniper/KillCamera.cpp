/*
 * Times how long the camera on its own object has been on and turns it off when the time is up.
 */
#include "sniper/KillCamera.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"

using namespace engine;

LS_REGISTER(KillCamera)
void KillCamera::Reflect(TypeBuilder<KillCamera>& t) {
    t.LS_FIELD(seconds);
}

void KillCamera::Update() {
    auto* camera = gameObject->GetComponent<Camera>();
    if (!camera || !camera->enabled()) {
        // Resetting while the camera is off gives the next showing its full time, even if
        // something else cut the last one short.
        shown_ = 0.0f;
        return;
    }
    shown_ += Time::unscaledDeltaTime;
    if (shown_ >= seconds) {
        camera->SetEnabled(false);
        shown_ = 0.0f;
    }
}
