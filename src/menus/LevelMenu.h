#pragma once
// Switches a mission's on-screen controls and scenery to the layout of its level each time it
// is enabled; `active` brings up the full set once the partner of the door breach follows.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LevelMenu : public engine::MonoBehaviour {
    LS_OBJECT(LevelMenu, engine::MonoBehaviour)
public:
    // The first instance; taken only while empty, kept for the rest of the run.
    static inline engine::Ref<LevelMenu> levelMenu;

    int Level = 0;  // 1..5
    engine::Ref<engine::GameObject> JoyStick;
    engine::Ref<engine::GameObject> JumpButton;
    engine::Ref<engine::GameObject> CorchButton;
    engine::Ref<engine::GameObject> zoomButton;
    engine::Ref<engine::GameObject> FireButton;
    engine::Ref<engine::GameObject> Runbutton;
    engine::Ref<engine::GameObject> gunSwitch;
    engine::Ref<engine::GameObject> firButtonright;
    engine::Ref<engine::GameObject> AutoFireButton;
    engine::Ref<engine::GameObject> pickup;
    engine::Ref<engine::GameObject> lighting;
    engine::Ref<engine::GameObject> rain;

    void Awake() override;
    void OnEnable() override;
    void active();
};
