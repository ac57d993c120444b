#pragma once
// Takes a zoom button out of use while this component's object is shown: the button stops
// answering, its touch control stops publishing and its highlight goes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class zoom_btn : public engine::MonoBehaviour {
    LS_OBJECT(zoom_btn, engine::MonoBehaviour)
public:
    // Carries a button, a touch-controls button and, as its first child, the highlight.
    engine::Ref<engine::GameObject> Zoom_Btn;

    void OnEnable() override;
};
