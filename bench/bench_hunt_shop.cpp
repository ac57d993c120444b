// The hunt shop's panel switches in "Endless_Selection", headless: the weapon shop handing over
// to the companion panel (its opening lays out the map buttons and the dog on the turntable)
// and back (the shop's opening relabels every weapon and item), each switch timed with the
// frame that follows it. Beside it, the limit: a frame of the same scene with no switch.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <filesystem>
#include <string>

#include "../tests/support/GameStatics.h"
#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace {

using benchclock::Clock;
using benchclock::Seconds;

void BM_HuntShopPanelSwitch(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-hunt-shop";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.scene = "Endless_Selection";
    o.dataDir = dir.string();
    o.seed = 1;
    ResetMissionStatics();
    app::App game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) game.Step();
    // The panels start hidden: found under the canvas, not among live objects.
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    auto panel = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = canvas ? canvas->transform()->Find(name) : nullptr;
        return t ? t->gameObject : nullptr;
    };
    engine::GameObject* shop = panel("Weapon Shop");
    engine::GameObject* dogs = panel("Companion Panel");
    engine::GameObject* menu = panel("Hunt Menu");
    if (!shop || !dogs || !menu) {
        state.SkipWithError("the shop panels are not in the scene");
        return;
    }
    menu->SetActive(false);
    shop->SetActive(true);
    game.Step();
    double toDogs = 0, toShop = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        shop->SetActive(false);
        dogs->SetActive(true);
        game.Step();
        const auto t1 = Clock::now();
        dogs->SetActive(false);
        shop->SetActive(true);
        game.Step();
        const auto t2 = Clock::now();
        game.Step();
        const auto t3 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        toDogs += Seconds(t0, t1);
        toShop += Seconds(t1, t2);
        plain += Seconds(t2, t3);
    }
    const double n = double(state.iterations());
    state.counters["shop_to_companions_ms"] = toDogs / n * 1e3;
    state.counters["companions_to_shop_ms"] = toShop / n * 1e3;
    state.counters["limit_plain_frame_ms"] = plain / n * 1e3;
    game.Shutdown();
}
BENCHMARK(BM_HuntShopPanelSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
