#pragma once
// Swaps the scope model for the full-screen scope overlay while the character kit's player is
// zoomed, and back when not.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FPSPlayer;

class scopeSwitch : public engine::MonoBehaviour {
    LS_OBJECT(scopeSwitch, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> ScopeImage;  // the overlay
    engine::Ref<engine::GameObject> scopeModel;
    engine::Ref<FPSPlayer> fps;

    void Update() override;
    void ZoomIn();
    void ZoomOut();
};
