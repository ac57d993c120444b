#pragma once
// The lock cue never rests on colour alone: while the reticle is pure green (the aim is on a
// target and a shot will be followed) it also takes the locked shape and "TARGET IN SIGHT"
// shows under it. Runs after the aim ray has coloured the reticle for the frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class AimLockCue : public engine::MonoBehaviour {
    LS_OBJECT(AimLockCue, engine::MonoBehaviour)
public:
    engine::Ref<engine::Image> reticle;
    std::string lockedSprite;                  // the reticle's shape while locked
    engine::Ref<engine::GameObject> lockedText;  // "TARGET IN SIGHT"

    void Start() override;
    void LateUpdate() override;

    // The reticle shows a lock: shown and pure green.
    bool Locked() const;

private:
    std::string freeSprite_;
};
