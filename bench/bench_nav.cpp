// Path planning on a hunt-sized map: a 120 x 120 m yard with 40 crates and walls for cover.
// Queries per second on the navigation mesh beside the probed grid, the frame cost of 14
// agents steering at once on each, and what building the mesh (all of it, or the tiles one new
// wall reaches) costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

using namespace engine;
using Planner = NavMeshAgent::Planner;

namespace {

struct Lcg {
    uint32_t s = 4242;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

GameObject* Block(const char* name, Vector3 at, Vector3 size, float yaw = 0.0f) {
    auto* go = new GameObject(name);
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({0, yaw, 0});
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// The yard: ground, a fence round it, 28 crates and 12 walls of cover.
void Yard(Lcg& rng) {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
    Block("Ground", {0, -0.5f, 0}, {120, 1, 120});
    for (int side = 0; side < 4; ++side) {
        const float s = side < 2 ? -60.0f : 60.0f;
        Block("Fence", side % 2 ? Vector3{s, 1.5f, 0} : Vector3{0, 1.5f, s}, side % 2 ? Vector3{1, 3, 120} : Vector3{120, 3, 1});
    }
    for (int i = 0; i < 28; ++i) {
        const float w = rng.Range(1.5f, 3.0f);
        Block("Crate", {rng.Range(-50, 50), w * 0.5f, rng.Range(-50, 50)}, {w, w, w}, rng.Range(0, 90));
    }
    for (int i = 0; i < 12; ++i)
        Block("Wall", {rng.Range(-45, 45), 1.5f, rng.Range(-45, 45)}, {rng.Range(6, 16), 3, 0.5f}, rng.Range(0, 180));
}

std::vector<Vector3> Points(Lcg& rng, int n) {
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i) out.push_back({rng.Range(-55, 55), 0, rng.Range(-55, 55)});
    return out;
}

NavMeshAgent* Soldier(Vector3 at) {
    auto* go = new GameObject("Soldier");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->radius = 0.35f;
    a->height = 1.9f;
    a->speed = 4.0f;
    a->acceleration = 20.0f;
    return a;
}

const char* Name(Planner p) { return p == Planner::Grid ? "grid" : "navmesh"; }

// One agent planning from random points to random points across the yard; the first lap pays
// for the grid's probes and the mesh's build, so they are made before the clock starts.
void BM_PathQueries(benchmark::State& state) {
    const Planner planner = Planner(state.range(0));
    NavMeshAgent::planner = planner;
    Lcg rng;
    Yard(rng);
    NavMeshAgent* agent = Soldier({0, 0, 0});
    const std::vector<Vector3> from = Points(rng, 64), to = Points(rng, 64);
    std::size_t i = 0;
    for (; i < from.size(); ++i) {
        agent->Warp(from[i]);
        agent->SetDestination(to[i]);
    }
    float length = 0.0f;
    for (auto _ : state) {
        agent->Warp(from[i % from.size()]);
        agent->SetDestination(to[i % to.size()]);
        length += agent->remainingDistance();
        ++i;
    }
    state.SetLabel(Name(planner));
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["path_m"] = length / float(state.iterations());
    World::Reset();
    NavMeshAgent::planner = Planner::NavMesh;
}
BENCHMARK(BM_PathQueries)->Arg(int(Planner::NavMesh))->Arg(int(Planner::Grid))->Unit(benchmark::kMicrosecond);

// The same with a fresh agent for every query: nothing the grid probed before is known.
void BM_PathQueriesColdAgent(benchmark::State& state) {
    const Planner planner = Planner(state.range(0));
    NavMeshAgent::planner = planner;
    Lcg rng;
    Yard(rng);
    const std::vector<Vector3> from = Points(rng, 64), to = Points(rng, 64);
    Soldier(from[0])->SetDestination(to[0]);  // the mesh is built once for all
    std::size_t i = 0;
    for (auto _ : state) {
        NavMeshAgent* a = Soldier(from[i % from.size()]);
        a->SetDestination(to[i % to.size()]);
        state.PauseTiming();
        Object::DestroyImmediate(a->gameObject);
        state.ResumeTiming();
        ++i;
    }
    state.SetLabel(Name(planner));
    state.SetItemsProcessed(int64_t(state.iterations()));
    World::Reset();
    NavMeshAgent::planner = Planner::NavMesh;
}
BENCHMARK(BM_PathQueriesColdAgent)->Arg(int(Planner::NavMesh))->Arg(int(Planner::Grid))->Unit(benchmark::kMicrosecond);

// 14 soldiers at once, one physics step per iteration: arg 1 picks the planner, arg 2 whether
// they chase a moving point (a new destination every step, as when hunting the player) or
// walk from point to point.
void BM_14AgentsStep(benchmark::State& state) {
    const Planner planner = Planner(state.range(0));
    const bool chase = state.range(1) != 0;
    NavMeshAgent::planner = planner;
    Lcg rng;
    Yard(rng);
    std::vector<NavMeshAgent*> agents;
    for (const Vector3& p : Points(rng, 14)) agents.push_back(Soldier(p));
    const std::vector<Vector3> goals = Points(rng, 256);
    std::size_t next = 0;
    float t = 0.0f;
    auto steer = [&] {
        t += 0.02f;
        const Vector3 player{30.0f * std::cos(t * 0.2f), 0, 30.0f * std::sin(t * 0.2f)};
        for (NavMeshAgent* a : agents) {
            if (chase) a->SetDestination(player);
            else if (!a->hasPath()) a->SetDestination(goals[next++ % goals.size()]);
        }
    };
    for (int i = 0; i < 100; ++i) {
        steer();
        Physics::Simulate(0.02f);
    }
    for (auto _ : state) {
        steer();
        Physics::Simulate(0.02f);
    }
    state.SetLabel(std::string(Name(planner)) + (chase ? " chasing" : " point to point"));
    World::Reset();
    NavMeshAgent::planner = Planner::NavMesh;
}
BENCHMARK(BM_14AgentsStep)
    ->Args({int(Planner::NavMesh), 0})
    ->Args({int(Planner::Grid), 0})
    ->Args({int(Planner::NavMesh), 1})
    ->Args({int(Planner::Grid), 1})
    ->Unit(benchmark::kMicrosecond);

// The whole yard's mesh, from the colliders to the last tile.
void BM_NavMeshBuild(benchmark::State& state) {
    Lcg rng;
    Yard(rng);
    const NavAgentShape shape{0.35f, 1.9f, 0.4f, 45.0f};
    int tiles = 0;
    for (auto _ : state) {
        NavMesh mesh(shape);
        mesh.Update(PhysicsWorld::Get());
        mesh.BuildArea(-61, -61, 61, 61);
        tiles = mesh.tileCount();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = float(tiles);
    World::Reset();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// A wall put up (and taken down again) in the yard: the tiles it reaches are built again.
// Only putting it up is timed.
void BM_NavMeshRebuildAfterAWall(benchmark::State& state) {
    Lcg rng;
    Yard(rng);
    const NavAgentShape shape{0.35f, 1.9f, 0.4f, 45.0f};
    NavMesh& mesh = PhysicsWorld::Get().NavMeshFor(shape);
    mesh.BuildArea(-61, -61, 61, 61);
    const int before = mesh.tilesBuilt();
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* wall = Block("New Wall", {5, 1.5f, 5}, {8, 3, 0.5f});
        PhysicsWorld::Get().Flush();
        state.ResumeTiming();
        mesh.Update(PhysicsWorld::Get());
        mesh.BuildArea(-61, -61, 61, 61);
        state.PauseTiming();
        Object::DestroyImmediate(wall);
        mesh.Update(PhysicsWorld::Get());
        mesh.BuildArea(-61, -61, 61, 61);
        state.ResumeTiming();
    }
    state.counters["tiles_per_change"] = float(mesh.tilesBuilt() - before) / float(2 * state.iterations());
    World::Reset();
}
BENCHMARK(BM_NavMeshRebuildAfterAWall)->Unit(benchmark::kMillisecond);

}  // namespace
