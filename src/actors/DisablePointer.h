#pragma once
// Hides the on-screen target pointers for as long as its own object is shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DisablePointer : public engine::MonoBehaviour {
    LS_OBJECT(DisablePointer, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> pointerPanel;

    void OnEnable() override;
    void OnDisable() override;
};
