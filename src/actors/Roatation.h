#pragma once
// A steady spin (a helicopter's rotor): a fixed angle every frame, not scaled by time, so the
// rotor keeps its look in the slow-motion of the bullet camera.
#include "engine/core/Component.h"

class Roatation : public engine::MonoBehaviour {
    LS_OBJECT(Roatation, engine::MonoBehaviour)
public:
    float speed = 0.0f;  // degrees per frame
    bool X = false;      // about the local x axis; otherwise about the local y axis

    void LateUpdate() override;
};
