#pragma once
// Picks the hunt missions' character animation for the level being played: an idle run in
// the first level, the bomb fixers in the bomb levels, a walk in level 10.
#include "engine/core/Component.h"

class AnimatorControllers : public engine::MonoBehaviour {
    LS_OBJECT(AnimatorControllers, engine::MonoBehaviour)
public:
    void Start() override;
};
