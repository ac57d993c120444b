#pragma once
// What the clip player (Animation) and the state machine (Animator) share: posing child
// transforms from weighted clips, firing a clip's events over a stretch of play, and the
// per-frame advance in the world's animation phase.
#include <functional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// One clip's contribution to a pose: where its play head is (already wrapped into the clip)
// and how much it counts.
struct ClipWeight {
    const AnimationClip* clip = nullptr;
    float time = 0.0f;
    float weight = 1.0f;
};

// Poses the transforms below `root` from the clips. Where the weights of a property add up
// to less than one, the rest of its current value stays; above one they are normalised.
void ApplyClips(Transform* root, const std::vector<ClipWeight>& clips);

// Calls the events the play head passes when it moves from `from` to `to` (seconds of play,
// not wrapped; to >= from) under `mode`. An event exactly at `from` fires only when
// `includeFrom` (a fresh start). Events go to `receiver` by name; `stillValid` is asked after
// each one, since a receiver may stop or restart the clip: false ends the firing.
void FireEvents(GameObject* receiver, const AnimationClip& clip, WrapMode mode, float from, float to,
                bool includeFrom, const std::function<bool()>& stillValid);

// Base of the components the animation phase advances. Enabled players on active objects
// are advanced once a frame by the scaled frame time, after Update, coroutines and delayed
// calls, before LateUpdate.
class AnimationPlayer : public Behaviour {
    LS_OBJECT(AnimationPlayer, Behaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
    // One frame of `deltaTime` scaled seconds.
    virtual void Advance(float deltaTime) = 0;
};

}  // namespace engine
