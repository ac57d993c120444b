/*
 * Turns look input into yaw and pitch degrees, and works out how each zoom level scales that turn.
 */
#include "engine/input/LookSettings.h"

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

Vector2 LookSettings::Look(Vector2 input, float degreesPerUnit, float zoomScale) {
    const float k = degreesPerUnit * sensitivity * zoomScale;
    return {input.x * k, input.y * k * (invertY ? -1.0f : 1.0f)};
}

float LookSettings::ZoomScale(int level, float zoomFov, float baseFov) {
    if (level <= 0) return 1.0f;
    const float player = zoomSensitivity[(level > kZoomLevels ? kZoomLevels : level) - 1];
    // A view the lens cannot have leaves only the player's own scale.
    if (!(zoomFov > 0.0f && zoomFov < 179.0f && baseFov > 0.0f && baseFov < 179.0f)) return player;
    // Half a degree in radians: going from a 60 degree view to 30 gives tan(15) / tan(30), about
    // 0.46, before the player's scale.
    constexpr float kHalfRad = 3.14159265358979f / 360.0f;
    return std::tan(zoomFov * kHalfRad) / std::tan(baseFov * kHalfRad) * player;
}

}  // namespace engine
