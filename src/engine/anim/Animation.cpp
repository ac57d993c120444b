/*
 * Plays named clips on one object by keeping one state per clip name and blending the enabled ones
 * by weight. Play, CrossFade and PlayQueued only change flags, weights, fade rates and the queue;
 * Advance does the timed work each step: fades, play heads with their events, the queue, then the
 * pose. Lookups go through EnsureStates, which builds the states from the reflected clip fields on
 * demand. Event handlers may call back into the component or destroy it, so Advance checks a self
 * reference and a per-state play id after firing events.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Animation)
void Animation::Reflect(TypeBuilder<Animation>& t) {
    // The names stand in the order of WrapMode's enumerators, so a new mode has to be added at the
    // same place in both.
    TypeRegistry::AddEnum(typeid(WrapMode), {"Default", "Once", "Loop", "PingPong", "ClampForever"});
    t.LS_FIELD(clip)
        .LS_FIELD(clips)
        .LS_FIELD(playAutomatically)
        .LS_FIELD(wrapMode);
}

void Animation::OnEnable() {
    AnimationPlayer::OnEnable();
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    AnimationPlayer::OnDisable();
    Stop();
    // Stop() leaves the queue alone. Without this, names still waiting would start after the
    // component is enabled again.
    queue_.clear();
}

// Cheap to repeat: a name that already has a state is skipped, so states keep their time and
// settings. The first clip of a name wins, and the default clip comes last, adding a state only if
// `clips` did not hold its name. States are not removed when a clip leaves the list.
void Animation::EnsureStates() const {
    auto add = [&](const Asset<AnimationClip>& c) {
        if (!c) return;
        for (const auto& s : states_)
            if (s->name == c->name) return;
        auto s = std::make_unique<AnimationState>();
        s->name = c->name;
        s->clip = c.shared();
        states_.push_back(std::move(s));
    };
    for (const auto& c : clips) add(c);
    add(clip);
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() const {
    EnsureStates();
    return states_;
}

// The returned pointer stays valid while more states are added, since the vector holds owning
// pointers and no method here erases one.
const AnimationState* Animation::GetState(std::string_view name) const {
    EnsureStates();
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    return const_cast<AnimationState*>(static_cast<const Animation*>(this)->GetState(name));
}

AnimationState* Animation::StateFor(std::string_view name) {
    AnimationState* s = GetState(name);
    if (!s) Log::Warning("The animation state " + std::string(name) + " could not be played because it couldn't be found! (" + gameObject->path() + ")");
    return s;
}

AnimationClip* Animation::GetClip(std::string_view name) {
    AnimationState* s = GetState(name);
    return s ? s->clip.get() : nullptr;
}

int Animation::GetClipCount() const { return int(states().size()); }

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    EnsureStates();
    for (auto& s : states_)
        if (s->name == name) {
            // Stopped before the swap, so the old play head does not carry over to the new clip.
            // Speed, layer and wrap mode of the state are kept.
            StopState(*s);
            s->clip = std::move(c);
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = std::move(c);
    states_.push_back(std::move(s));
}

// Leaves the weight to the caller: Play sets it to 1, CrossFade to 0.
void Animation::StartState(AnimationState& s) {
    s.enabled = true;
    s.time = 0.0f;
    s.fresh_ = true;
    ++s.playId_;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeRate_ = 0.0f;
    s.stopWhenFaded_ = false;
    s.fresh_ = false;
    // Lets Advance see that an event handler stopped this state, even if the handler started it
    // again at once.
    ++s.playId_;
}

void Animation::StopOthers(const AnimationState& keep, PlayMode mode) {
    for (auto& s : states_)
        if (s.get() != &keep && s->enabled && (mode == PlayMode::StopAll || s->layer == keep.layer)) StopState(*s);
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    return Play(clip->name, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = StateFor(name);
    if (!s) return false;
    StopOthers(*s, mode);
    // A state that is already enabled keeps its play head. The lines below also cancel a fade-out
    // in progress, which would otherwise stop the clip when its weight reached 0.
    if (!s->enabled) StartState(*s);
    s->weight = 1.0f;
    s->fadeTarget_ = 1.0f;
    s->fadeRate_ = 0.0f;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* target = StateFor(name);
    if (!target) return;
    // Handled apart because the rates below divide by the fade length.
    if (fadeLength <= 0.0f) {
        Play(name, mode);
        return;
    }
    if (!target->enabled) {
        StartState(*target);
        target->weight = 0.0f;
    }
    target->fadeTarget_ = 1.0f;
    target->stopWhenFaded_ = false;
    // The rate covers what is left to gain: from weight 0.25 over 0.5 seconds it is 0.75 / 0.5 =
    // 1.5 per second. The floor keeps it above 0 at full weight, so Advance still settles the
    // fade.
    target->fadeRate_ = std::max(1.0f - target->weight, 1e-6f) / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        if (mode != PlayMode::StopAll && s->layer != target->layer) continue;
        // With no weight left the rate would be 0, which Advance takes as not fading, and the
        // state would stay enabled.
        if (s->weight <= 0.0f) {
            StopState(*s);
            continue;
        }
        // Each one takes the whole fade time to leave, from wherever it is.
        s->fadeTarget_ = 0.0f;
        s->fadeRate_ = s->weight / fadeLength;
        s->stopWhenFaded_ = true;
    }
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* s = StateFor(name);
    if (!s) return nullptr;
    if (queue == QueueMode::PlayNow) {
        // Play alone would let a running clip go on from where it is; stopping it first makes it
        // start from the beginning.
        StopState(*s);
        Play(name, mode);
        return s;
    }
    queue_.push_back({std::string(name), mode});
    // Starts the clip at once if the queue was empty and its layer is idle. The state is returned
    // either way, so it may not be playing yet.
    StartQueued();
    return s;
}

void Animation::Stop() {
    EnsureStates();
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->time = 0.0f;
        // An event at time 0 fires again after a rewind. A stopped state needs no mark here, since
        // StartState sets it.
        s->fresh_ = s->enabled;
    }
}

bool Animation::isPlaying() const {
    for (const auto& s : states())
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::AnyPlayingInLayer(int layer) const {
    for (const auto& s : states_)
        if (s->enabled && s->layer == layer) return true;
    return false;
}

void Animation::StartQueued() {
    while (!queue_.empty()) {
        AnimationState* s = GetState(queue_.front().name);
        // Only the front entry is tested, so it holds back later ones even if their layers are
        // idle. A looping clip in its layer blocks the queue until something stops it.
        if (s && AnyPlayingInLayer(s->layer)) return;
        // Copied, because the erase below destroys the entry. A name without a state is dropped
        // and the loop tries the next.
        const Queued next = queue_.front();
        queue_.erase(queue_.begin());
        if (s) {
            Play(next.name, next.mode);
            return;  // the rest wait for this one
        }
    }
}

void Animation::Sample() {
    std::vector<ClipWeight> pose;
    for (const auto& s : states()) {
        if (!s->enabled || !s->clip) continue;
        const WrapMode mode = EffectiveWrap(s->wrapMode != WrapMode::Default ? s->wrapMode : wrapMode, *s->clip);
        pose.push_back({s->clip.get(), WrapClipTime(s->time, s->length(), mode), s->weight});
    }
    ApplyClips(transform, pose);
}

void Animation::Advance(float dt) {
    EnsureStates();
    Ref<Animation> self(this);
    std::vector<ClipWeight> ended;  // clips that reached their end this frame: posed at the end

    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.fadeRate_ <= 0.0f) continue;
        // Fades run on plain dt, not on the clip's speed. They come before the play heads, so a
        // state that has faded out moves no further and fires nothing this frame.
        s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
        if (s.weight == s.fadeTarget_) {
            s.fadeRate_ = 0.0f;
            if (s.stopWhenFaded_ && s.weight <= 0.0f) StopState(s);
        }
    }

    // By index: an event may add clips.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled || !s.clip) continue;
        const WrapMode mode = EffectiveWrap(s.wrapMode != WrapMode::Default ? s.wrapMode : wrapMode, *s.clip);
        const float from = s.time;
        const float to = from + dt * s.speed;
        const bool fresh = s.fresh_;
        const unsigned id = s.playId_;
        // Time and the fresh mark are written before the events fire, so a handler that rewinds or
        // moves the play head has the last word.
        s.time = to;
        s.fresh_ = false;
        // Clips on their way out do not call their events any more. Without events there is
        // no callback to build.
        if (!s.stopWhenFaded_ && to >= from && !s.clip->events.empty()) {
            FireEvents(gameObject, *s.clip, mode, from, to, fresh,
                       [&] { return bool(self) && s.playId_ == id && s.enabled; });
            if (!self) return;
            if (s.playId_ != id) continue;  // an event restarted or stopped it
        }
        const float len = s.length();
        // Reads s.time again rather than `to`, as a handler may have moved it. A clip of length 0
        // ends on its first step.
        if (mode == WrapMode::Once && (s.time >= len || s.time < 0.0f)) {
            // Recorded before StopState clears the weight. With length 1, a step from 0.95 to 1.05
            // is posed at exactly 1, so the final key is not skipped.
            ended.push_back({s.clip.get(), s.time < 0.0f ? 0.0f : len, s.weight});
            StopState(s);
        }
    }

    StartQueued();
    // The end poses go first and Sample after them, so a clip that has just started from the queue
    // is applied later than the one it follows.
    if (!ended.empty()) ApplyClips(transform, ended);
    Sample();
}

}  // namespace engine
