#pragma once
// Game time, read and written as the game's scripts expect: `Time::deltaTime`,
// `Time::timeScale = 0.001f` ... The frame loop is the only writer of everything but
// timeScale, fixedDeltaTime and maximumDeltaTime.
#include <cstdint>

namespace engine {

struct Time {
    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0.0f;           // unscaled frame time, capped, times timeScale
    static inline float unscaledDeltaTime = 0.0f;
    static inline float smoothDeltaTime = 0.0f;
    static inline float time = 0.0f;                // scaled time since start
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeSinceLevelLoad = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;     // the physics step; the game changes it
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    // Double-precision clocks the scheduler compares against (float time drifts after hours).
    static inline double timeAsDouble = 0.0;
    static inline double unscaledTimeAsDouble = 0.0;

    static void Reset();  // back to a fresh start (tests, new worlds)
};

}  // namespace engine
