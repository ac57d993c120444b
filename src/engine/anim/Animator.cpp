/*
 * Runs a controller's state machine on one object: a current state and, during a cross-fade, a
 * next one. Play, CrossFade and transitions all go through Enter, which raises an epoch counter so
 * that Advance can tell when an event handler changed the state under it. Advance moves the play
 * heads and fires events, then either continues the fade or looks for a transition, and poses from
 * one or two weighted clips. Parameter values are copied from the controller by BindController,
 * which has to run before anything indexes them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Animator)
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.LS_FIELD(controller).LS_FIELD(speed);
}

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// A state without a clip counts as one second long, so exit times still mean something.
float LengthOf(const AnimatorStateDef& s) { return s.clip && s.clip->length > 0.0f ? s.clip->length : 1.0f; }

// A state does not end by itself, so a clip that does not repeat holds its last pose until a
// transition or a call leaves the state.
WrapMode SamplingWrap(const AnimatorStateDef& s) {
    const WrapMode m = s.clip ? s.clip->wrapMode : WrapMode::Once;
    return m == WrapMode::Loop || m == WrapMode::PingPong ? m : WrapMode::ClampForever;
}

}  // namespace

void Animator::OnEnable() {
    AnimationPlayer::OnEnable();
    BindController();
    // With no current state, Enter switches at once instead of fading. Parameter values survive a
    // disable and enable with the same controller.
    current_ = -1;
    next_ = -1;
    if (const AnimatorController* c = Ctrl(); c && !c->states.empty()) Enter(c->defaultState, 0.0f, 0.0f);
}

void Animator::BindController() {
    const AnimatorController* c = Ctrl();
    // Returns quickly when nothing changed, so callers can bind before each use.
    if (!c || c == bound_) return;
    std::vector<Value> fresh;
    for (const AnimatorParameter& p : c->parameters) {
        Value v{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
        // Values the game set before the controller was known carry over.
        for (const Value& old : values_)
            if (old.name == p.name && old.type == p.type) v = old;
        // Values are stored in the order of the controller's parameters. Conditions refer to them
        // by index, so this order must not change.
        fresh.push_back(std::move(v));
    }
    values_ = std::move(fresh);
    bound_ = c;
    // State indexes belong to the former controller and mean nothing in the new one.
    current_ = -1;
    next_ = -1;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    // Reading is no change of state: the parameters are only made from the controller here.
    const_cast<Animator*>(this)->BindController();
    for (const Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool creating) {
    BindController();
    auto report = [&](const std::string& message) {
        const std::string key(name);
        // One warning per name for this animator, whatever the problem, so a setter called each
        // frame does not flood the log.
        if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
        reported_.push_back(key);
        Log::Warning("Animator on " + gameObject->path() + ": " + message);
    };
    for (Value& v : values_) {
        if (v.name != name) continue;
        if (v.type != type) {
            report("parameter \"" + v.name + "\" is a " + TypeName(v.type) + ", not a " + TypeName(type));
            return nullptr;
        }
        return &v;
    }
    if (Ctrl()) {
        report("parameter \"" + std::string(name) + "\" does not exist");
        return nullptr;
    }
    if (!creating) return nullptr;
    // Without a controller there is nothing to check against, so the value is kept until
    // BindController can match it by name and type.
    values_.push_back(Value{std::string(name), type});
    // The pointer is good only until the vector changes; the setters use it at once.
    return &values_.back();
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, true)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, true)) v->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, true)) v->b = value;
}
// The trigger stays set until a transition that tests it is taken or ResetTrigger is called, so it
// may be set well before it is needed.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, true)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, true)) v->b = false;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    // A missing parameter or one of another type reads as 0 without a warning, unlike in the
    // setters.
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->b;
}
bool Animator::HasParameter(std::string_view name) const {
    if (const AnimatorController* c = Ctrl()) return c->FindParameter(name) >= 0;
    return Find(name) != nullptr;
}

// The result is above 0 even for an invalid index or an empty clip, so callers may divide by it.
float Animator::StateLength(int state) const {
    const AnimatorController* c = Ctrl();
    return c && state >= 0 && state < int(c->states.size()) ? LengthOf(c->states[std::size_t(state)]) : 1.0f;
}

void Animator::Enter(int state, float normalizedTime, float fade) {
    ++epoch_;
    // Without a current state there is nothing to fade from, so the switch is immediate whatever
    // the fade length.
    if (fade <= 0.0f || current_ < 0) {
        current_ = state;
        // Normalized time becomes seconds: 0.5 in a state of length 2 starts at 1.
        time_ = normalizedTime * StateLength(state);
        fresh_ = true;
        next_ = -1;
        return;
    }
    // A fade already running is replaced: the state it was fading to is dropped and the current
    // one remains the source.
    next_ = state;
    nextTime_ = normalizedTime * StateLength(state);
    nextFresh_ = true;
    fadeLength_ = fade;
    fadeElapsed_ = 0.0f;
}

int Animator::StateOrWarn(std::string_view stateName) {
    // Binding now matters for Play and CrossFade: left to Advance, it would reset the current
    // state and lose the request.
    BindController();
    const AnimatorController* c = Ctrl();
    const int s = c ? c->FindState(stateName) : -1;
    if (s < 0) Log::Warning("Animator on " + gameObject->path() + ": no state \"" + std::string(stateName) + "\"");
    return s;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = StateOrWarn(stateName);
    // Restarts the state even if it is already the current one.
    if (s >= 0) Enter(s, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds) {
    const int s = StateOrWarn(stateName);
    if (s >= 0) Enter(s, 0.0f, durationSeconds);
}

std::string Animator::currentStateName() const {
    const AnimatorController* c = Ctrl();
    return c && current_ >= 0 && current_ < int(c->states.size()) ? c->states[std::size_t(current_)].name : std::string();
}

// During a fade this still describes the outgoing state. The normalized time is not wrapped, so
// 2.25 is a quarter into the third loop.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    info.name = currentStateName();
    if (info.name.empty()) return info;
    info.length = StateLength(current_);
    info.normalizedTime = time_ / info.length;
    return info;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // Time keeps counting over loops, so an exit time once passed stays passed. With length 2 and
    // exit time 0.75, the transition is open from 1.5 seconds on.
    if (t.hasExitTime && time_ / StateLength(current_) < t.exitTime) return false;
    // All conditions must hold; a transition without any is open as soon as its exit time allows.
    for (const AnimatorCondition& cond : t.conditions) {
        const Value& v = values_[std::size_t(cond.parameter)];
        // Greater and Less work on floats and ints alike; Equals and NotEqual compare whole
        // numbers, with the threshold cut to an int.
        const float number = v.type == AnimatorParameterType::Float ? v.f : float(v.i);
        bool ok = false;
        switch (cond.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Equals: ok = v.i == int(cond.threshold); break;
            case ConditionMode::NotEqual: ok = v.i != int(cond.threshold); break;
            case ConditionMode::Greater: ok = number > cond.threshold; break;
            case ConditionMode::Less: ok = number < cond.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    // The triggers that let this transition through are used up; others stay set.
    for (const AnimatorCondition& cond : t.conditions) {
        Value& v = values_[std::size_t(cond.parameter)];
        if (v.type == AnimatorParameterType::Trigger) v.b = false;
    }
    Enter(t.to, 0.0f, t.duration);
}

void Animator::Advance(float dt) {
    BindController();
    // Held here: an event might give the animator another controller.
    const std::shared_ptr<AnimatorController> hold = controller.shared();
    const AnimatorController* c = hold.get();
    if (!c || c->states.empty()) return;
    // Covers both a fresh binding and an index past the end of the state list.
    if (current_ < 0 || current_ >= int(c->states.size())) Enter(c->defaultState, 0.0f, 0.0f);
    Ref<Animator> self(this);
    const float step = dt * speed;

    // Moves one state's play head and calls its events; false when an event changed the state
    // (or removed the animator) and this frame's work is over.
    auto play = [&](int state, float& time, bool& fresh) {
        const AnimatorStateDef& s = c->states[std::size_t(state)];
        const float from = time;
        // Written through the reference before events fire, so a handler that asks for the current
        // state sees the new time.
        time += step * s.speed;
        const bool wasFresh = std::exchange(fresh, false);
        // No events: nothing can change under it (and no callback is built, each frame).
        if (!s.clip || time < from || s.clip->events.empty()) return true;
        // Play or CrossFade in a handler changes the epoch. Setting a parameter does not, so the
        // transition test below can react to it in this same frame.
        const unsigned epoch = epoch_;
        FireEvents(gameObject, *s.clip, s.clip->wrapMode, from, time, wasFresh,
                   [&] { return bool(self) && epoch_ == epoch; });
        return bool(self) && epoch_ == epoch;
    };

    // Leaves without posing; the state the handler chose is moved and posed on the next Advance.
    if (!play(current_, time_, fresh_)) return;
    if (next_ >= 0) {
        // Both states run and call their events during a fade, the outgoing one first.
        if (!play(next_, nextTime_, nextFresh_)) return;
        // The fade follows the animator's speed: at speed 2 it takes half its length in real time.
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeLength_) {
            current_ = next_;
            // The new state goes on from the time it reached while fading in. Its own transitions
            // are tested from the next Advance.
            time_ = nextTime_;
            next_ = -1;
        }
    } else {
        // Transitions from any state first, then the current state's own, in file order.
        const AnimatorTransition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const AnimatorTransition& t : c->transitions) {
                // An any-state transition into the current state is passed over, or it would enter
                // it again each frame while its conditions hold. A state's own transition to
                // itself is allowed.
                const bool fits = pass == 0 ? (t.from == -1 && t.to != current_) : t.from == current_;
                if (fits && Holds(t)) {
                    taken = &t;
                    break;
                }
            }
        if (taken) Take(*taken);
    }

    std::vector<ClipWeight> pose;
    // With 0.1 of a 0.25 second fade elapsed, the next state weighs 0.4 and the current one 0.6. A
    // fade begun just above starts at 0.
    const float w = next_ >= 0 && fadeLength_ > 0.0f ? std::min(fadeElapsed_ / fadeLength_, 1.0f) : 0.0f;
    auto add = [&](int state, float time, float weight) {
        const AnimatorStateDef& s = c->states[std::size_t(state)];
        // A state without a clip adds nothing to the pose, so the other one may stand alone with a
        // weight below 1.
        if (s.clip) pose.push_back({s.clip.get(), WrapClipTime(time, s.clip->length, SamplingWrap(s)), weight});
    };
    add(current_, time_, 1.0f - w);
    if (next_ >= 0) add(next_, nextTime_, w);
    ApplyClips(transform, pose);
}

}  // namespace engine
