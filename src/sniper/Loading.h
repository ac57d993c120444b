#pragma once
// A loading spinner: one degree a frame about the screen's depth axis, clockwise as seen.
#include "engine/core/Component.h"

class Loading : public engine::MonoBehaviour {
    LS_OBJECT(Loading, engine::MonoBehaviour)
public:
    void Update() override;
};
