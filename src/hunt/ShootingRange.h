#pragma once
// The training's shooting range: there only while training ("Instr" 0), and then the player
// starts at the range's own start point.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ShootingRange : public engine::MonoBehaviour {
    LS_OBJECT(ShootingRange, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> playerPostion;  // the player to place
    engine::Ref<engine::GameObject> playerPoint;    // the range's start point

    // On creation, before any start-up code of the scene, so the player starts there.
    void Awake() override;
};
