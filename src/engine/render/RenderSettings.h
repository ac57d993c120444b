#pragma once
// Scene-wide lighting and fog, set by scene files and switched by the game (the infrared view
// turns fog off, for instance).
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.38f, 0.40f, 0.46f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogStartDistance = 0.0f;   // linear fog
    static inline float fogEndDistance = 300.0f;
    // The sky a camera with Skybox clear draws: a gradient from the zenith down to the horizon,
    // and the ground colour below it. With fog on, the horizon takes the fog colour.
    static inline Color skyColor{0.33f, 0.56f, 0.86f, 1.0f};
    static inline Color horizonColor{0.76f, 0.85f, 0.93f, 1.0f};
    static inline Color groundColor{0.40f, 0.42f, 0.40f, 1.0f};

    // Back to the defaults above (a scene load starts from these before applying its own).
    static void Reset();
};

}  // namespace engine
