#pragma once
// Random target placement of a scene with several kinds of target: copies TargetCount[t]
// targets of template t, each on a target position of its own, then shows and hides the
// scene's switched objects. Also places the player on a chosen player position.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MissionController : public engine::MonoBehaviour {
    LS_OBJECT(MissionController, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Targets_Root;  // children: the possible target positions
    engine::Ref<engine::GameObject> Player_Root;   // children: the possible player positions
    std::vector<engine::Ref<engine::GameObject>> TargetsObject;  // one template per kind
    std::vector<int> TargetCount;                                // how many of each kind
    int Total_TargetCount = 0;  // nothing is placed when 0 or less
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    int PlayerPosNo = 0;

    // Run time.
    std::vector<engine::Ref<engine::GameObject>> RandomPostions;
    std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
    std::vector<int> isallocated;  // per target position: 1 when taken
    engine::Ref<engine::GameObject> MainPlayer;

    void Start() override;
    // Moves `player` to player position PlayerPosNo with its orientation and activates it.
    void ActiveMainPlayer(engine::GameObject* player);

    // The children of `root` in child order (empty when there is no root).
    static std::vector<engine::Ref<engine::GameObject>> Children(const engine::Ref<engine::GameObject>& root);
    // Takes a free position: a random draw, else the first free one after it, else a new draw
    // (positions before the draw are never scanned). Marks it 1 and returns its index; -1 when
    // every position is taken.
    static int TakeFreePosition(std::vector<int>& isallocated);
    // Puts `player` on `spot` with its orientation and activates it; false when either is missing.
    static bool PlacePlayer(engine::GameObject* player, const std::vector<engine::Ref<engine::GameObject>>& spots,
                            int index, const char* owner);
};
