#pragma once
// Hides the scene's look track pad at start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LookPadDisable : public engine::MonoBehaviour {
    LS_OBJECT(LookPadDisable, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> LookTrackPad;

    void Start() override;
};
