#pragma once
// A civilian's walker, which sends its navigation agent to a goal. Switched off when the civilian is shot.
#include "engine/core/Component.h"

class Nav_Move : public engine::MonoBehaviour {
    LS_OBJECT(Nav_Move, engine::MonoBehaviour)
};
