#pragma once
// Brings another object along: whenever this one is switched on, `Check` is shown too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TagActive : public engine::MonoBehaviour {
    LS_OBJECT(TagActive, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Check;

    void OnEnable() override;
};
