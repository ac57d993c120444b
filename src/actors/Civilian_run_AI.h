#pragma once
// A civilian's fleeing behaviour. Switched off when the civilian is shot.
#include "engine/core/Component.h"

class Civilian_run_AI : public engine::MonoBehaviour {
    LS_OBJECT(Civilian_run_AI, engine::MonoBehaviour)
};
