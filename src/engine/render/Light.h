#pragma once
// A light. The renderer uses the brightest enabled directional light as the sun (its
// forward is the direction the light travels); ambient light comes from RenderSettings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Numbered as the engine the scenes were written for numbers them.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
    LS_OBJECT(Light, Behaviour)
public:
    // "lightType" in scene files too: "type" names the component type there, and type() is
    // taken by the reflection.
    LightType lightType = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Light*>& enabledLights();
    // The directional light that lights the scene, or null.
    static Light* sun();
};

}  // namespace engine
