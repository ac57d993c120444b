#pragma once
// In a hunt map: the commando starts without the weapon in place 1 of its weapon order (the
// sea missions' sidearm), which stays in the holder but is no longer carried.
#include "engine/core/Component.h"

class gunsmanager : public engine::MonoBehaviour {
    LS_OBJECT(gunsmanager, engine::MonoBehaviour)
public:
    // On creation, before the weapon holder takes its first weapon in hand.
    void Awake() override;
};
