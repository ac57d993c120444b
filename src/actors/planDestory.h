#pragma once
// Mission 3's helicopter to protect. After the first kill the remaining enemy hunts the
// player in half-speed time with the focus blur on; a contact while nobody has been killed
// yet crashes the helicopter in a short cut-scene and loses the mission.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class planDestory : public engine::MonoBehaviour {
    LS_OBJECT(planDestory, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> BLast;
    engine::Ref<engine::GameObject> path;     // carries the path of the fall
    engine::Ref<engine::GameObject> objconn;  // the helicopter holder
    engine::Ref<engine::GameObject> rotater;  // the rotor
    engine::Ref<engine::GameObject> Fire;
    engine::Ref<engine::GameObject> CUtScenCamera;
    engine::Ref<engine::GameObject> canves;
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> mainCamera;

    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine Crash();
};
