#pragma once
// The door breach of mission 5 with the friendly soldier. Its shared flag tells the control
// layout that the partner follows the player and the full controls may be shown.
#include "engine/core/Component.h"

class DoorDestory : public engine::MonoBehaviour {
    LS_OBJECT(DoorDestory, engine::MonoBehaviour)
public:
    static inline bool play = false;
};
