#pragma once
// Fades the image on its object half see-through each time the panel is shown (scaled time).
#include "engine/core/Component.h"

class PanelFadeIn : public engine::MonoBehaviour {
    LS_OBJECT(PanelFadeIn, engine::MonoBehaviour)
public:
    void OnEnable() override;
};
