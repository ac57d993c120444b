#pragma once
// The player's notices (platform/Notice.h) drawn as a toast: a dark box with the text near the
// bottom of the screen, over every scene and canvas, for a few seconds of real time after a
// notice goes up, fading out at the end. The UI drawer calls Draw at the end of its overlay.
namespace engine::NoticeToast {

inline constexpr float kSeconds = 6.0f;      // how long a notice shows
inline constexpr float kFadeSeconds = 0.5f;  // the last part of it, fading out

// Queues the toast's triangles for the frame being drawn (nothing when no notice is up or
// its time is over).
void Draw();
// The opacity the toast had in the last drawn frame: 0 when it was not drawn.
float LastAlpha();

}  // namespace engine::NoticeToast
