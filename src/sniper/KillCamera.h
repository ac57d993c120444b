#pragma once
// The City and Forest death camera ("Cam_Anim"): the kill switches its camera on, and it shows
// the fallen target from the level's own view for `seconds` of real time (the kill plays in
// slow motion), then switches itself off so the player's view comes back.
#include "engine/core/Component.h"

class KillCamera : public engine::MonoBehaviour {
    LS_OBJECT(KillCamera, engine::MonoBehaviour)
public:
    float seconds = 2.5f;

    void Update() override;

private:
    float shown_ = 0.0f;  // real seconds the camera has been on
};
