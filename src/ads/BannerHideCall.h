#pragma once
// Put on a panel: hiding the panel hides both top banner slots again.
#include "engine/core/Component.h"

class BannerHideCall : public engine::MonoBehaviour {
    LS_OBJECT(BannerHideCall, engine::MonoBehaviour)
public:
    void OnDisable() override;
};
