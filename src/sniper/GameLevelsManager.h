#pragma once
// Switches on the one level of a City or Forest scene that is being played: the scene holds
// every level of its mode side by side, indexed by slot (Forest index, or City index + 15).
// Puts the player and the start camera on the slot's placements and keeps the player's body
// pinned to its spot every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameLevelsManager : public engine::MonoBehaviour {
    LS_OBJECT(GameLevelsManager, engine::MonoBehaviour)
public:
    // The first manager created; replaced only once it no longer exists.
    static inline engine::Ref<GameLevelsManager> instance;

    engine::Ref<engine::GameObject> _player;  // its first child is the pinned body
    engine::Ref<engine::GameObject> Started_Camera;
    std::vector<engine::Ref<engine::Transform>> PlayerPositions;
    std::vector<engine::Ref<engine::Transform>> Camera_Positions;
    std::vector<engine::Ref<engine::GameObject>> all_Levels;
    std::vector<engine::Ref<engine::GameObject>> Chair;       // City props started on a kill
    std::vector<engine::Ref<engine::GameObject>> helycopter;  // intro objects
    int tempLevel = 0;  // the slot in use

    void Awake() override;
    void Start() override;
    void Update() override;
};
