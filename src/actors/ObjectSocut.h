#pragma once
// Holds the ship missions' helicopters so that other scripts reach them through one shared
// scene object (the level manager's `objconn`).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ObjectSocut : public engine::MonoBehaviour {
    LS_OBJECT(ObjectSocut, engine::MonoBehaviour)
public:
    static inline bool PmanMove = false;

    engine::Ref<engine::GameObject> Pheli;
    engine::Ref<engine::GameObject> Pheli2;
    engine::Ref<engine::GameObject> pheli3;

    void Start() override;
};
