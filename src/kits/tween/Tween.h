#pragma once
// The tween kit: scale an object to a size, move it to a point, or turn it to look at a
// point, over a time with easing, and send a message by name when done.
//
//     Tween::ScaleTo(gameObject, Tween::Hash("x", 1.05, "y", 1.05, "oncomplete", "ScaleDone"));
//     Tween::LookTo(camera, Tween::Hash("looktarget", bullet->transform(), "time", 0.01f));
//
// Parameters: "x", "y", "z" (one component of the goal; the others keep their value),
// "scale" / "position" (the whole goal), "looktarget" (a point, transform or object), "time"
// (seconds, default 1), "delay", "easetype" (below, default "easeOutQuad"), "islocal" (move
// in the parent's space), "axis" ("x", "y" or "z": turn about that axis only),
// "ignoretimescale", "oncomplete" (method name), "oncompletetarget" (object, default the
// tweened one), "oncompleteparams" (its argument). Keys the kit does not use are ignored.
// Ease types: linear, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic,
// easeInOutCubic, easeInOutSine, easeOutExpo, easeOutBack.
//
// A tween runs on a Tweener component added to the object, so it pauses with the object and
// ends with it; a new tween of the same kind replaces the running one without its message.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Variant.h"

using TweenValue = std::variant<double, float, int, bool, std::string, engine::Vector3, engine::Ref<engine::Transform>,
                                engine::Ref<engine::GameObject>>;

struct TweenArgs {
    std::vector<std::pair<std::string, TweenValue>> items;

    const TweenValue* Find(const std::string& key) const;
    TweenArgs& Set(std::string key, TweenValue value);
};

enum class TweenKind { Scale, Move, Look };

enum class EaseType {
    linear, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic, easeInOutSine,
    easeOutExpo, easeOutBack
};

float Ease(EaseType type, float t);

class Tweener;

class Tween {
public:
    // Builds a parameter list from key, value pairs.
    template <class... Rest>
    static TweenArgs Hash(Rest&&... rest) {
        TweenArgs args;
        AddPairs(args, std::forward<Rest>(rest)...);
        return args;
    }

    static Tweener* ScaleTo(engine::GameObject* target, const TweenArgs& args);
    static Tweener* ScaleTo(engine::GameObject* target, engine::Vector3 scale, float time);
    static Tweener* MoveTo(engine::GameObject* target, const TweenArgs& args);
    static Tweener* MoveTo(engine::GameObject* target, engine::Vector3 position, float time);
    static Tweener* LookTo(engine::GameObject* target, const TweenArgs& args);
    static Tweener* LookTo(engine::GameObject* target, engine::Vector3 point, float time);
    // Ends every tween of the object where it stands, without messages.
    static void Stop(engine::GameObject* target);

private:
    static void AddPairs(TweenArgs&) {}
    template <class V, class... Rest>
    static void AddPairs(TweenArgs& args, const char* key, V&& value, Rest&&... rest) {
        args.Set(key, ToValue(std::forward<V>(value)));
        AddPairs(args, std::forward<Rest>(rest)...);
    }
    template <class V>
    static TweenValue ToValue(V&& v) {
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) return std::string(v);
        else if constexpr (std::is_same_v<D, engine::Transform*>) return engine::Ref<engine::Transform>(v);
        else if constexpr (std::is_same_v<D, engine::GameObject*>) return engine::Ref<engine::GameObject>(v);
        else return TweenValue(std::forward<V>(v));
    }
    static Tweener* Begin(engine::GameObject* target, TweenKind kind, const TweenArgs& args);
};

class Tweener : public engine::MonoBehaviour {
    LS_OBJECT(Tweener, engine::MonoBehaviour)
public:
    TweenKind kind = TweenKind::Scale;
    float time = 1.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    EaseType easeType = EaseType::easeOutQuad;
    bool isLocal = false;
    bool ignoreTimeScale = false;
    std::string axis;
    std::string onComplete;
    engine::Ref<engine::GameObject> onCompleteTarget;
    engine::Variant onCompleteParams;
    bool finished = false;
    // The goal: a scale, a position, or the point to look at (when lookTarget is not set).
    engine::Vector3 to;
    int goalMask = 7;  // which components of `to` were given: 1 x, 2 y, 4 z
    engine::Ref<engine::Transform> lookTarget;

    void Update() override;

private:
    friend class Tween;
    void Begin();
    void Apply(float eased);
    engine::Quaternion LookGoal() const;

    engine::Vector3 from_;
    engine::Quaternion fromRotation_ = engine::Quaternion::identity;
    bool begun_ = false;
};
