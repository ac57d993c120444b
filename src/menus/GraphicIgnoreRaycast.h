#pragma once
// On a decorative image over buttons: the image never takes a pointer hit, so touches and
// clicks reach what lies behind it.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class GraphicIgnoreRaycast : public engine::MonoBehaviour, public engine::IRaycastFilter {
    LS_OBJECT(GraphicIgnoreRaycast, engine::MonoBehaviour)
public:
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;
};
