#pragma once
// The clip player: named clips on one object, each with its own state (play head, speed,
// weight, wrap mode). Play, CrossFade and PlayQueued as the game calls them:
//
//     anim->CrossFade("Bolt", 0.5f, PlayMode::StopAll);
//     if ((*anim)["Bolt"]->normalizedTime() > BoltTime) ...
//     anim->PlayQueued("Idle");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Playback.h"
#include "engine/reflect/Asset.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

// One clip of an Animation and how it is playing.
class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0.0f;     // seconds since the clip started (not wrapped: a loop keeps counting)
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;
    int layer = 0;

    float length() const { return clip ? clip->length : 0.0f; }
    // Time in clip lengths: 0.5 is half way, 2.25 a quarter into the third loop.
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;       // weight per second; 0 when not fading
    bool stopWhenFaded_ = false;
    bool fresh_ = false;          // just started: an event at the start time still fires
    unsigned playId_ = 0;         // bumped by every start and stop
};

class Animation : public AnimationPlayer {
    LS_OBJECT(Animation, AnimationPlayer)
public:
    Asset<AnimationClip> clip;                // the default clip, played by Play()
    std::vector<Asset<AnimationClip>> clips;  // every clip it can play, by name
    bool playAutomatically = true;            // play the default clip when enabled
    WrapMode wrapMode = WrapMode::Default;    // for states that do not set their own

    void OnEnable() override;
    void OnDisable() override;

    // Plays the default clip, or the named one, at full weight. A clip already playing goes
    // on from where it is; the others of its layer (or all) stop. False if there is no such clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip in over `fadeLength` seconds and the others of its layer (or all) out.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Plays the clip once the others of its layer have finished (or now, with PlayNow).
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    // Stops (and rewinds) every clip, or one.
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // The state of a clip, or null when it has none of that name.
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationClip* GetClip(std::string_view name);
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name);
    int GetClipCount() const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const;

    // Poses the object from the playing clips now, without moving time.
    void Sample();
    void Advance(float deltaTime) override;

private:
    void EnsureStates() const;
    AnimationState* StateFor(std::string_view name);
    void StartState(AnimationState& s);
    void StopState(AnimationState& s);
    void StopOthers(const AnimationState& keep, PlayMode mode);
    bool AnyPlayingInLayer(int layer) const;
    void StartQueued();

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::size_t knownClips_ = 0;  // entries of `clips` turned into states so far
    struct Queued {
        std::string name;
        PlayMode mode;
    };
    std::vector<Queued> queue_;
};

}  // namespace engine
