#pragma once
// A civilian that starts running once any target has died, or half a second after the
// player comes close (unless a civilian has been shot already). Once running it never stops;
// the civilian's hit zone switches this off when the civilian is shot, and a switched-off
// civilian never gets up to run.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class Civilian_run_AI : public engine::MonoBehaviour {
    LS_OBJECT(Civilian_run_AI, engine::MonoBehaviour)
public:
    engine::Ref<engine::Animator> _charactor;
    // Shared by every civilian; each one clears it at start.
    static inline bool isRunning = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The run switch-on and a small push along the facing; also the delayed call "Running".
    // Works once per civilian: later calls (a second contact, every frame after a target's
    // death) change nothing.
    void Running();

    bool running() const { return running_; }

private:
    bool running_ = false;
};
