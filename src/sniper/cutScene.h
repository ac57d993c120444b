#pragma once
// On a cut-scene: its canvas stays hidden while the film plays; the clip's last event puts
// the helicopter away and brings the canvas up.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class cutScene : public engine::MonoBehaviour {
    LS_OBJECT(cutScene, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Heli;
    engine::Ref<engine::GameObject> canves;

    void OnEnable() override;
    void CutsceneEnd();  // animation event
};
