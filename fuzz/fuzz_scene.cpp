// Loads arbitrary bytes as a scene file. Whatever the input, the load either builds a scene
// or fails cleanly: no crash, no leak, and a failed load leaves no object behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace fuzzscene {

struct FuzzStep {
    LS_RECORD(FuzzStep)
    engine::Vector3 at;
    engine::Ref<engine::GameObject> mark;
};

class FuzzWalker : public engine::MonoBehaviour {
    LS_OBJECT(FuzzWalker, engine::MonoBehaviour)
public:
    float speed = 1.0f;
    int hits = 0;
    std::string label;
    engine::Quaternion turn;
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<FuzzWalker> buddy;
    std::vector<FuzzStep> steps;
    engine::EventList onHit;
    void Hit() { ++hits; }
};

class FuzzTag : public engine::Component {
    LS_OBJECT(FuzzTag, engine::Component)
public:
    int value = 0;
};

LS_REGISTER(FuzzStep)
void FuzzStep::Reflect(engine::TypeBuilder<FuzzStep>& t) { t.LS_FIELD(at).LS_FIELD(mark); }

LS_REGISTER(FuzzWalker)
void FuzzWalker::Reflect(engine::TypeBuilder<FuzzWalker>& t) {
    t.LS_FIELD(speed)
        .LS_FIELD(hits)
        .LS_FIELD(label)
        .LS_FIELD(turn)
        .LS_FIELD(tint)
        .LS_FIELD(target)
        .LS_FIELD(buddy)
        .LS_FIELD(steps)
        .LS_FIELD(onHit)
        .LS_METHOD(Hit);
}

LS_REGISTER(FuzzTag)
void FuzzTag::Reflect(engine::TypeBuilder<FuzzTag>& t) { t.LS_FIELD(value); }

}  // namespace fuzzscene

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    engine::World& world = engine::World::Get();
    const std::size_t handlesBefore = engine::HandleTable::LiveCount();
    const std::size_t scenesBefore = world.scenes().size();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Scene* scene = engine::SceneFiles::LoadText(text, "fuzz.json", "Fuzz");
    if (scene) {
        // What loaded must also survive going live for a frame and being unloaded.
        world.ActivateScene(scene, false);
        world.Frame(1.0 / 60.0);
        world.UnloadScene(scene);
    } else if (world.scenes().size() != scenesBefore) {
        std::fprintf(stderr, "a failed load left a scene behind\n");
        std::abort();
    }
    // Templates loaded on the way are dropped too, so every input starts from the same world.
    engine::SceneManager::Reset();
    if (engine::HandleTable::LiveCount() != handlesBefore) {
        std::fprintf(stderr, "objects left behind: %zu before, %zu after\n", handlesBefore,
                     engine::HandleTable::LiveCount());
        std::abort();
    }
    // The run keeps log lines in memory; an input's lines would look like a leak to libFuzzer,
    // which then scans the heap after every input.
    engine::Log::ClearRing();
    return 0;
}
