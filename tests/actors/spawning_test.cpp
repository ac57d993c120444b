// The hunt spawn managers: how many soldiers a level brings, on which routes, where the
// player starts and how long the mission lasts; and the two small spawners beside them.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/EnemySpawningManager.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "actors/WavesManager.h"
#include "actors/bombs.h"
#include "actors/spwaner.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "kits/character/AI.h"
#include "kits/character/FPSPlayer.h"

namespace actorstest {

using namespace engine;

namespace {

// Group g of route set s stands at (100 s + g, 0, 0); start point p at (0, 0, 10 p).
Vector3 GroupAt(int set, int group) { return {100.0f * float(set) + float(group), 0.0f, 0.0f}; }
Vector3 StartAt(int p) { return {0.0f, 0.0f, 10.0f * float(p)}; }

struct Spawned {
    int set, group;
};

}  // namespace

class Spawning : public ActorsTest {
protected:
    // A map with four route sets of `groups[s]` groups each, seven start points, the
    // commando and a soldier template; the manager wakes up when `Wake` is called.
    template <class Manager>
    Manager* Build(std::array<int, 4> groups = {7, 7, 7, 7}) {
        GameObject* holder = Object("Spawner", nullptr, false);
        holder->AddComponent<AudioSource>()->playOnAwake = false;
        auto* m = holder->AddComponent<Manager>();
        GameObject* soldier = Object("Terrorist");
        soldier->AddComponent<AI>()->SetEnabled(false);
        m->enemyPref = soldier;
        std::vector<Ref<WaypointGroup>>* sets[] = {&m->enemiesWaypoints, &m->enemiesWaypoints1,
                                                   &m->enemiesWaypoints2, &m->enemiesWaypoints3};
        for (int s = 0; s < 4; ++s)
            for (int g = 0; g < groups[s]; ++g) {
                GameObject* route = Object("Route " + std::to_string(s) + "." + std::to_string(g));
                route->transform()->SetPosition(GroupAt(s, g));
                sets[s]->push_back(route->AddComponent<WaypointGroup>());
            }
        for (int p = 0; p < 7; ++p) {
            GameObject* start = Object("Start " + std::to_string(p));
            start->transform()->SetPosition(StartAt(p));
            m->playerPosition.push_back(start);
        }
        commando = Object("FPS Player");
        commando->transform()->SetPosition({-50.0f, 0.0f, -50.0f});
        m->player = commando;
        return m;
    }

    static void Wake(HuntSpawnManager* m) { m->gameObject->SetActive(true); }

    // The soldiers placed, by route set and group (the template has no route).
    static std::vector<Spawned> Soldiers() {
        std::vector<Spawned> out;
        for (Component* c : World::Get().FindObjectsOfType(AI::StaticType())) {
            auto* ai = static_cast<AI*>(c);
            WaypointGroup* route = ai->waypointGroup.get();
            if (!route) continue;
            const Vector3 at = route->transform->position();
            EXPECT_EQ(ai->transform->position(), at) << "a soldier stands where its route is";
            out.push_back({int(at.x) / 100, int(at.x) % 100});
        }
        return out;
    }

    // Index of the start point the commando stands on, -1 if none.
    int StartIndex() const {
        for (int p = 0; p < 7; ++p)
            if (commando->transform()->position() == StartAt(p)) return p;
        return -1;
    }

    Ref<GameObject> commando;
};

TEST_F(Spawning, EachLevelBandBringsItsSoldiersTimeAndStartPoints) {
    struct Case {
        int level;
        int soldiers;       // spawned, with the briefing asking for 5
        float time;         // 77 is what the briefing set
        int firstGroup;     // levels 1..3: the groups of the first route set, in order
        int lo, hi;         // start points drawn by EnemySpawningManager
        int wavesLo, wavesHi;
    };
    const Case cases[] = {
        {1, 1, 120.0f, 0, 0, 2, 0, 0},     {2, 2, 120.0f, 1, 0, 4, 0, 0},     {3, 3, 180.0f, 3, 0, 3, 0, 0},
        {4, 5, 77.0f, -1, 0, 5, 0, 2},     {10, 5, 77.0f, -1, 0, 5, 0, 2},    {11, 5, 77.0f, -1, 0, 2, 0, 2},
        {30, 5, 77.0f, -1, 0, 2, 0, 2},    {31, 5, 77.0f, -1, 3, 5, 3, 5},    {50, 5, 77.0f, -1, 3, 5, 3, 5},
        {51, 5, 77.0f, -1, 2, 6, 2, 6},    {100, 5, 77.0f, -1, 2, 6, 2, 6},   {101, 5, 500.0f, -1, 0, 6, 0, 6},
        {150, 5, 500.0f, -1, 0, 6, 0, 6},  {1000, 5, 500.0f, -1, 0, 6, 0, 6},
        // Outside the levels the selection writes: the nearest band end still plays.
        {1001, 5, 500.0f, -1, 0, 6, 0, 6}, {0, 1, 120.0f, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool waves : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + (waves ? " WavesManager" : " EnemySpawningManager"));
            const int lo = waves ? c.wavesLo : c.lo, hi = waves ? c.wavesHi : c.hi;
            std::set<int> starts;
            for (int seed = 0; seed < 60; ++seed) {
                World::Reset();
                Random::InitState(seed);
                PlayerPrefs::SetInt(PrefsKeys::SelectLevel, c.level);
                Objective::levelEnemies = 5;
                MyGame_Script::timeCount = 77.0f;
                MyGame_Script::TotalEnemies = 9;  // left from the last mission
                HuntSpawnManager* m = waves ? static_cast<HuntSpawnManager*>(Build<WavesManager>())
                                            : Build<EnemySpawningManager>();
                Wake(m);
                const std::vector<Spawned> soldiers = Soldiers();
                ASSERT_EQ(MyGame_Script::TotalEnemies, c.soldiers);
                ASSERT_EQ(int(soldiers.size()), c.soldiers);
                EXPECT_FLOAT_EQ(MyGame_Script::timeCount, c.time);
                const int start = StartIndex();
                ASSERT_GE(start, lo);
                ASSERT_LE(start, hi);
                starts.insert(start);
                std::set<int> groups;
                for (const Spawned& s : soldiers) {
                    groups.insert(s.group);
                    // Levels 1..3 use the first set; later ones the start point's set, and
                    // start points without a set of their own one that exists.
                    EXPECT_EQ(s.set, c.firstGroup >= 0 ? 0 : start % 4);
                }
                EXPECT_EQ(int(groups.size()), c.soldiers) << "no two soldiers share a route";
                if (c.firstGroup >= 0) {
                    EXPECT_EQ(*groups.begin(), c.firstGroup);
                    EXPECT_EQ(m->minimumEnemies, c.firstGroup);
                    EXPECT_EQ(m->maximumEnemies, c.firstGroup + c.soldiers);
                }
            }
            EXPECT_EQ(int(starts.size()), hi - lo + 1) << "every start point of the band comes up";
        }
    }
}

TEST_F(Spawning, DecimalRandomGenerateGivesUniformPermutations) {
    auto* m = Build<WavesManager>();
    for (int n : {0, 1, 2, 7, 14}) {
        SCOPED_TRACE(n);
        m->DecimalRandomGenerate(n);
        std::vector<int> sorted = m->randomNumbers;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> want(n);
        for (int i = 0; i < n; ++i) want[i] = i;
        EXPECT_EQ(sorted, want);
    }
    // All six orders of three, each near a sixth of the time.
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        m->DecimalRandomGenerate(3);
        ++seen[m->randomNumbers];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_GT(count, 60);
}

TEST_F(Spawning, ShortOrMissingRouteSetsStillGiveEverySoldierThatFits) {
    // A start point's own set is empty: the next set with groups takes over.
    {
        auto* m = Build<WavesManager>({7, 0, 4, 7});
        EXPECT_EQ(m->RouteSet(1), &m->enemiesWaypoints2);
        EXPECT_EQ(m->RouteSet(3), &m->enemiesWaypoints3);
        EXPECT_EQ(m->RouteSet(4), &m->enemiesWaypoints);
        EXPECT_EQ(m->RouteSet(5), &m->enemiesWaypoints2);
        EXPECT_EQ(m->RouteSet(6), &m->enemiesWaypoints2);
        // More soldiers than the set has groups: each group gets one, and the log says so.
        m->SpawningEnemy(9, 2);
        EXPECT_EQ(MyGame_Script::TotalEnemies, 4);
        EXPECT_EQ(Soldiers().size(), 4u);
        EXPECT_TRUE(Logged("Spawner has 4 waypoint groups for 9 soldiers in the inspector !"));
    }
    // Level 3 needs groups 3..5 of the first set; a set of four gives the one that exists.
    {
        World::Reset();
        Log::ClearRing();
        PlayerPrefs::SetInt(PrefsKeys::SelectLevel, 3);
        auto* m = Build<EnemySpawningManager>({4, 7, 7, 7});
        Wake(m);
        EXPECT_EQ(MyGame_Script::TotalEnemies, 1);
        EXPECT_TRUE(Logged("Spawner needs 6 groups in enemiesWaypoints, has 4 in the inspector !"));
    }
    // No briefing before the map (started directly): still a soldier to hunt.
    {
        World::Reset();
        PlayerPrefs::SetInt(PrefsKeys::SelectLevel, 12);
        Objective::levelEnemies = 0;
        auto* m = Build<EnemySpawningManager>();
        Wake(m);
        EXPECT_EQ(MyGame_Script::TotalEnemies, 1);
    }
}

TEST_F(Spawning, MusicWhenSwitchedOnAndTheStartingCallOneSecondAfterEnable) {
    for (int music : {0, 1}) {
        SCOPED_TRACE(music);
        World::Reset();
        clips->started.clear();
        PlayerPrefs::SetInt(PrefsKeys::music, music);
        PlayerPrefs::SetInt(PrefsKeys::SelectLevel, 1);
        auto* m = Build<EnemySpawningManager>();
        auto* tune = Object("Music")->AddComponent<AudioSource>();
        tune->playOnAwake = false;
        tune->clip = AudioClip::Create("tune", 60.0f);
        m->music = tune;
        m->go_Clip = AudioClip::Create("go", 1.0f);
        Objective::levelEnemies = 4;
        Wake(m);
        EXPECT_EQ(m->audioSound.get(), m->GetComponent<AudioSource>());
        EXPECT_TRUE(Logged("levelEnemies 4"));
        EXPECT_EQ(tune->isPlaying(), music == 1);
        const auto goCalls = [&] { return std::count(clips->started.begin(), clips->started.end(), "go@1"); };
        const double t0 = Now();
        RunTo(t0 + 0.95);
        EXPECT_EQ(goCalls(), 0);
        RunTo(t0 + 1.05);
        EXPECT_EQ(goCalls(), 1);
        RunTo(t0 + 5.0);
        EXPECT_EQ(goCalls(), 1);
    }
}

TEST_F(Spawning, BombsDropACopyEveryOneAndAHalfSecondsAndKeepOnlyTheNewest) {
    GameObject* point = Object("Drop point");
    point->transform()->SetPosition({5.0f, 10.0f, 0.0f});
    GameObject* bomb = Object("Bomb");
    bomb->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    auto* dropper = Object("Bomber")->AddComponent<bombs>();
    dropper->ObjectToCreate = bomb;
    dropper->SpawnPosition = point->transform();
    dropper->maxCopies = 3;
    const auto copies = [&] {
        std::vector<GameObject*> out;
        for (Transform* child : point->transform()->children())
            if (!child->gameObject->destroyPending()) out.push_back(child->gameObject);
        return out;
    };
    const double t0 = Now();
    RunTo(t0 + 0.9);
    EXPECT_TRUE(copies().empty());
    RunTo(t0 + 1.1);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0]->transform()->position(), Vector3(1.0f, 2.0f, 3.0f)) << "the template's own placement";
    RunTo(t0 + 2.45);
    EXPECT_EQ(copies().size(), 1u);
    RunTo(t0 + 2.65);
    EXPECT_EQ(copies().size(), 2u);
    // Ten drops later only the three newest are left, and the oldest went first.
    RunTo(t0 + 1.0 + 1.5 * 11 + 0.1);
    Frames(1);
    const std::vector<GameObject*> left = copies();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(World::Get().FindObjectsOfType(Transform::StaticType()).size(), 6u)
        << "drop point, template, bomber, three copies and nothing else";
}

TEST_F(Spawning, SpwanerTakesTheKitPlayerOntoItselfAsAChild) {
    GameObject* commandoObj = Object("FPS Player", nullptr, false);
    commandoObj->AddComponent<FPSPlayer>();
    commandoObj->transform()->SetPosition({3.0f, 0.0f, 3.0f});
    commandoObj->SetActive(true);
    GameObject* point = Object("Spawn point", nullptr, false);
    point->transform()->SetPosition({40.0f, 1.0f, -7.0f});
    auto* start = point->AddComponent<spwaner>();
    point->SetActive(true);
    EXPECT_EQ(start->fps.get(), commandoObj);
    EXPECT_EQ(commandoObj->transform()->parent(), point->transform());
    EXPECT_EQ(commandoObj->transform()->position(), Vector3(40.0f, 1.0f, -7.0f));
}

}  // namespace actorstest
