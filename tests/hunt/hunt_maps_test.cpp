// The six hunt maps as shipped: each loads and plays without a complaint, carries the commando,
// the mission HUD and the radar, and its spawn manager is wired to enough starts and routes;
// every waypoint and start stands on open ground, every patrol leg is a straight walk, every
// start sees a route, the wall closes the map, and a terrorist patrols, spots and shoots.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actors/HuntSpawnManager.h"
#include "actors/Navigation.h"
#include "core/GameState.h"
#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "menus/LevelSelection_Script.h"
#include "platform/TempDir.h"

namespace {

using namespace engine;

const char* const kMaps[] = {"Endless", "Only_de_dust", "Only_de_desert", "Only_de_city", "Only_de_snow",
                             "Only_de_aztec"};

class HuntMap : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(data.path.empty());
        GameState::ResetAll();
        SceneManager::Install();
        Platform::SetDataDir(data.path);
        PlayerPrefs::DeleteAll();
        Random::InitState(16);
        Log::ClearRing();
        // A player who has done the training, at level 1 of the map.
        PlayerPrefs::SetInt(PrefsKeys::Instr, 1);
        PlayerPrefs::SetInt("SelectLevel", 1);
        PlayerPrefs::SetInt("music", 1);  // the menus' default: the map's music plays
    }
    void TearDown() override {
        GameState::ResetAll();
        PlayerPrefs::DeleteAll();
        Platform::SetDataDir("");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60.0);
    }
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    static std::string Complaints() {
        std::string out;
        for (const LogLine& line : Log::Recent())
            if (line.level != LogLevel::Info) out += line.text + "\n";
        return out;
    }
    void Load() {
        LevelSelection_Script::loadedLevelName = GetParam();  // as the map selection leaves it
        ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam())) << Complaints();
        Physics::SyncTransforms();
    }
    static HuntSpawnManager* Manager() {
        return static_cast<HuntSpawnManager*>(World::Get().FindObjectOfType(HuntSpawnManager::StaticType()));
    }
    static std::vector<const std::vector<Ref<WaypointGroup>>*> Sets(const HuntSpawnManager& m) {
        return {&m.enemiesWaypoints, &m.enemiesWaypoints1, &m.enemiesWaypoints2, &m.enemiesWaypoints3};
    }

    // Scenery only: what a walker would bump into, not the people on the map.
    static bool Scenery(const Collider* c) {
        if (!c || c->isTrigger) return false;
        const GameObject* go = c->gameObject;
        return !go->GetComponentInParent<AI>() && !go->GetComponentInParent<CharacterController>();
    }
    static std::string Blocker(Vector3 centre, float radius) {
        for (Collider* c : Physics::OverlapSphere(centre, radius))
            if (Scenery(c)) return c->gameObject->path();
        return "";
    }
    // Room for a body 0.4 round from the knees to above the head.
    static std::string Crowded(Vector3 feet) {
        for (float h : {0.6f, 1.2f, 1.8f})
            if (std::string b = Blocker(feet + Vector3::up * h, 0.4f); !b.empty()) return b;
        return "";
    }
    // The scenery's top under the point (people standing there do not count).
    static bool GroundAt(Vector3 feet, float& y) {
        const RaycastHit* top = nullptr;
        const auto hits = Physics::RaycastAll(feet + Vector3::up * 3.0f, Vector3::down, 6.0f);
        for (const RaycastHit& hit : hits)
            if (Scenery(hit.collider) && (!top || hit.distance < top->distance)) top = &hit;
        if (!top) return false;
        y = top->point.y;
        return top->normal.y > 0.9f;
    }
    // The first piece of scenery on the straight line, or "".
    static std::string InTheWay(Vector3 a, Vector3 b) {
        const Vector3 d = b - a;
        const float length = d.magnitude();
        if (length < 1e-3f) return "";
        for (const RaycastHit& hit : Physics::RaycastAll(a, d / length, length))
            if (Scenery(hit.collider)) return hit.collider->gameObject->path();
        return "";
    }

    TempDir data;
};

TEST_P(HuntMap, LoadsWithTheMissionWiredAndPlaysQuietly) {
    Load();
    EXPECT_EQ(Complaints(), "") << "while loading";

    GameObject* commando = GameObject::Find("FPS Player");
    ASSERT_NE(commando, nullptr);
    EXPECT_NE(commando->GetComponent<FPSPlayer>(), nullptr);
    GameObject* camera = GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponentInChildren<Navigation>(), nullptr) << "the radar rides on the main camera";
    GameObject* hud = GameObject::Find(MyGame_Script::UiObjectName);
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->GetComponent<MyGame_Script>(), nullptr);

    HuntSpawnManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->player.get(), commando);
    ASSERT_TRUE(m->enemyPref);
    EXPECT_NE(m->enemyPref->GetComponent<AI>(), nullptr);
    EXPECT_NE(m->enemyPref->GetComponent<CharacterDamage>(), nullptr);
    EXPECT_GE(m->playerPosition.size(), 7u);
    for (const auto* set : Sets(*m)) {
        EXPECT_GE(set->size(), 14u) << "a route set needs a group for every soldier of the largest band";
        for (const Ref<WaypointGroup>& g : *set) {
            ASSERT_TRUE(g);
            EXPECT_GE(g->Points().size(), 2u) << g->gameObject->path();
        }
    }

    // Level 1: one terrorist on the first group, alive and on his route.
    EXPECT_EQ(MyGame_Script::TotalEnemies, 1);
    const auto soldiers = World::Get().FindObjectsOfType(AI::StaticType());
    ASSERT_EQ(soldiers.size(), 1u);
    auto* ai = static_cast<AI*>(soldiers[0]);
    EXPECT_EQ(ai->waypointGroup.get(), m->enemiesWaypoints[0].get());
    EXPECT_EQ(ai->gameObject->tag, "Flesh");
    // He appears on the first point of his route, on his feet (his origin is 1 above them).
    const Vector3 first = ai->waypointGroup->Points().front();
    EXPECT_LT(Vector3::Distance(ai->transform->position(), first + Vector3::up), 0.05f);

    Seconds(3.0f);
    EXPECT_NEAR(ai->transform->position().y, first.y + 1.0f, 0.05f) << "sunk into the ground or floating";
    EXPECT_EQ(Complaints(), "") << "while playing";
    EXPECT_EQ(SceneManager::GetActiveScene().name, GetParam());
}

TEST_P(HuntMap, WaypointsAndStartsStandOnOpenGroundAndEveryLegIsAStraightWalk) {
    Load();
    HuntSpawnManager* m = Manager();
    ASSERT_NE(m, nullptr);
    std::vector<Vector3> all;
    for (const auto* set : Sets(*m))
        for (const Ref<WaypointGroup>& g : *set) {
            ASSERT_TRUE(g);
            const std::vector<Vector3> points = g->Points();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vector3 p = points[i];
                all.push_back(p);
                float y = 0.0f;
                ASSERT_TRUE(GroundAt(p, y)) << g->gameObject->path() << " point " << i;
                EXPECT_NEAR(y, p.y, 0.05f) << g->gameObject->path() << " point " << i;
                EXPECT_EQ(Crowded(p), "") << g->gameObject->path() << " point " << i;
                // The patrol comes round from the last point to the first.
                const Vector3 next = points[(i + 1) % points.size()];
                for (float h : {0.4f, 1.0f, 1.7f})
                    for (float side : {-0.4f, 0.4f}) {
                        Vector3 across = Vector3::Cross(Vector3::up, next - p);
                        across = across.sqrMagnitude() > 0 ? across.normalized() * side : Vector3::zero;
                        EXPECT_EQ(InTheWay(p + Vector3::up * h + across, next + Vector3::up * h + across), "")
                            << g->gameObject->path() << " leg " << i;
                    }
            }
        }

    for (std::size_t s = 0; s < m->playerPosition.size(); ++s) {
        ASSERT_TRUE(m->playerPosition[s]) << s;
        const Vector3 origin = m->playerPosition[s]->transform()->position();
        const Vector3 feet = origin + Vector3::down;  // the commando's capsule is 2 high round its origin
        float y = 0.0f;
        ASSERT_TRUE(GroundAt(feet, y)) << "start " << s;
        EXPECT_NEAR(y, feet.y, 0.1f) << "start " << s;
        EXPECT_EQ(Crowded(feet), "") << "start " << s;
        // From the eye, some waypoint is in plain view within a rifle's reach.
        const Vector3 eye = feet + Vector3::up * 1.7f;
        int seen = 0;
        for (const Vector3& p : all)
            if (Vector3::Distance(eye, p) < 45.0f && InTheWay(eye, p + Vector3::up * 1.2f).empty()) ++seen;
        EXPECT_GT(seen, 0) << "start " << s << " sees no route";
    }
}

TEST_P(HuntMap, TheWallClosesTheMapAllRound) {
    Load();
    // From just inside each edge, a walker heading out meets something solid at the edge.
    const float half = 40.0f;
    struct Edge {
        Vector3 along, out;
    };
    for (const Edge& e : {Edge{Vector3::right, Vector3::forward}, Edge{Vector3::right, Vector3::back},
                          Edge{Vector3::forward, Vector3::right}, Edge{Vector3::forward, Vector3::left}})
        for (float t = -half + 0.5f; t < half; t += 2.0f)
            for (float h : {0.5f, 1.8f, 3.5f}) {
                const Vector3 start = e.along * t + e.out * (half - 3.0f) + Vector3::up * h;
                RaycastHit hit;
                const bool stopped = Physics::Raycast(start, e.out, hit, 4.0f) && Scenery(hit.collider);
                EXPECT_TRUE(stopped) << "open at " << t << " height " << h << " heading " << e.out.x << "," << e.out.z;
            }
}

TEST_P(HuntMap, TheTerroristPatrolsSpotsAndShootsTheCommando) {
    Load();
    auto soldiers = World::Get().FindObjectsOfType(AI::StaticType());
    ASSERT_EQ(soldiers.size(), 1u);
    auto* ai = static_cast<AI*>(soldiers[0]);
    // The commando stands at the first start, which looks down the lane of the first route
    // (a map's manager may have drawn another start for level 1).
    HuntSpawnManager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->playerPosition.empty());
    auto* player = GameObject::Find("FPS Player")->GetComponent<FPSPlayer>();
    player->transform->SetPosition(m->playerPosition[0]->transform()->position());
    Physics::SyncTransforms();
    const Vector3 spawn = ai->transform->position();
    const float full = player->hitPoints;

    bool patrolled = false, attacked = false;
    for (int second = 0; second < 60 && !(patrolled && player->hitPoints < full); ++second) {
        Seconds(1.0f);
        patrolled = patrolled || Vector3::Distance(ai->transform->position(), spawn) > 3.0f;
        attacked = attacked || ai->state() == AIState::Attack || ai->shotsFired() > 0;
    }
    EXPECT_TRUE(patrolled) << "he never left his post";
    EXPECT_TRUE(attacked) << "he never went for the commando standing at the start";
    EXPECT_LT(player->hitPoints, full) << "none of his shots reached the commando";
}

// The largest band (fourteen terrorists, levels 101 and up) fits every start's route set: each
// soldier has a route of his own, a name of his own, and stands on his feet.
TEST_P(HuntMap, TheLargestBandFitsWhicheverStartIsDrawn) {
    for (int seed = 1; seed <= 12; ++seed) {
        GameState::ResetAll();
        Log::ClearRing();
        Random::InitState(seed);
        PlayerPrefs::SetInt("SelectLevel", 101);
        Objective::levelEnemies = 14;
        Load();
        EXPECT_EQ(Complaints(), "") << "seed " << seed;
        EXPECT_EQ(MyGame_Script::TotalEnemies, 14) << "seed " << seed;
        const auto soldiers = World::Get().FindObjectsOfType(AI::StaticType());
        ASSERT_EQ(soldiers.size(), 14u) << "seed " << seed;
        std::set<std::string> names;
        std::set<const WaypointGroup*> routes;
        for (Component* c : soldiers) {
            names.insert(c->gameObject->name);
            routes.insert(static_cast<AI*>(c)->waypointGroup.get());
        }
        EXPECT_EQ(names.size(), 14u) << "seed " << seed;
        EXPECT_EQ(routes.size(), 14u) << "seed " << seed;
        EXPECT_EQ(names.count("Terrorist 1") + names.count("Terrorist 14"), 2u);
        Seconds(2.0f);
        for (Component* c : soldiers) {
            const Vector3 at = c->transform->position();
            float ground = 0.0f;
            ASSERT_TRUE(GroundAt(at + Vector3::down, ground)) << c->gameObject->name;
            EXPECT_NEAR(at.y, ground + 1.0f, 0.05f) << c->gameObject->name << " seed " << seed;
        }
        EXPECT_EQ(Complaints(), "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, HuntMap, ::testing::ValuesIn(kMaps));

}  // namespace
