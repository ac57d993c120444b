#pragma once
// F5 switches between full screen at the display's resolution and the start-up window size
// (the "FullScreen" setting).
#include "engine/core/Component.h"

class FullScreenOption : public engine::MonoBehaviour {
    LS_OBJECT(FullScreenOption, engine::MonoBehaviour)
public:
    void Update() override;
};
