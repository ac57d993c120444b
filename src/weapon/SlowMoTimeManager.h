#pragma once
// Slow motion for the bullet camera: sets the global time scale together with the physics
// step (so a slowed world is simulated as finely as a normal one), and, every frame while it
// is enabled, lets the scale creep back up, never above 0.5.
//
// Place it above the player in the scene: it must come before the rifle in the frame, so that
// the rifle's return to normal time (1) comes after this step and holds for the next frame.
#include "engine/core/Component.h"

class SlowMoTimeManager : public engine::MonoBehaviour {
    LS_OBJECT(SlowMoTimeManager, engine::MonoBehaviour)
public:
    float slowDownFactor = 1.0f;  // time scale of the last request
    float slowDownLength = 2.0f;  // real seconds for the scale to rise by 1

    void DoSlowotion(float timeValue, float duration);
    void Update() override;
};
