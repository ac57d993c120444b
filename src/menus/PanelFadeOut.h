#pragma once
// Fades the image on its object away each time the panel is shown (scaled time).
#include "engine/core/Component.h"

class PanelFadeOut : public engine::MonoBehaviour {
    LS_OBJECT(PanelFadeOut, engine::MonoBehaviour)
public:
    void OnEnable() override;
};
