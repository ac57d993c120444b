#pragma once
// F5 switches between full screen at the display's resolution and a 1280 x 720 window, through
// the "FullScreen" setting.
#include "engine/core/Component.h"

class FullScreenOption : public engine::MonoBehaviour {
    LS_OBJECT(FullScreenOption, engine::MonoBehaviour)
public:
    void Update() override;
};
