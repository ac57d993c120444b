/*
 * Starts and runs timed changes of scale, position or rotation. Tween::Begin turns a loosely typed
 * argument list into the fields of a new Tweener; its Update then counts down the delay, advances
 * `elapsed` and passes the eased fraction to Apply. Tweener::Begin records the start values, at
 * once without a delay and otherwise when the delay has run out, so changes made while waiting are
 * taken into account. `finished` puts a tween out of action immediately, without relying on when
 * Destroy removes it.
 */
#include "kits/tween/Tween.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

namespace {

// A name's position here is cast to EaseType in Tween::Begin, so the order has to match the enum.
const char* const kEaseNames[] = {"linear",         "easeInQuad",    "easeOutQuad", "easeInOutQuad",
                                  "easeInCubic",    "easeOutCubic",  "easeInOutCubic",
                                  "easeInOutSine",  "easeOutExpo",   "easeOutBack"};

// Leaves `out` untouched when the value is missing or not a number, so callers must check the
// result before using it.
bool Number(const TweenValue* v, float& out) {
    if (!v) return false;
    if (auto* d = std::get_if<double>(v)) out = float(*d);
    else if (auto* f = std::get_if<float>(v)) out = *f;
    else if (auto* i = std::get_if<int>(v)) out = float(*i);
    else return false;
    return true;
}

// Only a real bool counts: a missing value or an int 1 gives false.
bool Flag(const TweenValue* v) {
    if (auto* b = v ? std::get_if<bool>(v) : nullptr) return *b;
    return false;
}

// A missing value or another type gives an empty string, which for `axis` and `onComplete` means
// not set.
std::string Text(const TweenValue* v) {
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return {};
}

// Doubles are narrowed to float and scene objects are passed on as plain Object references; a type
// not listed here gives an empty Variant.
Variant ToVariant(const TweenValue* v) {
    if (!v) return {};
    if (auto* d = std::get_if<double>(v)) return float(*d);
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* g = std::get_if<Ref<GameObject>>(v)) return Ref<Object>(g->get());
    if (auto* t = std::get_if<Ref<Transform>>(v)) return Ref<Object>(t->get());
    return {};
}

}  // namespace

LS_REGISTER(Tweener)
void Tweener::Reflect(TypeBuilder<Tweener>& t) {
    TypeRegistry::AddEnum(typeid(TweenKind), {"Scale", "Move", "Look"});
    TypeRegistry::AddEnum(typeid(EaseType), std::vector<std::string>(std::begin(kEaseNames), std::end(kEaseNames)));
    t.LS_FIELD(kind)
        .LS_FIELD(time)
        .LS_FIELD(delay)
        .LS_FIELD(elapsed)
        .LS_FIELD(easeType)
        .LS_FIELD(isLocal)
        .LS_FIELD(ignoreTimeScale)
        .LS_FIELD(axis)
        .LS_FIELD(onComplete)
        .LS_FIELD(onCompleteTarget)
        .LS_FIELD(finished)
        .LS_FIELD(to)
        .LS_FIELD(goalMask)
        .LS_FIELD(lookTarget);
}

// The result points into `items` itself, so use it before the list is changed.
const TweenValue* TweenArgs::Find(const std::string& key) const {
    for (const auto& [k, v] : items)
        if (k == key) return &v;
    return nullptr;
}

// Replacing an existing key keeps keys set this way unique, which matters because Find stops at
// the first match.
TweenArgs& TweenArgs::Set(std::string key, TweenValue value) {
    for (auto& [k, v] : items)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    items.emplace_back(std::move(key), std::move(value));
    return *this;
}

float Ease(EaseType type, float t) {
    t = Mathf::Clamp01(t);
    switch (type) {
        case EaseType::linear: return t;
        case EaseType::easeInQuad: return t * t;
        case EaseType::easeOutQuad: return t * (2.0f - t);
        // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case EaseType::easeInOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case EaseType::easeInCubic: return t * t * t;
        case EaseType::easeOutCubic: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case EaseType::easeInOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
        case EaseType::easeInOutSine: return 0.5f * (1.0f - std::cos(Mathf::PI * t));
        // The formula reaches only about 0.999 at t = 1, so the end is set by hand.
        case EaseType::easeOutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::easeOutBack: {
            // Runs past the goal and comes back: at t = 0.5, u is -0.5 and the result is about
            // 1.088.
            const float s = 1.70158f, u = t - 1.0f;
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
    }
    return t;
}

Tweener* Tween::Begin(GameObject* target, TweenKind kind, const TweenArgs& args) {
    if (!target) return nullptr;
    // One tween of a kind at a time: the newer one wins.
    for (Tweener* old : target->GetComponents<Tweener>())
        if (old->kind == kind && !old->finished) {
            // Marked first, so the old tween does nothing more even if it is updated again before
            // it is removed. Its completion message is not sent.
            old->finished = true;
            Object::Destroy(old);
        }
    Tweener* tw = target->AddComponent<Tweener>();
    tw->kind = kind;
    float number = 0.0f;
    // Negative times count as 0; a tween with time 0 reaches its goal in the first update after
    // any delay.
    if (Number(args.Find("time"), number)) tw->time = std::max(number, 0.0f);
    if (Number(args.Find("delay"), number)) tw->delay = std::max(number, 0.0f);
    if (const TweenValue* ease = args.Find("easetype")) {
        const std::string name = Text(ease);
        bool known = false;
        for (std::size_t i = 0; i < std::size(kEaseNames); ++i)
            if (name == kEaseNames[i]) {
                tw->easeType = EaseType(i);
                known = true;
            }
        // With an unknown name the tween still runs, on the ease type it was created with.
        if (!known) Log::Warning("Tween on " + target->path() + ": unknown ease type \"" + name + "\"");
    }
    tw->isLocal = Flag(args.Find("islocal"));
    tw->ignoreTimeScale = Flag(args.Find("ignoretimescale"));
    tw->axis = Text(args.Find("axis"));
    tw->onComplete = Text(args.Find("oncomplete"));
    if (const TweenValue* t = args.Find("oncompletetarget"))
        if (auto* g = std::get_if<Ref<GameObject>>(t)) tw->onCompleteTarget = *g;
    tw->onCompleteParams = ToVariant(args.Find("oncompleteparams"));

    tw->goalMask = 0;
    const char* whole = kind == TweenKind::Scale ? "scale" : kind == TweenKind::Move ? "position" : "looktarget";
    if (const TweenValue* goal = args.Find(whole)) {
        if (auto* v = std::get_if<Vector3>(goal)) {
            tw->to = *v;
            tw->goalMask = 7;
        } else if (auto* t = std::get_if<Ref<Transform>>(goal)) {
            tw->lookTarget = *t;
            tw->goalMask = 7;
        } else if (auto* g = std::get_if<Ref<GameObject>>(goal)) {
            if (*g) tw->lookTarget = (*g)->transform();
            tw->goalMask = 7;
        }
    }
    const char* axes[3] = {"x", "y", "z"};
    // Single axes come after the whole goal and override it: a position of (1, 2, 3) with "y" 5
    // moves to (1, 5, 3).
    for (int i = 0; i < 3; ++i)
        if (Number(args.Find(axes[i]), number)) {
            tw->to[i] = number;
            // Bit i stands for axis i: only "x" and "z" give 1 | 4 = 5, and Tweener::Begin then
            // fills y from the start value.
            tw->goalMask |= 1 << i;
        }
    if (tw->goalMask == 0) Log::Warning("Tween on " + target->path() + ": no goal given (\"" + whole + "\", \"x\", \"y\" or \"z\")");
    // Without a delay the start is taken now, not at the first update.
    if (tw->delay <= 0.0f) tw->Begin();
    return tw;
}

Tweener* Tween::ScaleTo(GameObject* target, const TweenArgs& args) { return Begin(target, TweenKind::Scale, args); }
Tweener* Tween::MoveTo(GameObject* target, const TweenArgs& args) { return Begin(target, TweenKind::Move, args); }
Tweener* Tween::LookTo(GameObject* target, const TweenArgs& args) { return Begin(target, TweenKind::Look, args); }
Tweener* Tween::ScaleTo(GameObject* target, Vector3 scale, float time) {
    return ScaleTo(target, Hash("scale", scale, "time", time));
}
Tweener* Tween::MoveTo(GameObject* target, Vector3 position, float time) {
    return MoveTo(target, Hash("position", position, "time", time));
}
Tweener* Tween::LookTo(GameObject* target, Vector3 point, float time) {
    return LookTo(target, Hash("looktarget", point, "time", time));
}

void Tween::Stop(GameObject* target) {
    if (!target) return;
    // Stops tweens of every kind on the object where they are, without jumping to the goal or
    // sending the completion message.
    for (Tweener* tw : target->GetComponents<Tweener>()) {
        tw->finished = true;
        Object::Destroy(tw);
    }
}

void Tweener::Begin() {
    begun_ = true;
    // Read in the same space that Apply writes; mixing local and world positions would make the
    // object jump.
    from_ = kind == TweenKind::Scale ? transform->localScale()
            : isLocal               ? transform->localPosition()
                                    : transform->position();
    // Look tweens work on the world rotation, whatever `isLocal` says.
    fromRotation_ = transform->rotation();
    // Unset components of the goal keep the value they start from.
    if (kind != TweenKind::Look)
        for (int i = 0; i < 3; ++i)
            if (!(goalMask & (1 << i))) to[i] = from_[i];
}

// Worked out anew on each Apply, so a moving look target is followed while the tween runs.
Quaternion Tweener::LookGoal() const {
    const Vector3 point = lookTarget ? lookTarget->position() : to;
    const Vector3 dir = point - transform->position();
    // A point at the object's own position gives no direction, so the current rotation serves as
    // the goal.
    if (dir.sqrMagnitude() < 1e-12f) return transform->rotation();
    Quaternion goal = Quaternion::LookRotation(dir);
    if (axis == "x" || axis == "y" || axis == "z") {
        // Turn about one axis only: the other angles stay where they started.
        Vector3 e = fromRotation_.eulerAngles();
        const Vector3 g = goal.eulerAngles();
        const int i = axis == "x" ? 0 : axis == "y" ? 1 : 2;
        // With axis "y", a start of (10, 20, 0) and a goal of (30, 90, 0) become (10, 90, 0).
        e[i] = g[i];
        goal = Quaternion::Euler(e);
    }
    return goal;
}

void Tweener::Apply(float eased) {
    switch (kind) {
        // Unclamped, because easeOutBack goes above 1 and its overshoot would otherwise be cut
        // off.
        case TweenKind::Scale: transform->SetLocalScale(Vector3::LerpUnclamped(from_, to, eased)); break;
        case TweenKind::Move: {
            const Vector3 p = Vector3::LerpUnclamped(from_, to, eased);
            if (isLocal) transform->SetLocalPosition(p);
            else transform->SetPosition(p);
            break;
        }
        // Always blends from the recorded start rotation, so the steps do not build on one
        // another.
        case TweenKind::Look: transform->SetRotation(Quaternion::SlerpUnclamped(fromRotation_, LookGoal(), eased)); break;
    }
}

void Tweener::Update() {
    if (finished) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (delay > 0.0f) {
        if (dt < delay) {
            delay -= dt;
            return;
        }
        // The rest of the frame goes into the tween: a delay of 0.03 s and a frame of 0.05 s leave
        // 0.02 s, so chained timings do not drift.
        dt -= delay;
        delay = 0.0f;
    }
    // Tweens without a delay have already begun; a second Begin would replace their start values.
    if (!begun_) Begin();
    elapsed += dt;
    // A time of 0 counts as complete and avoids the division.
    const float t = time > 0.0f ? Mathf::Clamp01(elapsed / time) : 1.0f;
    // The last step uses exactly 1, so rounding in a curve cannot leave the object beside its
    // goal.
    Apply(t >= 1.0f ? 1.0f : Ease(easeType, t));
    if (t < 1.0f) return;
    // Set before the message goes out, so a receiver that starts another tween of this kind does
    // not find this one still running.
    finished = true;
    Object::Destroy(this);
    if (onComplete.empty()) return;
    // Without a target of its own, the message goes to the tweened object.
    GameObject* receiver = onCompleteTarget ? onCompleteTarget.get() : gameObject;
    receiver->SendMessage(onComplete, onCompleteParams, SendMessageOptions::DontRequireReceiver);
}
