#pragma once
// A scene's own ambient light, sky and fog, written in its file as one component: it sets
// RenderSettings when the scene goes live and puts the defaults back when the scene goes away,
// so the next scene does not inherit this one's fog.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class SceneLighting : public Behaviour {
    LS_OBJECT(SceneLighting, Behaviour)
public:
    Color ambientLight{0.38f, 0.40f, 0.46f, 1.0f};
    bool fog = false;
    Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color skyColor{0.33f, 0.56f, 0.86f, 1.0f};
    Color horizonColor{0.76f, 0.85f, 0.93f, 1.0f};
    Color groundColor{0.40f, 0.42f, 0.40f, 1.0f};

    void OnEnable() override { Apply(); }
    void OnDestroy() override;
    // Copies the fields into RenderSettings.
    void Apply();

private:
    static inline SceneLighting* applied_ = nullptr;
};

}  // namespace engine
