#pragma once
// A target that bolts when the player comes close (and knocks the rifle out of the scope);
// if it gets out through a volume tagged "Fail", the mission is lost: "Target Got away…".
// Once the target is dead it stops where it is and can no longer get away.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class DamageManager;

class Charactor_Run_AI : public engine::MonoBehaviour {
    LS_OBJECT(Charactor_Run_AI, engine::MonoBehaviour)
public:
    engine::Ref<engine::Animator> _charactor;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool Dead() const;

    engine::Ref<DamageManager> target_;
    bool stopped_ = false;
};
