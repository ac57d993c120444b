/*
 * Sets a mission up in Awake, in a fixed order: clear the spawned count, bring the level into
 * range, draw the start point, spawn the soldiers, move the player. The start point is drawn
 * before spawning because from level 4 on it also selects the route set. Levels 1 to 3 take groups
 * by their position in the first set; higher levels put the briefing's count on groups in random
 * order. Both ways end in Spawn, which creates each soldier, hands it its route and counts it.
 */
#include "actors/HuntSpawnManager.h"

#include <algorithm>
#include <string>

#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/character/AI.h"

using namespace engine;

LS_REGISTER(HuntSpawnManager)
void HuntSpawnManager::Reflect(TypeBuilder<HuntSpawnManager>& t) {
    t.LS_FIELD(enemyPref)
        .LS_FIELD(enemiesWaypoints)
        .LS_FIELD(enemiesWaypoints1)
        .LS_FIELD(enemiesWaypoints2)
        .LS_FIELD(enemiesWaypoints3)
        .LS_FIELD(minimumEnemies)
        .LS_FIELD(maximumEnemies)
        .LS_FIELD(levelEnemies)
        .LS_FIELD(go_Clip)
        .LS_FIELD(audioSound)
        .LS_FIELD(music)
        .LS_FIELD(playerPosition)
        .LS_FIELD(player)
        .LS_FIELD(enemyPosition)
        .LS_FIELD(randomNumbers)
        .LS_METHOD(Go_Go_Go);
}

namespace {

// Uniform whole number in [lo, hi], both ends included.
int Between(int lo, int hi) { return Random::Range(lo, hi + 1); }

// A set that holds nothing but unset references counts as empty, so RouteSet passes over it.
bool HasGroups(const std::vector<Ref<WaypointGroup>>& set) {
    return std::any_of(set.begin(), set.end(), [](const Ref<WaypointGroup>& g) { return bool(g); });
}

}  // namespace

void HuntSpawnManager::Awake() {
    // Cleared before the first Spawn, which adds to this shared count and takes the soldiers'
    // numbers from it.
    MyGame_Script::TotalEnemies = 0;
    if (PlayerPrefs::GetInt(PrefsKeys::music) == 1)
        if (AudioSource* m = music.get()) m->Play();

    int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    if (level < 1 || level > 1000) {
        // The level selection never writes these; a stray value plays the nearest band.
        const int played = std::clamp(level, 1, 1000);
        Log::Warning("SelectLevel " + std::to_string(level) + " is outside 1..1000; playing level " +
                     std::to_string(played));
        level = played;
    }
    const int start = PlayerStart(level);
    if (level <= 3) {
        // The lower value is included and the upper one is not: level 1 uses group 0, level 2
        // groups 1 and 2, level 3 groups 3 to 5, which makes one, two and three soldiers when all
        // are set.
        static constexpr int kMin[] = {0, 1, 3}, kMax[] = {1, 3, 6};
        minimumEnemies = kMin[level - 1];
        maximumEnemies = kMax[level - 1];
        MyGame_Script::timeCount = level == 3 ? 180.0f : 120.0f;
        SpawningEnemyInit(minimumEnemies, maximumEnemies);
    } else {
        // Levels 4 to 100 leave timeCount as it is here.
        if (level >= 101) MyGame_Script::timeCount = 500.0f;
        int count = Objective::levelEnemies;
        if (count < 1) {
            // No briefing ran before this map (started directly): a mission needs a soldier.
            Log::Warning("No soldier count from the briefing for level " + std::to_string(level) +
                         "; spawning one");
            count = 1;
        }
        SpawningEnemy(count, start);
    }

    // An index past the list, an unset entry or an unset player leaves the player in place and
    // logs an error; the soldiers have been spawned by then.
    if (start >= 0 && start < int(playerPosition.size()) && playerPosition[start] && player)
        player->transform()->SetPosition(playerPosition[start]->transform()->position());
    else
        Log::Error(gameObject->name + " has no player or no player position " + std::to_string(start) +
                   " in the inspector !");

    Log::Info("levelEnemies " + std::to_string(Objective::levelEnemies));
    audioSound = GetComponent<AudioSource>();
}

void HuntSpawnManager::OnEnable() { Invoke("Go_Go_Go", 1.0f); }

// Bands are tested upwards and the first match wins. Both ends can be drawn: level 40 gives 3, 4
// or 5, and level 101 gives 0 to 6.
int HuntSpawnManager::PlayerStart(int level) {
    if (level <= 10) return EarlyStart(level);
    if (level <= 30) return Between(0, 2);
    if (level <= 50) return Between(3, 5);
    if (level <= 100) return Between(2, 6);
    return Between(0, 6);
}

// Start point 6 begins at set 6 % 4 = 2 and tries 3, 0 and 1 after it; null comes back only when
// no set has a group. The result points at a member vector, so it must not outlive the manager.
const std::vector<Ref<WaypointGroup>>* HuntSpawnManager::RouteSet(int playerP) const {
    const std::vector<Ref<WaypointGroup>>* sets[] = {&enemiesWaypoints, &enemiesWaypoints1, &enemiesWaypoints2,
                                                     &enemiesWaypoints3};
    // Start points 4 and up have no set of their own: they share one with a lower start, and
    // an empty set hands over to the next one that has groups.
    const int first = playerP < 0 ? 0 : playerP % 4;
    for (int i = 0; i < 4; ++i) {
        const auto* set = sets[(first + i) % 4];
        if (HasGroups(*set)) return set;
    }
    return nullptr;
}

// The group must not be null, as its position is read unchecked. A soldier without an AI is logged
// but still counted and numbered; a failed Instantiate is not counted.
void HuntSpawnManager::Spawn(WaypointGroup* group) {
    if (!enemyPref) {
        Log::Error(gameObject->name + " has no enemyPref in the inspector !");
        return;
    }
    GameObject* soldier = Instantiate(enemyPref.get(), group->transform->position(), Quaternion::identity);
    if (!soldier) return;
    if (AI* ai = soldier->GetComponent<AI>()) ai->waypointGroup = group;
    else Log::Error(gameObject->name + "'s enemyPref has no AI in the inspector !");
    MyGame_Script::TotalEnemies += 1;
    // Numbered in spawning order, so each soldier of a mission can be told apart.
    soldier->name = enemyPref->name + " " + std::to_string(MyGame_Script::TotalEnemies);
}

// Cuts max down to the groups there are: asked for 3 to 6 with four groups, it logs the shortage
// and spawns on group 3 alone. Unset groups are skipped.
void HuntSpawnManager::SpawningEnemyInit(int min, int max) {
    const int end = std::min(max, int(enemiesWaypoints.size()));
    if (end < max)
        Log::Error(gameObject->name + " needs " + std::to_string(max) + " groups in enemiesWaypoints, has " +
                   std::to_string(enemiesWaypoints.size()) + " in the inspector !");
    for (int i = std::max(min, 0); i < end; ++i)
        if (WaypointGroup* group = enemiesWaypoints[i].get()) Spawn(group);
}

// Shuffles the indices of all groups and uses the first ones, which keeps the groups distinct: 8
// soldiers on 5 groups place at most 5.
void HuntSpawnManager::SpawningEnemy(int levelEnemy, int playerP) {
    const std::vector<Ref<WaypointGroup>>* set = RouteSet(playerP);
    if (!set) {
        Log::Error(gameObject->name + " has no waypoint groups in the inspector !");
        return;
    }
    const int groups = int(set->size());
    DecimalRandomGenerate(groups);
    if (levelEnemy > groups)
        Log::Error(gameObject->name + " has " + std::to_string(groups) + " waypoint groups for " +
                   std::to_string(levelEnemy) + " soldiers in the inspector !");
    // The cap also keeps the index below inside randomNumbers, which has one entry per group.
    const int count = std::min(levelEnemy, groups);
    for (int i = 0; i < count; ++i) {
        const int index = randomNumbers[i];
        Log::Info(std::to_string(index));
        if (WaypointGroup* group = (*set)[index].get()) Spawn(group);
    }
}

// Redraws each slot until it differs from the slots before it. Only those are searched, so the
// zeros from assign do not count as used. With genPos 3 and 2, 0 already drawn, the last slot is
// redrawn until it is 1. Slot i still has genPos - i free values, so a fitting one exists; a
// genPos of 0 or less leaves the list empty.
void HuntSpawnManager::DecimalRandomGenerate(int genPos) {
    randomNumbers.assign(std::max(genPos, 0), 0);
    for (int i = 0; i < genPos; ++i) {
        bool repeated;
        do {
            randomNumbers[i] = Random::Range(0, genPos);
            repeated = std::find(randomNumbers.begin(), randomNumbers.begin() + i, randomNumbers[i]) !=
                       randomNumbers.begin() + i;
        } while (repeated);
    }
}

void HuntSpawnManager::Go_Go_Go() {
    if (AudioSource* source = audioSound.get()) source->PlayOneShot(go_Clip);
}
