#pragma once
// The first-person player's look. Only the shared target-lock flag lives here so far: props
// that end a lock (a destroyed drone) clear it.
#include "engine/core/Component.h"

class SmoothMouseLook : public engine::MonoBehaviour {
    LS_OBJECT(SmoothMouseLook, engine::MonoBehaviour)
public:
    // A target is locked: the camera keeps looking at it.
    static inline bool EnemyLocked = false;
};
