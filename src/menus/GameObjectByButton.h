#pragma once
// A key that shows or hides an object (a debug panel, a help overlay).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"

class GameObjectByButton : public engine::MonoBehaviour {
    LS_OBJECT(GameObjectByButton, engine::MonoBehaviour)
public:
    engine::KeyCode key = engine::KeyCode::None;
    engine::Ref<engine::GameObject> target;

    void Update() override;
};
