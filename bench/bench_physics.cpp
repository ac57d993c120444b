// Physics: ray casts through our API beside Bullet's own rayTest on the same world, copying a
// template of static colliders many times at one spot, and the cost of one physics step with
// agents, bodies and static colliders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// A small fixed generator, so every run casts the same rays at the same boxes.
struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void Fresh() {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
}

GameObject* Floor() {
    auto* go = new GameObject("Floor");
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return go;
}

// 300 boxes of assorted sizes scattered over a 100 x 100 area.
void StaticBoxes(Lcg& rng, int count = 300) {
    for (int i = 0; i < count; ++i) {
        auto* go = new GameObject("Crate");
        go->transform()->SetPosition({rng.Range(-50, 50), rng.Range(0, 3), rng.Range(-50, 50)});
        go->transform()->SetEulerAngles({0, rng.Range(0, 360), 0});
        go->AddComponent<BoxCollider>()->size = {rng.Range(0.5f, 4), rng.Range(0.5f, 4), rng.Range(0.5f, 4)};
    }
}

struct RaySet {
    std::vector<Vector3> from, dir;
};

RaySet Rays(Lcg& rng, int count) {
    RaySet r;
    for (int i = 0; i < count; ++i) {
        r.from.push_back({rng.Range(-50, 50), rng.Range(0.2f, 3), rng.Range(-50, 50)});
        r.dir.push_back(Vector3{rng.Range(-1, 1), rng.Range(-0.2f, 0.2f), rng.Range(-1, 1)}.normalized());
    }
    return r;
}

constexpr int kRays = 100000;
constexpr float kRayLength = 200.0f;

int CastOurs(const RaySet& rays) {
    int hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i) hits += Physics::Raycast(rays.from[i], rays.dir[i], hit, kRayLength);
    return hits;
}

int CastBullet(const RaySet& rays) {
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        const btVector3 a = ToBt(rays.from[i]), b = ToBt(rays.from[i] + rays.dir[i] * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        world.rayTest(a, b, cb);
        hits += cb.hasHit();
    }
    return hits;
}

// Both in one run, timed back to back: rays per second of each and our share of Bullet's speed.
void BM_Raycast100k_OursBesideBullet(benchmark::State& state) {
    Fresh();
    Lcg rng;
    StaticBoxes(rng);
    const RaySet rays = Rays(rng, kRays);
    Physics::SyncTransforms();
    double ours = 0, bullet = 0;
    int hitsOurs = 0, hitsBullet = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        hitsOurs = CastOurs(rays);
        const auto t1 = std::chrono::steady_clock::now();
        hitsBullet = CastBullet(rays);
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bullet += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations()) * kRays;
    state.counters["ours_Mrays_s"] = n / ours / 1e6;
    state.counters["bullet_Mrays_s"] = n / bullet / 1e6;
    state.counters["ours_time_x_bullet"] = ours / bullet;
    state.counters["hits_ours"] = hitsOurs;
    state.counters["hits_bullet"] = hitsBullet;
    // Bullet's test also reports rays that start inside a box; ours (like the engine the game
    // was written for) does not. This counts them, to account for the difference in hits.
    int inside = 0;
    for (int i = 0; i < kRays; ++i) inside += Physics::CheckSphere(rays.from[i], 1e-3f);
    state.counters["rays_from_inside"] = inside;
    World::Reset();
}
BENCHMARK(BM_Raycast100k_OursBesideBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RaycastAll100k(benchmark::State& state) {
    Fresh();
    Lcg rng;
    StaticBoxes(rng);
    const RaySet rays = Rays(rng, kRays);
    Physics::SyncTransforms();
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) hits += Physics::RaycastAll(rays.from[i], rays.dir[i], kRayLength).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRays);
    World::Reset();
}
BENCHMARK(BM_RaycastAll100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A template carrying 7 static colliders, copied 200 times onto one spot: 1400 overlapping
// static colliders join the world (the copies and their entry into Bullet are timed).
GameObject* StaticTemplate() {
    World& w = World::Get();
    w.SetTargetScene(w.templateScene());
    auto* root = new GameObject("Barricade");
    root->AddComponent<BoxCollider>()->size = {4, 1, 1};
    for (int i = 0; i < 6; ++i) {
        auto* part = new GameObject("Part");
        part->transform()->SetParent(root->transform(), false);
        part->transform()->SetLocalPosition({float(i) * 0.3f - 0.75f, 0.5f, 0});
        if (i % 2) part->AddComponent<SphereCollider>();
        else part->AddComponent<BoxCollider>();
    }
    w.SetTargetScene(nullptr);
    return root;
}

void BM_SpawnTemplateOf7StaticColliders200AtOneSpot(benchmark::State& state) {
    Fresh();
    Floor();
    GameObject* tmpl = StaticTemplate();
    std::vector<GameObject*> copies(200);
    for (auto _ : state) {
        for (GameObject*& c : copies) c = Object::Instantiate(tmpl, {0, 0, 0}, Quaternion::identity);
        Physics::SyncTransforms();  // every collider is in Bullet's world from here
        state.PauseTiming();
        for (GameObject* c : copies) Object::DestroyImmediate(c);
        World::Get().Frame(0.02);
        state.ResumeTiming();
    }
    World::Reset();
}
BENCHMARK(BM_SpawnTemplateOf7StaticColliders200AtOneSpot)->Unit(benchmark::kMillisecond);

// The step right after that spawn: the overlapping statics must not cost pair tests.
void BM_FirstStepAfterSpawning1400OverlappingStatics(benchmark::State& state) {
    Fresh();
    Floor();
    GameObject* tmpl = StaticTemplate();
    std::vector<GameObject*> copies(200);
    for (auto _ : state) {
        state.PauseTiming();
        for (GameObject*& c : copies) c = Object::Instantiate(tmpl, {0, 0, 0}, Quaternion::identity);
        Physics::SyncTransforms();
        state.ResumeTiming();
        Physics::Simulate(0.02f);
        state.PauseTiming();
        for (GameObject* c : copies) Object::DestroyImmediate(c);
        state.ResumeTiming();
    }
    World::Reset();
}
BENCHMARK(BM_FirstStepAfterSpawning1400OverlappingStatics)->Unit(benchmark::kMicrosecond);

// 14 agents walking between random points, 50 boxes falling and tumbling, 300 static boxes.
void BM_StepWith14Agents50Bodies300Statics(benchmark::State& state) {
    Fresh();
    Lcg rng;
    Floor();
    StaticBoxes(rng);
    for (int i = 0; i < 50; ++i) {
        auto* go = new GameObject("Body");
        go->transform()->SetPosition({rng.Range(-40, 40), rng.Range(2, 12), rng.Range(-40, 40)});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 14; ++i) {
        auto* go = new GameObject("Agent");
        go->transform()->SetPosition({rng.Range(-40, 40), 0, rng.Range(-40, 40)});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 4.0f;
        agents.push_back(a);
    }
    auto retarget = [&] {
        for (NavMeshAgent* a : agents)
            if (!a->hasPath()) {
                const Vector3 p = a->transform->position();
                a->SetDestination({p.x + rng.Range(-8, 8), 0, p.z + rng.Range(-8, 8)});
            }
    };
    retarget();
    for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);  // settle the first contacts
    for (auto _ : state) {
        retarget();
        Physics::Simulate(0.02f);
    }
    World::Reset();
}
BENCHMARK(BM_StepWith14Agents50Bodies300Statics)->Unit(benchmark::kMicrosecond);

}  // namespace
