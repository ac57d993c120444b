#pragma once
// Scrolls the picture of its own renderer sideways with game time (water, conveyor belts).
#include "engine/core/Component.h"

class TextureMoving : public engine::MonoBehaviour {
    LS_OBJECT(TextureMoving, engine::MonoBehaviour)
public:
    float scrollSpeed = 0.5f;  // texture widths per second

    void Update() override;
};
