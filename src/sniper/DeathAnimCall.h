#pragma once
// A death camera: while it plays the player is switched off; 2.2 s (scaled) after each enable
// the player comes back and the death camera goes away.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DeathAnimCall : public engine::MonoBehaviour {
    LS_OBJECT(DeathAnimCall, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Deathcam;
    engine::Ref<engine::GameObject> player;  // unset: the object tagged "Player"

    void OnEnable() override;
    void DeathCameraOff();  // delayed call
};
