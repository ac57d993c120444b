// The hunt radar: one drawing call's plan (tag lookups, range tests, marker placement) on a
// world the size of a hunt map with the largest band, beside the two tag lookups alone over
// the same world, which every plan must make at least once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "actors/Navigation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct Lcg {
    uint32_t s = 4242;
    float Range(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
    }
};

// 600 untagged scenery objects, 14 soldiers alive, 6 dead, a camera with the radar.
Navigation* HuntWorld() {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
    Lcg rng;
    for (int i = 0; i < 600; ++i)
        (new GameObject("Crate"))->transform()->SetPosition({rng.Range(-80, 80), 0, rng.Range(-80, 80)});
    for (int i = 0; i < 20; ++i) {
        auto* go = new GameObject("Soldier");
        go->tag = i < 14 ? "Flesh" : "Dead";
        go->transform()->SetPosition({rng.Range(-120, 120), 0, rng.Range(-120, 120)});
    }
    const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    Texture::Register("BenchRadarMarker", 16, 16, pixels);
    auto* nav = (new GameObject("Main Camera"))->AddComponent<Navigation>();
    nav->EnemyTag = {"Flesh", "Dead"};
    nav->Navtexture = {"BenchRadarMarker", "BenchRadarMarker"};
    nav->NavBG = nav->NavCompass = "BenchRadarMarker";
    nav->isMapShown = true;
    return nav;
}

void BM_RadarPlan(benchmark::State& state) {
    Navigation* nav = HuntWorld();
    std::size_t draws = 0;
    for (auto _ : state) {
        auto plan = nav->Plan();
        draws = plan.size();
        benchmark::DoNotOptimize(plan.data());
    }
    state.counters["draws"] = double(draws);
    World::Reset();
}
BENCHMARK(BM_RadarPlan);

void BM_TagLookupsOnly(benchmark::State& state) {
    HuntWorld();
    for (auto _ : state) {
        auto live = GameObject::FindGameObjectsWithTag("Flesh");
        auto dead = GameObject::FindGameObjectsWithTag("Dead");
        benchmark::DoNotOptimize(live.data());
        benchmark::DoNotOptimize(dead.data());
    }
    World::Reset();
}
BENCHMARK(BM_TagLookupsOnly);

}  // namespace
