// The hunt maps at their busiest: level 101 and up, fourteen terrorists (the most the band
// draws) and the commando, on each of the six maps (argument: the map's index, 0 "Endless" to
// 5 "Only_de_aztec"). Four measures:
//  - one frame of a mission under way, headless, the terrorists on their patrols and, in the
//    "Chase" case, all of them hunting the commando (their shots do no harm, so the mission
//    goes on); and the same frame in the window at 1280x720 ("fps" is what it allows; the goal
//    is 60);
//  - path planning on the map's own colliders: queries per second between the terrorists'
//    waypoints on the navigation mesh beside the probed grid, and one physics step with
//    fourteen agents steering at once, chasing the commando;
//  - the load of each map from another scene to the end of its first frame, headless and in
//    the window.
// The window cases need a display: run under xvfb-run (make bench does).
//
// Figures (release build, Xvfb with the software renderer, a shared 15-core machine at a load
// of 7 to 17):
//  - headless frame, fourteen terrorists: 60-69 us on patrol, 59-69 us all chasing (the city
//    and snow maps the dearest), some 15,000 frames a second;
//  - window frame at 1280x720: 5-7 ms (140-200 fps) on a quiet moment, on every map, patrol or
//    chase; with the machine busy 9-20 ms (49-110 fps) in some runs. The frame's own work on
//    the main thread is 1.4-1.9 ms throughout: the rest is the software rasterizer's threads
//    waiting for cores. The maps' static boxes are drawn instanced: 4-6 draw calls and
//    400-1,000 triangles a frame after culling, so draw calls are not what a slow frame costs;
//  - path queries between waypoints (paths of 32-37 m): 120,000-205,000 a second on the
//    navigation mesh, 1,000-1,500 a second on the grid (some 150 times fewer);
//  - fourteen agents re-planning to the commando every physics step: 45-58 us a step on the
//    mesh, 71-104 us on the grid;
//  - map load to the end of its first frame: headless 17-19 ms (2.6-3.7 ms the scene file and
//    its objects, 14-16 ms the first frame, mostly building the mesh's tiles round the
//    fourteen spawned soldiers); in the window 24-32 ms (3-4.5 ms and 21-29 ms). The city map
//    (517 renderers) and the desert (215) load alike.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "BenchPlay.h"
#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "kits/character/AI.h"
#include "menus/LevelSelection_Script.h"

namespace {

using benchclock::Clock;
using benchclock::HaveDisplay;
using benchclock::Seconds;
using namespace benchplay;
using Planner = engine::NavMeshAgent::Planner;

constexpr int kLevel = 101;
constexpr int kTerrorists = 14;

std::string MapName(int index) { return std::string(PrefsKeys::HuntMapNames[std::size_t(index)]); }

// What the map selection and the briefing leave behind for the mission: the level, the map
// and the band's count of terrorists.
void Brief(int map) {
    engine::PlayerPrefs::SetInt(PrefsKeys::SelectLevel, kLevel);
    LevelSelection_Script::loadedLevelName = MapName(map);
    Objective::levelEnemies = kTerrorists;
    MyGame_Script::TotalEnemies = 0;
    MyGame_Script::EnemyDie = 0;
}

std::vector<AI*> Terrorists() {
    std::vector<AI*> out;
    for (engine::Component* c : engine::World::Get().FindObjectsOfType(AI::StaticType()))
        out.push_back(static_cast<AI*>(c));
    return out;
}

// Past the objective panel, the mission under way and its soldiers out for a few seconds.
constexpr const char* kIntoPlay = R"(
until interactable "HuntUI/ObjectivePanel/Box/Start" 10
click "HuntUI/ObjectivePanel/Box/Start"
until active "HuntUI/GamePlayPanel" 10
run 3
)";

// A game started on map `map` at the busiest level, in play; false (and the state told) when
// it could not get there.
bool IntoMission(benchmark::State& state, app::App& game, int map, bool chase) {
    std::string error;
    Brief(map);
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!RunSetUp(state, game, kIntoPlay, "into play")) return false;
    const std::vector<AI*> terrorists = Terrorists();
    if (int(terrorists.size()) != kTerrorists) {
        state.SkipWithError(("the map has " + std::to_string(terrorists.size()) + " terrorists, not 14").c_str());
        return false;
    }
    for (AI* ai : terrorists) {
        // Their shots do no harm: the commando stays alive for the whole measure.
        ai->damage = 0.0f;
        // On patrol they stay on their routes however near the commando comes.
        if (chase) ai->huntPlayer = true;
        else ai->sightRange = 0.0f;
    }
    return true;
}

app::Options MapOptions(bool headless, int map) {
    app::Options o = SceneOptions(headless, "longshot-bench-hunt", "Gallery");
    o.scene = MapName(map);
    return o;
}

// Argument 0: map; argument 1: all terrorists chasing the commando.
void MissionFrame(benchmark::State& state, bool headless) {
    if (!headless && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int map = int(state.range(0));
    const bool chase = state.range(1) != 0;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameState::ResetAll();
    app::App game(MapOptions(headless, map));
    if (!IntoMission(state, game, map, chase)) return;
    long long frames = 0;
    double wall = 0, calls = 0, triangles = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.Step();
        const double s = Seconds(t0, Clock::now());
        state.SetIterationTime(s);
        wall += s;
        ++frames;
        calls += engine::Renderer::drawCalls();
        triangles += double(engine::Renderer::trianglesDrawn());
    }
    int chasing = 0, alive = 0;
    for (AI* ai : Terrorists()) {
        ++alive;
        chasing += ai->state() == AIState::Chase || ai->state() == AIState::Attack;
    }
    state.SetLabel(MapName(map) + (chase ? " chase" : " patrol"));
    state.counters["terrorists"] = alive;
    state.counters["chasing_or_attacking"] = chasing;
    if (!headless && frames > 0) {
        state.counters["draw_calls"] = calls / double(frames);
        state.counters["triangles"] = triangles / double(frames);
    }
    if (wall > 0) state.counters["fps"] = double(frames) / wall;
    game.Shutdown();
}
void BM_HuntFrameHeadless(benchmark::State& state) { MissionFrame(state, true); }
void BM_HuntFrameWindow(benchmark::State& state) { MissionFrame(state, false); }
BENCHMARK(BM_HuntFrameHeadless)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);  // 100 game seconds, well inside the mission's clock
BENCHMARK(BM_HuntFrameWindow)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Every waypoint of the map's terrorist routes: where the soldiers walk.
std::vector<engine::Vector3> RoutePoints() {
    std::vector<engine::Vector3> out;
    for (engine::Component* c : engine::World::Get().FindObjectsOfType(WaypointGroup::StaticType()))
        for (const engine::Vector3& p : static_cast<WaypointGroup*>(c)->Points()) out.push_back(p);
    return out;
}

const char* Name(Planner p) { return p == Planner::Grid ? "grid" : "navmesh"; }

// A map loaded headless and stepped once: its colliders in place for the planners.
bool LoadedMap(benchmark::State& state, app::App& game, int map) {
    std::string error;
    Brief(map);
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    game.Step();
    return true;
}

engine::NavMeshAgent* Walker(engine::Vector3 at) {
    auto* go = new engine::GameObject("Bench Walker");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<engine::NavMeshAgent>();
    a->radius = 0.35f;
    a->height = 1.9f;
    a->speed = 4.5f;
    a->acceleration = 20.0f;
    return a;
}

// Argument 0: map; argument 1: planner. One agent planning from waypoint to waypoint across
// the map (each to the one half the list away); the first lap pays for the grid's probes and
// the mesh's build before the clock starts.
void BM_HuntPathQueries(benchmark::State& state) {
    const int map = int(state.range(0));
    const Planner planner = Planner(state.range(1));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameState::ResetAll();
    app::App game(MapOptions(true, map));
    if (!LoadedMap(state, game, map)) return;
    const std::vector<engine::Vector3> points = RoutePoints();
    if (points.size() < 2) {
        state.SkipWithError("the map has no routes");
        return;
    }
    engine::NavMeshAgent::planner = planner;
    engine::NavMeshAgent* agent = Walker(points[0]);
    const std::size_t n = points.size();
    std::size_t i = 0;
    for (; i < n; ++i) {
        agent->Warp(points[i]);
        agent->SetDestination(points[(i + n / 2) % n]);
    }
    float length = 0.0f;
    int found = 0;
    for (auto _ : state) {
        agent->Warp(points[i % n]);
        agent->SetDestination(points[(i + n / 2) % n]);
        length += agent->remainingDistance();
        found += agent->hasPath();
        ++i;
    }
    state.SetLabel(MapName(map) + " " + Name(planner));
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["path_m"] = length / float(state.iterations());
    state.counters["found"] = float(found) / float(state.iterations());
    engine::NavMeshAgent::planner = Planner::NavMesh;
    game.Shutdown();
}
BENCHMARK(BM_HuntPathQueries)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {int(Planner::NavMesh), int(Planner::Grid)}})
    ->Unit(benchmark::kMicrosecond);

// Argument 0: map; argument 1: planner. Fourteen agents on the terrorists' waypoints, each
// given the commando's place (moving round the map's routes) every step, as hunting soldiers
// are; one physics step per iteration.
void BM_Hunt14AgentsStep(benchmark::State& state) {
    const int map = int(state.range(0));
    const Planner planner = Planner(state.range(1));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameState::ResetAll();
    app::App game(MapOptions(true, map));
    if (!LoadedMap(state, game, map)) return;
    // Only the bench's own agents: the map's soldiers out of the way.
    for (AI* ai : Terrorists()) engine::Object::DestroyImmediate(ai->gameObject);
    const std::vector<engine::Vector3> points = RoutePoints();
    if (points.size() < 2) {
        state.SkipWithError("the map has no routes");
        return;
    }
    engine::NavMeshAgent::planner = planner;
    std::vector<engine::NavMeshAgent*> agents;
    for (int k = 0; k < kTerrorists; ++k) agents.push_back(Walker(points[std::size_t(k * 7) % points.size()]));
    int step = 0;
    auto steer = [&] {
        ++step;
        // The quarry moves on to the next waypoint every two seconds.
        const engine::Vector3 quarry = points[std::size_t(step / 100) % points.size()];
        for (engine::NavMeshAgent* a : agents) a->SetDestination(quarry);
    };
    for (int k = 0; k < 100; ++k) {
        steer();
        engine::Physics::Simulate(0.02f);
    }
    for (auto _ : state) {
        steer();
        engine::Physics::Simulate(0.02f);
    }
    state.SetLabel(MapName(map) + " " + Name(planner));
    engine::NavMeshAgent::planner = Planner::NavMesh;
    game.Shutdown();
}
BENCHMARK(BM_Hunt14AgentsStep)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {int(Planner::NavMesh), int(Planner::Grid)}})
    ->Unit(benchmark::kMicrosecond);

// Argument: map. From the gallery to the map's first frame, its fourteen terrorists spawned
// in it.
void Load(benchmark::State& state, bool headless) {
    const int map = int(state.range(0));
    GameState::ResetAll();
    app::Options o = MapOptions(headless, map);
    std::size_t terrorists = 0;
    bool short_ = false;
    SceneLoad(state, o, MapName(map).c_str(), [map] { Brief(map); }, [&] {
        terrorists = Terrorists().size();
        short_ = short_ || terrorists != std::size_t(kTerrorists);
    });
    if (short_) state.SkipWithError(("a load spawned " + std::to_string(terrorists) + " terrorists, not 14").c_str());
    state.counters["terrorists"] = double(terrorists);
}
void BM_HuntLoadHeadless(benchmark::State& state) { Load(state, true); }
void BM_HuntLoadWindow(benchmark::State& state) { Load(state, false); }
BENCHMARK(BM_HuntLoadHeadless)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HuntLoadWindow)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
