#pragma once
// What the two hunt spawn managers share: at creation they read the level from "SelectLevel",
// place the soldiers on their patrol routes, set the mission time for the bands that fix it,
// and move the player to a start point. They differ only in how the start point is drawn
// (PlayerStart). One second after being enabled the starting call sounds.
//
// Every level spawns soldiers, or a mission would be won on its first frame: levels outside
// 1..1000 play as the nearest band end, a start point without a route set of its own borrows
// an existing set, and a count larger than the set places what fits (with an error logged).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class WaypointGroup;

class HuntSpawnManager : public engine::MonoBehaviour {
    LS_OBJECT(HuntSpawnManager, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> enemyPref;  // carries the kit AI
    std::vector<engine::Ref<WaypointGroup>> enemiesWaypoints;
    std::vector<engine::Ref<WaypointGroup>> enemiesWaypoints1;
    std::vector<engine::Ref<WaypointGroup>> enemiesWaypoints2;
    std::vector<engine::Ref<WaypointGroup>> enemiesWaypoints3;
    int minimumEnemies = 0;
    int maximumEnemies = 0;
    int levelEnemies = 0;  // not read: the count comes from the briefing
    engine::Asset<engine::AudioClip> go_Clip;
    engine::Ref<engine::AudioSource> audioSound;
    engine::Ref<engine::AudioSource> music;
    std::vector<engine::Ref<engine::GameObject>> playerPosition;
    engine::Ref<engine::GameObject> player;
    std::vector<engine::Ref<engine::GameObject>> enemyPosition;  // not read
    std::vector<int> randomNumbers;

    void Awake() override;
    void OnEnable() override;

    // One soldier on each group min .. max - 1 of the first route set.
    void SpawningEnemyInit(int min, int max);
    // levelEnemy soldiers on distinct random groups of the route set for start point playerP.
    void SpawningEnemy(int levelEnemy, int playerP);
    // randomNumbers = a uniformly random permutation of 0 .. genPos - 1.
    void DecimalRandomGenerate(int genPos);
    void Go_Go_Go();

    // The route set a start point uses: its own for 0..3, else an existing one (see .cpp).
    const std::vector<engine::Ref<WaypointGroup>>* RouteSet(int playerP) const;

    // The start point for level L (1..1000): levels up to 10 are the manager's own.
    int PlayerStart(int level);

protected:
    virtual int EarlyStart(int level) = 0;

private:
    void Spawn(WaypointGroup* group);
};
