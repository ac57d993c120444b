// One frame of the world with 10,000 moving scripts, beside the limit: the plainest loop doing
// the same work, a virtual Update on each of 10,000 heap objects of one type moving its
// position once. Two loops between them tell what the frame adds: the same movers with real
// virtual calls, and those laid out in memory as the world's objects are.
//
// Figures (release, one run of BM_FrameOverPlainLoop on a shared machine): frame 40 us, limit
// 14 us, ratio 2.8x; real calls 22 us, world layout 47 us. Before, the baseline was the loop
// with real calls (a call and return per object on top of the limit's work): frame 38 us
// beside 22 us, printed as 1.8x.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

namespace {

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60;

}  // namespace

class BenchMover : public MonoBehaviour {
    LS_OBJECT(BenchMover, MonoBehaviour)
public:
    Vector3 velocity{1.0f, 0.0f, 0.5f};
    void Update() override {
        transform->SetLocalPosition(transform->localPosition() + velocity * Time::deltaTime);
    }
};

LS_REGISTER(BenchMover)
void BenchMover::Reflect(TypeBuilder<BenchMover>& t) {
    t.LS_FIELD(velocity);
}

namespace {

// The limit: the plainest loop doing the same work, virtual Update calls on heap objects of one
// mover type, each object moved once. The compiler sees that one type and runs the body in
// place of the call, as for any such loop over one known type; the world's frame, over many
// types, cannot.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

struct PlainMover final : PlainBase {
    Vector3 position;
    Vector3 velocity{1.0f, 0.0f, 0.5f};
    void Update() override { position = position + velocity * Time::deltaTime; }
};

// Two steps from the limit towards the world. The same movers with real virtual calls: with
// two mover types on this base the compiler cannot guess the target, as in the world's loop.
struct CalledBase {
    virtual ~CalledBase() = default;
    virtual void Update() = 0;
};

struct CalledMover final : CalledBase {
    Vector3 position;
    Vector3 velocity{1.0f, 0.0f, 0.5f};
    void Update() override { position = position + velocity * Time::deltaTime; }
};

// And the called loop laid out in memory as the world's objects are: each mover reaches a
// separately allocated transform, with an object record and small buffers in between.
struct SpreadTransform {
    char header[80];  // what a component carries before its own fields
    Vector3 position;
    char rest[100];
};

struct SpreadMover final : CalledBase {
    char header[72];
    SpreadTransform* transform = nullptr;
    Vector3 velocity{1.0f, 0.0f, 0.5f};
    void Update() override { transform->position = transform->position + velocity * Time::deltaTime; }
};

struct SpreadWorld {
    std::vector<std::unique_ptr<CalledBase>> movers;
    std::vector<std::unique_ptr<SpreadTransform>> transforms;
    std::vector<std::unique_ptr<char[]>> records;
};

SpreadWorld BuildSpread() {
    SpreadWorld w;
    for (int i = 0; i < kCount; ++i) {
        w.records.emplace_back(new char[160]);  // the object record with its name and tag
        w.transforms.push_back(std::make_unique<SpreadTransform>());
        w.records.emplace_back(new char[16]);   // its component list
        auto m = std::make_unique<SpreadMover>();
        m->transform = w.transforms.back().get();
        w.movers.push_back(std::move(m));
        w.records.emplace_back(new char[16]);
    }
    return w;
}

void BuildWorld() {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
    for (int i = 0; i < kCount; ++i) {
        auto* go = new GameObject("Mover");
        go->transform()->SetLocalPosition({float(i), 0.0f, 0.0f});
        go->AddComponent<BenchMover>();
    }
    World::Get().Frame(kFrame);  // every Start done
}

template <class Base, class Mover>
std::vector<std::unique_ptr<Base>> BuildPlain() {
    std::vector<std::unique_ptr<Base>> list;
    list.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        auto m = std::make_unique<Mover>();
        m->position = {float(i), 0.0f, 0.0f};
        list.push_back(std::move(m));
    }
    return list;
}

template <class Base>
void RunPlain(std::vector<std::unique_ptr<Base>>& list) {
    for (auto& m : list) m->Update();
    benchmark::ClobberMemory();
}

void BM_WorldFrame(benchmark::State& state) {
    BuildWorld();
    for (auto _ : state) World::Get().Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
    World::Reset();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    auto list = BuildPlain<PlainBase, PlainMover>();
    Time::deltaTime = float(kFrame);
    for (auto _ : state) RunPlain(list);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopWorldLayout(benchmark::State& state) {
    SpreadWorld w = BuildSpread();
    Time::deltaTime = float(kFrame);
    for (auto _ : state) RunPlain(w.movers);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainLoopWorldLayout)->Unit(benchmark::kMicrosecond);

// All side by side in one run, so the ratio compares like with like (same machine state). The
// time shown is that of a whole batch; the counters give one pass of each.
void BM_FrameOverPlainLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BuildWorld();
    auto list = BuildPlain<PlainBase, PlainMover>();
    auto called = BuildPlain<CalledBase, CalledMover>();
    SpreadWorld spread = BuildSpread();
    double frameSeconds = 0.0, plainSeconds = 0.0, calledSeconds = 0.0, spreadSeconds = 0.0;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    // Each in a batch of its own, so none runs with caches the others have just filled.
    constexpr int kBatch = 16;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) World::Get().Frame(kFrame);
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) RunPlain(list);
        const auto t2 = Clock::now();
        for (int i = 0; i < kBatch; ++i) RunPlain(called);
        const auto t3 = Clock::now();
        for (int i = 0; i < kBatch; ++i) RunPlain(spread.movers);
        const auto t4 = Clock::now();
        frameSeconds += seconds(t0, t1);
        plainSeconds += seconds(t1, t2);
        calledSeconds += seconds(t2, t3);
        spreadSeconds += seconds(t3, t4);
    }
    const double n = double(state.iterations()) * kBatch;
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["limit_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0.0 ? frameSeconds / plainSeconds : 0.0;
    // What the frame's own loop adds to the limit: real calls, then the world's memory layout.
    state.counters["called_us"] = calledSeconds / n * 1e6;
    state.counters["layout_us"] = spreadSeconds / n * 1e6;
    World::Reset();
}
BENCHMARK(BM_FrameOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
