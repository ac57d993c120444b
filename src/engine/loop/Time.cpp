/*
 * Puts every clock and flag back to its starting value, the double accumulators included, so the
 * float copies restart in step.
 */
#include "engine/loop/Time.h"

namespace engine {

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.0f;
    time = unscaledTime = realtimeSinceStartup = timeSinceLevelLoad = fixedTime = 0.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedTimeStep = false;
    timeAsDouble = unscaledTimeAsDouble = 0.0;
}

}  // namespace engine
