#pragma once
// A companion that starts running 0.2 s after the character it walks with (`Enemy`) starts
// moving. With `Enemy` gone it stays calm.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Women_run : public engine::MonoBehaviour {
    LS_OBJECT(Women_run, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Enemy;

    void Update() override;
    // The run switch-on; the delayed call "Running".
    void Running();
};
