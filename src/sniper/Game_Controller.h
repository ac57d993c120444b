#pragma once
// The older level switch of the City/Forest scenes: uses the level index itself as the slot
// (no mode offset), switches that level on and places the player there. Its `helycopter` list
// serves the older mission UI.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Game_Controller : public engine::MonoBehaviour {
    LS_OBJECT(Game_Controller, engine::MonoBehaviour)
public:
    // The last controller created.
    static inline engine::Ref<Game_Controller> instance;

    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::GameObject> Started_Camera;
    std::vector<engine::Ref<engine::Transform>> PlayerPositions;
    std::vector<engine::Ref<engine::Transform>> Camera_Positions;
    std::vector<engine::Ref<engine::GameObject>> all_Levels;
    std::vector<engine::Ref<engine::GameObject>> Chair;
    std::vector<engine::Ref<engine::GameObject>> helycopter;
    int tempLevel = 0;
    // Scene content the controller carries but does not use.
    std::string ScopeMaterial;
    std::string ScopeCupemap;
    engine::Ref<engine::GameObject> InfraredBtn;

    void Awake() override;
    void Start() override;
};
