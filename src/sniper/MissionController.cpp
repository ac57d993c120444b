/*
 * Scatters copies of target templates over distinct random positions at Start, then switches the
 * listed objects on and off. The static helpers for collecting children, claiming a position and
 * placing a player also serve LevelsContoller, which passes in its own lists. ActiveMainPlayer
 * relies on the player positions that Start collects, so it belongs after Start.
 */
#include "sniper/MissionController.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(MissionController)
void MissionController::Reflect(TypeBuilder<MissionController>& t) {
    t.LS_FIELD(Targets_Root)
        .LS_FIELD(Player_Root)
        .LS_FIELD(TargetsObject)
        .LS_FIELD(TargetCount)
        .LS_FIELD(Total_TargetCount)
        .LS_FIELD(EnableObjects)
        .LS_FIELD(DisableObjects)
        .LS_FIELD(PlayerPosNo)
        .LS_FIELD(RandomPostions)
        .LS_FIELD(PlayerPostions)
        .LS_FIELD(isallocated)
        .LS_FIELD(MainPlayer)
        .LS_METHOD(ActiveMainPlayer);
}

// Takes direct children only and keeps their order, so a list index equals the child index. An
// unset root gives an empty list.
std::vector<Ref<GameObject>> MissionController::Children(const Ref<GameObject>& root) {
    std::vector<Ref<GameObject>> out;
    if (!root) return out;
    const Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) out.emplace_back(t->GetChild(i)->gameObject);
    return out;
}

int MissionController::TakeFreePosition(std::vector<int>& isallocated) {
    // Without a free position the draws below would never end.
    if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) return -1;
    const int n = int(isallocated.size());
    // Draws a random start and walks up to the first free slot, drawing again if it runs off the
    // end. With flags 1, 0, 1, a start of 0 or 1 returns 1, and a start of 2 finds nothing and
    // repeats. A free slot behind a run of taken ones is therefore picked more often.
    for (;;) {
        for (int r = Random::Range(0, n); r < n; ++r) {
            if (isallocated[size_t(r)] == 0) {
                isallocated[size_t(r)] = 1;
                return r;
            }
        }
    }
}

bool MissionController::PlacePlayer(GameObject* player, const std::vector<Ref<GameObject>>& spots, int index,
                                    const char* owner) {
    // A null player fails silently; only a bad position is logged, under the caller's name.
    if (!player) return false;
    if (index < 0 || index >= int(spots.size()) || !spots[size_t(index)]) {
        Log::Error(std::string(owner) + " has no player position " + std::to_string(index) + " in the inspector !");
        return false;
    }
    const Transform* spot = spots[size_t(index)]->transform();
    // Moved before it is activated, so the player never appears at its old place.
    player->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    player->SetActive(true);
    return true;
}

void MissionController::Start() {
    RandomPostions = Children(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
    PlayerPostions = Children(Player_Root);

    bool full = false;
    // Total_TargetCount only decides whether targets are placed at all; the numbers come from
    // TargetCount. Counts of 2 and 3 give two copies of template 0 and three of template 1. A
    // missing template skips just its own kind.
    for (size_t kind = 0; Total_TargetCount > 0 && !full && kind < TargetCount.size(); ++kind) {
        GameObject* original = kind < TargetsObject.size() ? TargetsObject[kind].get() : nullptr;
        if (!original) {
            Log::Error("MissionController has no TargetsObject entry " + std::to_string(kind) + " in the inspector !");
            continue;
        }
        for (int k = 0; k < TargetCount[kind]; ++k) {
            const int at = TakeFreePosition(isallocated);
            if (at < 0) {
                Log::Error("MissionController asks for more targets than its " + std::to_string(RandomPostions.size()) +
                           " target positions in the inspector !");
                // Ends the outer loop too, since later kinds would find no free position either.
                full = true;
                break;
            }
            const Transform* spot = RandomPostions[size_t(at)]->transform();
            Object::Instantiate(original, spot->position(), spot->rotation());
        }
    }
    for (const Ref<GameObject>& go : EnableObjects) {
        if (go) go->SetActive(true);
    }
    // Runs after the enabling loop, so an object in both lists ends up off.
    for (const Ref<GameObject>& go : DisableObjects) {
        if (go) go->SetActive(false);
    }
}

void MissionController::ActiveMainPlayer(GameObject* player) {
    if (PlacePlayer(player, PlayerPostions, PlayerPosNo, "MissionController")) MainPlayer = player;
}
