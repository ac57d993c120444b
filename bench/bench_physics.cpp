// Physics: ray casts through our API beside Bullet's own tests on the same world and rays,
// copying a template of static colliders many times at one spot beside Bullet's own objects of
// the same shapes, the first physics step after such a copy beside the next step, and one step
// with agents, bodies and static colliders.
//
// Figures (release, a shared machine). The ray casts run over 300 boxes turned every way in a
// 60 m cube, 60 m rays from points outside every box: nearest hit 1.26 M rays/s beside
// Bullet's 0.76 M (0.60 of its time), every hit 1.25 M beside 0.73 M. The 200 copies 3.9 ms
// beside 2.5 ms for Bullet's own objects of the same shapes entered at the same spots (1.5x).
// The first step after the copies 20-27 us beside 17-20 us for the next one (100 rounds); the
// program runs 5 s. Before, the rays ran over boxes in a 3 m slab, 200 m long, 8% of them
// from inside a box (0.37 of Bullet's time), every-hit casts and the copies had no limit
// beside them, and the first step's case copied and destroyed the template untimed for as
// many rounds as its 24 us step needed (28,893): the program ran 192 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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

// The ray-cast scene: 300 boxes, turned every way, filling a 60 m cube.
constexpr float kHalf = 30.0f;

void BoxesInCube(Lcg& rng, int count = 300) {
    for (int i = 0; i < count; ++i) {
        auto* go = new GameObject("Crate");
        go->transform()->SetPosition({rng.Range(-kHalf, kHalf), rng.Range(-kHalf, kHalf), rng.Range(-kHalf, kHalf)});
        go->transform()->SetEulerAngles({rng.Range(0, 360), rng.Range(0, 360), rng.Range(0, 360)});
        go->AddComponent<BoxCollider>()->size = {rng.Range(0.5f, 4), rng.Range(0.5f, 4), rng.Range(0.5f, 4)};
    }
}

struct RaySet {
    std::vector<Vector3> from, dir;
};

// Rays from points of the cube in every direction. A start inside a box is drawn again: ours
// (like the engine the game was written for) reports no hit for such a ray and Bullet's test
// may, so only rays both must answer alike are cast.
RaySet Rays(Lcg& rng, int count) {
    Physics::SyncTransforms();
    RaySet r;
    while (int(r.from.size()) < count) {
        const Vector3 from{rng.Range(-kHalf, kHalf), rng.Range(-kHalf, kHalf), rng.Range(-kHalf, kHalf)};
        Vector3 d{rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)};
        if (d.sqrMagnitude() > 1.0f || d.sqrMagnitude() < 1e-4f) continue;  // even over the sphere
        if (Physics::CheckSphere(from, 1e-3f)) continue;
        r.from.push_back(from);
        r.dir.push_back(d.normalized());
    }
    return r;
}

constexpr int kRays = 100000;
// Across the cube, the length of a shot in the game's scenes.
constexpr float kRayLength = 60.0f;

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

// Both in one run over the same world and rays, timed back to back: rays per second of each
// and our share of Bullet's speed. The hit counts are printed beside each other: they agree to
// within 2% (a few hundred rays that graze a box).
// Casts every ray of one set with ours and with Bullet's test over the same world, timing each
// side apart, and prints both rates, their ratio and the hits each found.
void OursBesideBullet(benchmark::State& state, int (*ours)(const RaySet&), int (*bullet)(const RaySet&)) {
    Fresh();
    Lcg rng;
    BoxesInCube(rng);
    const RaySet rays = Rays(rng, kRays);
    double oursTime = 0, bulletTime = 0;
    int hitsOurs = 0, hitsBullet = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        hitsOurs = ours(rays);
        const auto t1 = std::chrono::steady_clock::now();
        hitsBullet = bullet(rays);
        const auto t2 = std::chrono::steady_clock::now();
        oursTime += std::chrono::duration<double>(t1 - t0).count();
        bulletTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations()) * kRays;
    state.counters["ours_Mrays_s"] = n / oursTime / 1e6;
    state.counters["bullet_Mrays_s"] = n / bulletTime / 1e6;
    state.counters["ours_time_x_bullet"] = oursTime / bulletTime;
    state.counters["hits_ours"] = hitsOurs;
    state.counters["hits_bullet"] = hitsBullet;
    World::Reset();
}

void BM_Raycast100k_OursBesideBullet(benchmark::State& state) { OursBesideBullet(state, CastOurs, CastBullet); }
BENCHMARK(BM_Raycast100k_OursBesideBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

int CastAllOurs(const RaySet& rays) {
    int hits = 0;
    for (int i = 0; i < kRays; ++i) hits += int(Physics::RaycastAll(rays.from[i], rays.dir[i], kRayLength).size());
    return hits;
}

int CastAllBullet(const RaySet& rays) {
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        const btVector3 a = ToBt(rays.from[i]), b = ToBt(rays.from[i] + rays.dir[i] * kRayLength);
        btCollisionWorld::AllHitsRayResultCallback cb(a, b);
        world.rayTest(a, b, cb);
        hits += cb.m_collisionObjects.size();
    }
    return hits;
}

// Every hit along each ray, ours (sorted by distance, one per collider) beside Bullet's
// all-hits test (unsorted) over the same world and rays.
void BM_RaycastAll100k_OursBesideBullet(benchmark::State& state) {
    OursBesideBullet(state, CastAllOurs, CastAllBullet);
}
BENCHMARK(BM_RaycastAll100k_OursBesideBullet)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// The limit beside the copies: Bullet's own objects for the same 1400 shapes, each with a shape
// of its own, entered into the same world at the same spots.
struct BulletCopies {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

void AddBulletCopies(BulletCopies& c, int count) {
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    for (int k = 0; k < count; ++k) {
        auto add = [&](btCollisionShape* shape, btVector3 at) {
            c.shapes.emplace_back(shape);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            c.objects.push_back(std::move(o));
        };
        add(new btBoxShape({2, 0.5f, 0.5f}), {0, 0, 0});
        for (int i = 0; i < 6; ++i) {
            const btVector3 at(float(i) * 0.3f - 0.75f, 0.5f, 0);
            if (i % 2) add(new btSphereShape(0.5f), at);
            else add(new btBoxShape({0.5f, 0.5f, 0.5f}), at);
        }
    }
}

void RemoveBulletCopies(BulletCopies& c) {
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    for (auto& o : c.objects) world.removeCollisionObject(o.get());
    c.objects.clear();
    c.shapes.clear();
}

void BM_SpawnTemplateOf7StaticColliders200AtOneSpot(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fresh();
    Floor();
    GameObject* tmpl = StaticTemplate();
    std::vector<GameObject*> copies(200);
    BulletCopies plain;
    double ours = 0, limit = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (GameObject*& c : copies) c = Object::Instantiate(tmpl, {0, 0, 0}, Quaternion::identity);
        Physics::SyncTransforms();  // every collider is in Bullet's world from here
        const auto t1 = Clock::now();
        for (GameObject* c : copies) Object::DestroyImmediate(c);
        World::Get().Frame(0.02);
        const auto t2 = Clock::now();
        AddBulletCopies(plain, int(copies.size()));
        const auto t3 = Clock::now();
        RemoveBulletCopies(plain);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours += std::chrono::duration<double>(t1 - t0).count();
        limit += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["limit_bullet_objects_ms"] = limit / n * 1e3;
    state.counters["ratio"] = limit > 0 ? ours / limit : 0.0;
    World::Reset();
}
BENCHMARK(BM_SpawnTemplateOf7StaticColliders200AtOneSpot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The step right after that spawn, beside its limit: the next step of the same world, whose
// pairs are known. The overlapping statics must not cost pair tests. Each first step needs
// 1400 new colliders, so the count of steps is fixed: the spawns, not the step, take the time.
void BM_FirstStepAfterSpawning1400OverlappingStatics(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fresh();
    Floor();
    GameObject* tmpl = StaticTemplate();
    std::vector<GameObject*> copies(200);
    double first = 0, next = 0;
    for (auto _ : state) {
        for (GameObject*& c : copies) c = Object::Instantiate(tmpl, {0, 0, 0}, Quaternion::identity);
        Physics::SyncTransforms();
        const auto t0 = Clock::now();
        Physics::Simulate(0.02f);
        const auto t1 = Clock::now();
        Physics::Simulate(0.02f);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        first += std::chrono::duration<double>(t1 - t0).count();
        next += std::chrono::duration<double>(t2 - t1).count();
        for (GameObject* c : copies) Object::DestroyImmediate(c);
    }
    const double n = double(state.iterations());
    state.counters["first_step_us"] = first / n * 1e6;
    state.counters["limit_next_step_us"] = next / n * 1e6;
    state.counters["ratio"] = next > 0 ? first / next : 0.0;
    World::Reset();
}
BENCHMARK(BM_FirstStepAfterSpawning1400OverlappingStatics)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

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
