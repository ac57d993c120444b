#pragma once
// Marks an animal for the scene's lookups; it does nothing of its own.
#include "engine/core/Component.h"

class Animal_Detection : public engine::MonoBehaviour {
    LS_OBJECT(Animal_Detection, engine::MonoBehaviour)
};
