// What scenes and prefabs cost, each printed next to the plain thing it is built on, measured in
// the same run:
//   Instantiate200_*: 200 copies of a 50-object prefab (two components per object, fields and
//                     references inside the prefab) against building the same 200 trees by hand
//                     with new GameObject / AddComponent. Goal: at most 1 ms for the 200 copies.
//                     "_and_destroy" also destroys the copies again.
//   SceneLoad2000_*:  loading a generated 2,000-object scene file (two components each, refs by
//                     id) against parsing the same text with engine::json::Parse alone.
//                     Goal: within 3x of the parse.
// "per_copy" / "per_object" are the times per unit; compare the rows of each group.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace benchscene {

// Carries number, string, vector and reference fields, so copying or loading one has to handle
// each of these kinds. The two references differ in type: target names a GameObject, buddy another
// BenchPart.
class BenchPart : public engine::MonoBehaviour {
    LS_OBJECT(BenchPart, engine::MonoBehaviour)
public:
    float speed = 1.0f;
    int health = 100;
    std::string label;
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> target;
    engine::Ref<BenchPart> buddy;
};

// The second component on each generated object. It holds plain values and no references, so a
// tree's links come from BenchPart alone.
class BenchTag : public engine::Component {
    LS_OBJECT(BenchTag, engine::Component)
public:
    int value = 0;
    engine::Color tint;
};

// The names given to LS_FIELD are the same words that Part() writes as JSON keys. Renaming a field
// means changing both places, and BuildByHand too if it sets that field.
LS_REGISTER(BenchPart)
void BenchPart::Reflect(engine::TypeBuilder<BenchPart>& t) {
    t.LS_FIELD(speed)
        .LS_FIELD(health)
        .LS_FIELD(label)
        .LS_FIELD(offset)
        .LS_FIELD(target)
        .LS_FIELD(buddy);
}

LS_REGISTER(BenchTag)
void BenchTag::Reflect(engine::TypeBuilder<BenchTag>& t) {
    t.LS_FIELD(value).LS_FIELD(tint);
}

}  // namespace benchscene

namespace {

using benchscene::BenchPart;
using benchscene::BenchTag;
using engine::GameObject;

// Used both as the loop bound and as the divisor in PerCopy, so the per-unit figure stays right
// when the number changes.
constexpr int kCopies = 200;
// Serves as the number of groups and as the size of each group, so the tree has 1 + n * n objects:
// 7 gives 50, while 8 would give 65.
constexpr int kPrefabGroups = 7;  // root + 7 groups of 7 = 50 objects
// Keep this a multiple of 10. SceneText makes kSceneObjects / 10 roots with nine children each, so
// 2005 would still yield 2000 objects while PerObject divided by 2005.
constexpr int kSceneObjects = 2000;

// Owns a directory on disk for the generated files and points the engine's asset root at it. The
// process id in the name keeps two runs at the same time apart.
struct TempAssets {
    std::filesystem::path dir;
    TempAssets() {
        dir = std::filesystem::temp_directory_path() / ("longshot-bench-scene-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "prefabs");
        std::filesystem::create_directories(dir / "scenes");
        engine::Assets::SetRoot(dir.string());
    }
    // Takes the error_code overload so that a failed removal does not throw out of a destructor.
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file can be read as soon as Write returns.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

// Built on first use and destroyed at normal process exit, so the files last across all benchmarks
// that need them.
TempAssets& assets() {
    static TempAssets a;
    return a;
}

// Varies the values with i: for 7 the speed is 3, the health 57 and the offset [0, 1, 1].
// BuildByHand repeats these formulas, so change both together. The ids are pasted in without
// escaping and must not contain quotes or backslashes.
std::string Part(const std::string& target, const std::string& buddy, int i) {
    return R"({"type": "BenchPart", "speed": )" + std::to_string(1 + i % 5) + R"(, "health": )" +
           std::to_string(50 + i) + R"(, "label": "part )" + std::to_string(i) + R"(", "offset": [0, )" +
           std::to_string(i % 3) + R"(, 1], "target": ")" + target + R"(", "buddy": ")" + buddy + R"("})";
}
std::string Tag(int i) {
    return R"({"type": "BenchTag", "value": )" + std::to_string(i) + R"(, "tint": "#336699"})";
}

// Root with 7 groups of 7: every object points at its group head and at the root.
std::string PrefabText() {
    std::string t = R"({"id": "root", "name": "Squad", "components": [)" + Part("g0", "root", 0) + ", " + Tag(0) +
                    R"(], "children": [)";
    // Numbers the objects in the order they are written: the root is 0, group 0's head 1 and its
    // units 2 to 7, the next head 8, and the last unit 49.
    int n = 1;
    for (int g = 0; g < kPrefabGroups; ++g) {
        const std::string head = "g" + std::to_string(g);
        // The std::string wrapper is needed because two char pointers cannot be joined with +.
        t += (g ? ", " : "") + std::string(R"({"id": ")") + head + R"(", "name": "Group)" + std::to_string(g) +
             R"(", "transform": {"localPosition": [)" + std::to_string(g) + R"(, 0, 0]}, "components": [)" +
             Part("root", "root", n) + ", " + Tag(n) + R"(], "children": [)";
        ++n;
        for (int k = 0; k < kPrefabGroups - 1; ++k, ++n)
            t += (k ? ", " : "") + std::string(R"({"name": "Unit)") + std::to_string(k) +
                 R"(", "transform": {"localPosition": [0, 0, )" + std::to_string(k) + R"(]}, "components": [)" +
                 Part(head, "root", n) + ", " + Tag(n) + "]}";
        t += "]}";
    }
    return t + "]}";
}

// 200 roots of 10 objects; references go to the object's root and to the next root.
std::string SceneText() {
    // The text opens with a // line, which standard JSON does not allow, so engine::json::Parse
    // has to accept comments for the baseline to run.
    std::string t = "// generated\n{\"objects\": [\n";
    const int roots = kSceneObjects / 10;
    for (int r = 0; r < roots; ++r) {
        const std::string id = "r" + std::to_string(r);
        // The modulo closes the ring: r199 refers to r0. References to the next root point forward
        // in the text, except in the last block, so an id may be used before its object appears.
        const std::string next = "r" + std::to_string((r + 1) % roots);
        t += (r ? ",\n" : "") + std::string(R"({"id": ")") + id + R"(", "name": "Block)" + std::to_string(r) +
             R"(", "tag": "Untagged", "layer": 0, "transform": {"localPosition": [)" + std::to_string(r) +
             R"(, 0, 0], "localRotation": [0, 45, 0]}, "components": [)" + Part(next, id, r) + ", " + Tag(r) +
             R"(], "children": [)";
        for (int k = 0; k < 9; ++k)
            t += (k ? ",\n  " : "\n  ") + std::string(R"({"name": "Piece)") + std::to_string(k) +
                 R"(", "transform": {"localPosition": [0, )" + std::to_string(k) + R"(, 0]}, "components": [)" +
                 Part(id, next, k) + ", " + Tag(k) + "]}";
        t += "]}";
    }
    return t + "\n]}\n";
}

// Writes and loads the prefab once, on the first call, and keeps the resulting pointer. A null
// result is kept as well, so callers must check it.
GameObject* Template() {
    static GameObject* t = [] {
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        assets().Write("prefabs/Squad.json", PrefabText());
        engine::Assets::SetRoot(assets().dir.string());
        return engine::Prefabs::Get("Squad");
    }();
    return t;
}

void Flush() { engine::World::Get().Frame(0.0); }  // runs the pending Starts, as a frame would

void PerCopy(benchmark::State& state) {
    // The two flags turn the count into time divided by (iterations * 200): an iteration of 1 ms
    // shows as 5 microseconds per copy.
    state.counters["per_copy"] =
        benchmark::Counter(kCopies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same 50-object tree put together in code, live in the active scene.
GameObject* BuildByHand() {
    // Sets the plain fields only. References are filled in by the loops below, once the objects
    // they point at exist.
    auto make = [](const char* name, GameObject* parent, int i) {
        auto* go = new GameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* p = go->AddComponent<BenchPart>();
        p->speed = float(1 + i % 5);
        p->health = 50 + i;
        p->label = "part " + std::to_string(i);
        p->offset = engine::Vector3(0, float(i % 3), 1);
        auto* tag = go->AddComponent<BenchTag>();
        tag->value = i;
        return go;
    };
    GameObject* root = make("Squad", nullptr, 0);
    int n = 1;
    for (int g = 0; g < kPrefabGroups; ++g) {
        GameObject* head = make("Group", root, n++);
        head->GetComponent<BenchPart>()->target = root;
        head->GetComponent<BenchPart>()->buddy = root->GetComponent<BenchPart>();
        // n advances with k, which gives the units the same numbers as in PrefabText.
        for (int k = 0; k < kPrefabGroups - 1; ++k, ++n) {
            GameObject* unit = make("Unit", head, n);
            unit->GetComponent<BenchPart>()->target = head;
            unit->GetComponent<BenchPart>()->buddy = root->GetComponent<BenchPart>();
        }
    }
    return root;
}

// Clearing keeps the vector's capacity, so the reserve made before the timed loop serves later
// iterations without another allocation.
void DestroyAll(std::vector<GameObject*>& copies) {
    for (GameObject* c : copies) engine::Object::DestroyImmediate(c);
    copies.clear();
}

void BM_Instantiate200_0_Baseline_build_by_hand(benchmark::State& state) {
    std::vector<GameObject*> copies;
    copies.reserve(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i) copies.push_back(BuildByHand());
        // Destruction and the extra frame stay off the clock, leaving only construction in the
        // baseline.
        state.PauseTiming();
        DestroyAll(copies);
        Flush();
        state.ResumeTiming();
    }
    PerCopy(state);
}
BENCHMARK(BM_Instantiate200_0_Baseline_build_by_hand)->Unit(benchmark::kMillisecond);

// 200 copies of the prefab; with `timeDestroy` their destruction counts too.
void InstantiateCopies(benchmark::State& state, bool timeDestroy) {
    GameObject* t = Template();
    // Checked before the loop, since Instantiate would otherwise be handed a null template.
    if (!t) {
        state.SkipWithError("the prefab did not load");
        return;
    }
    std::vector<GameObject*> copies;
    copies.reserve(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i)
            copies.push_back(engine::Object::Instantiate(t, engine::Vector3(float(i), 0, 0), engine::Quaternion::identity));
        if (timeDestroy) DestroyAll(copies);
        state.PauseTiming();
        // Does nothing when timeDestroy is set, because the timed call has already emptied the
        // vector. Otherwise it removes the copies untimed.
        DestroyAll(copies);
        Flush();
        state.ResumeTiming();
    }
    PerCopy(state);
}

void BM_Instantiate200_1_Instantiate(benchmark::State& state) { InstantiateCopies(state, false); }
BENCHMARK(BM_Instantiate200_1_Instantiate)->Unit(benchmark::kMillisecond);

void BM_Instantiate200_2_Instantiate_and_destroy(benchmark::State& state) { InstantiateCopies(state, true); }
BENCHMARK(BM_Instantiate200_2_Instantiate_and_destroy)->Unit(benchmark::kMillisecond);

// The static path makes the file get written once, whichever scene benchmark runs first, so both
// rows read the same text.
const std::string& SceneFile() {
    static const std::string path = [] {
        assets().Write("scenes/Big.json", SceneText());
        return (assets().dir / "scenes/Big.json").string();
    }();
    return path;
}

void PerObject(benchmark::State& state) {
    state.counters["per_object"] = benchmark::Counter(
        kSceneObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SceneLoad2000_0_Baseline_json_Parse(benchmark::State& state) {
    // Reads the file before the loop, so the baseline times parsing without disk access, whereas
    // the load benchmark passes a path on each iteration.
    std::ifstream in(SceneFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        engine::json::Value v;
        engine::json::ParseError error;
        if (!engine::json::Parse(text, v, error)) {
            state.SkipWithError(error.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    PerObject(state);
}
BENCHMARK(BM_SceneLoad2000_0_Baseline_json_Parse)->Unit(benchmark::kMillisecond);

void BM_SceneLoad2000_1_SceneFiles_Load(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const std::string& path = SceneFile();
    auto& world = engine::World::Get();
    for (auto _ : state) {
        engine::Scene* scene = engine::SceneFiles::Load(path, "assets/scenes/Big.json", "Big");
        if (!scene) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.PauseTiming();
        // Unloading inside the pause keeps scenes from piling up across iterations without adding
        // to the load time.
        world.UnloadScene(scene);
        state.ResumeTiming();
    }
    PerObject(state);
}
BENCHMARK(BM_SceneLoad2000_1_SceneFiles_Load)->Unit(benchmark::kMillisecond);

}  // namespace
