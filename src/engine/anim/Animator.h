#pragma once
// The state-machine player: float, int, bool and trigger parameters drive the states of its
// controller asset, and the current state's clip poses the object's children.
//
//     animator->SetBool("Run", true);
//     animator->SetInteger("AnimState", 2);
//     animator->SetTrigger("Hit");
//
// Enabling the animator starts its controller over from the default state (parameters keep
// their values). Without a controller it still keeps the parameters the game sets, so they
// can be read back; with one, a name it does not declare is a mistake, logged once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Playback.h"
#include "engine/reflect/Asset.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // lengths played; a looping state keeps counting
    float length = 0.0f;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public AnimationPlayer {
    LS_OBJECT(Animator, AnimationPlayer)
public:
    Asset<AnimatorController> controller;
    float speed = 1.0f;

    void OnEnable() override;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // for triggers: set and not yet used
    bool HasParameter(std::string_view name) const;

    // Jumps to, or fades into, a state by name.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void CrossFade(std::string_view stateName, float durationSeconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return next_ >= 0; }
    std::string currentStateName() const;

    void Advance(float deltaTime) override;

private:
    struct Value {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    const AnimatorController* Ctrl() const { return controller ? controller.get() : nullptr; }
    Value* Find(std::string_view name, AnimatorParameterType type, bool creating);
    const Value* Find(std::string_view name) const;
    void BindController();
    int StateOrWarn(std::string_view stateName);  // -1 (logged) when the controller lacks it
    bool Holds(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void Enter(int state, float normalizedTime, float fade);
    float StateLength(int state) const;

    std::vector<Value> values_;
    const AnimatorController* bound_ = nullptr;  // the controller values_ were made for
    std::vector<std::string> reported_;          // unknown names already logged
    int current_ = -1;
    float time_ = 0.0f;      // seconds into the current state
    int next_ = -1;          // state being faded into, or -1
    float nextTime_ = 0.0f;
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fresh_ = false;     // the current state has just been entered
    bool nextFresh_ = false;
    unsigned epoch_ = 0;     // bumped by every state change, so events can tell
};

}  // namespace engine
