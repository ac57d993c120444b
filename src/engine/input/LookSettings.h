#pragma once
// How look input becomes angles, the same for every player (rifle rig, commando, mouse look):
// the player's look sensitivity, invert Y, the scope's sensitivity per zoom level and the
// unzoomed field of view. The game writes these from its settings; players only read them.
namespace engine {

struct Vector2;

struct LookSettings {
    static constexpr int kZoomLevels = 5;

    static inline float sensitivity = 1.0f;  // times every player's own degrees per unit
    static inline bool invertY = false;
    static inline float zoomSensitivity[kZoomLevels] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // levels 1..kZoomLevels
    static inline float fieldOfView = 60.0f;  // of the players' unzoomed view, degrees

    // Look input turned into degrees (x yaw right, y pitch up): the player's own degrees per
    // unit times the sensitivity and, while zoomed, `zoomScale`; invert Y flips the pitch.
    static Vector2 Look(Vector2 input, float degreesPerUnit, float zoomScale = 1.0f);
    // The look's scale at zoom level `level` seen at `zoomFov` degrees from an unzoomed
    // `baseFov`: the angle per unit of travel follows the zoomed view (tan(zoomFov/2) /
    // tan(baseFov/2)), so the same finger or mouse travel moves the aim the same distance on
    // screen at every level; times the sensitivity of that level (levels past the last share
    // it). Level 0 is the unzoomed view: 1.
    static float ZoomScale(int level, float zoomFov, float baseFov);
};

}  // namespace engine
