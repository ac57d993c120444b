#pragma once
// A player start: when enabled it takes the character kit's player, puts it on its own
// position and carries it as a child.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class spwaner : public engine::MonoBehaviour {
    LS_OBJECT(spwaner, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> fps;  // found at run time

    void OnEnable() override;
};
