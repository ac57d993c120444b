// Copying a 50-object template 200 times (fields, handles inside the copy remapped, Awake and
// OnEnable of every copied script), then destroying the copies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

// One per object: numbers, text, a position and handles to its leader and a buddy.
class BenchSoldier : public MonoBehaviour {
    LS_OBJECT(BenchSoldier, MonoBehaviour)
public:
    int hp = 100;
    float speed = 3.5f;
    std::string callsign;
    Vector3 post;
    Ref<Transform> leader;
    Ref<BenchSoldier> buddy;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// One per group: the list of its soldiers.
class BenchSquad : public MonoBehaviour {
    LS_OBJECT(BenchSquad, MonoBehaviour)
public:
    std::vector<Ref<BenchSoldier>> members;
    float spread = 2.0f;
    void OnEnable() override {}
};

// On the root: the groups, and a handle to an object outside the template.
class BenchCommand : public MonoBehaviour {
    LS_OBJECT(BenchCommand, MonoBehaviour)
public:
    std::vector<Ref<Transform>> groups;
    Ref<GameObject> target;
    std::string orders = "hold";
};

LS_REGISTER(BenchSoldier)
void BenchSoldier::Reflect(TypeBuilder<BenchSoldier>& t) {
    t.LS_FIELD(hp)
        .LS_FIELD(speed)
        .LS_FIELD(callsign)
        .LS_FIELD(post)
        .LS_FIELD(leader)
        .LS_FIELD(buddy);
}

LS_REGISTER(BenchSquad)
void BenchSquad::Reflect(TypeBuilder<BenchSquad>& t) {
    t.LS_FIELD(members).LS_FIELD(spread);
}

LS_REGISTER(BenchCommand)
void BenchCommand::Reflect(TypeBuilder<BenchCommand>& t) {
    t.LS_FIELD(groups)
        .LS_FIELD(target)
        .LS_FIELD(orders);
}

namespace {

constexpr int kCopies = 200;
constexpr int kGroups = 7;
constexpr int kPerGroup = 6;  // 1 root + 7 groups + 42 soldiers = 50 objects

// Appends rather than "text" + to_string(n), which trips a false -Wrestrict in g++ 12.
std::string Numbered(std::string text, int n) { return text.append(std::to_string(n)); }

// Root (Command) -> Group_g (Squad) -> Soldier_g_i (Soldier); every object also has a Soldier.
GameObject* BuildTemplate() {
    World& w = World::Get();
    GameObject* outside = new GameObject("Objective");
    w.SetTargetScene(w.templateScene());
    auto* root = new GameObject("Platoon");
    auto* command = root->AddComponent<BenchCommand>();
    command->target = outside;
    root->AddComponent<BenchSoldier>()->callsign = "Actual";
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new GameObject(Numbered("Group_", g));
        group->transform()->SetParent(root->transform(), false);
        group->transform()->SetLocalPosition({float(g) * 4.0f, 0.0f, 0.0f});
        command->groups.emplace_back(group->transform());
        auto* squad = group->AddComponent<BenchSquad>();
        auto* lead = group->AddComponent<BenchSoldier>();
        lead->callsign = Numbered("Lead ", g);
        lead->leader = root->transform();
        BenchSoldier* previous = lead;
        for (int i = 0; i < kPerGroup; ++i) {
            auto* go = new GameObject(Numbered(Numbered("Soldier_", g) + "_", i));
            go->transform()->SetParent(group->transform(), false);
            go->transform()->SetLocalPosition({0.0f, 0.0f, float(i)});
            auto* s = go->AddComponent<BenchSoldier>();
            s->callsign = Numbered("S", i);
            s->post = {float(g), 0.0f, float(i)};
            s->leader = group->transform();
            s->buddy = previous;
            squad->members.emplace_back(s);
            previous = s;
        }
    }
    w.SetTargetScene(nullptr);
    return root;
}

void Setup(GameObject*& tmpl) {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
    tmpl = BuildTemplate();
}

void BM_Instantiate200(benchmark::State& state) {
    GameObject* tmpl = nullptr;
    Setup(tmpl);
    std::vector<GameObject*> copies(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i) copies[i] = Object::Instantiate(tmpl);
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        for (GameObject* c : copies) Object::DestroyImmediate(c);
        World::Get().Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(kCopies * (1 + kGroups * (1 + kPerGroup)));
    World::Reset();
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMillisecond);

void BM_Destroy200(benchmark::State& state) {
    GameObject* tmpl = nullptr;
    Setup(tmpl);
    std::vector<GameObject*> copies(kCopies);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kCopies; ++i) copies[i] = Object::Instantiate(tmpl);
        World::Get().Frame(1.0 / 60);
        state.ResumeTiming();
        for (GameObject* c : copies) Object::Destroy(c);
        World::Get().Frame(1.0 / 60);  // the flush at the end of the frame
    }
    World::Reset();
}
BENCHMARK(BM_Destroy200)->Unit(benchmark::kMillisecond);

void BM_InstantiateAndDestroy200(benchmark::State& state) {
    GameObject* tmpl = nullptr;
    Setup(tmpl);
    std::vector<GameObject*> copies(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i) copies[i] = Object::Instantiate(tmpl);
        for (GameObject* c : copies) Object::Destroy(c);
        World::Get().Frame(1.0 / 60);
    }
    World::Reset();
}
BENCHMARK(BM_InstantiateAndDestroy200)->Unit(benchmark::kMillisecond);

// Unloading a scene of many root objects (a level's props and effects), last root first.
void BM_UnloadScene10000Roots(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    World::Reset();
    World& w = World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = w.CreateScene("Props");
        w.SetTargetScene(scene);
        for (int i = 0; i < 10000; ++i) new GameObject("Prop");
        w.SetTargetScene(nullptr);
        state.ResumeTiming();
        w.UnloadScene(scene);
    }
    World::Reset();
}
BENCHMARK(BM_UnloadScene10000Roots)->Unit(benchmark::kMillisecond);

}  // namespace
