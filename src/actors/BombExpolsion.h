#pragma once
// The breach charge going off: the blast appears on the charge, and a moment later the door
// and the watching camera are gone and the player's look pad comes up.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BombExpolsion : public engine::MonoBehaviour {
    LS_OBJECT(BombExpolsion, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> expolsion;  // template of the blast
    engine::Ref<engine::GameObject> Door;
    engine::Ref<engine::GameObject> CameraLevel5;
    engine::Ref<engine::GameObject> LookTrackPad;

    void OnEnable() override;

private:
    engine::Routine OpenTheWay();
};
