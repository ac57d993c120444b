#pragma once
// Put on a panel: showing it brings up the bottom-left medium rectangle and an interstitial,
// hiding it takes both bottom medium rectangles away.
#include "engine/core/Component.h"

class large_Banner_Right : public engine::MonoBehaviour {
    LS_OBJECT(large_Banner_Right, engine::MonoBehaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
};
