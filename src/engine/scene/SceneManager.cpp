#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

constexpr float kHeldProgress = 0.9f;

std::string NotInBuildList(std::string_view name) {
    return "Scene '" + std::string(name) +
           "' couldn't be loaded because it has not been added to the build settings";
}

std::string IndexNotInBuildList(int index) {
    return "Scene with build index " + std::to_string(index) +
           " couldn't be loaded because it has not been added to the build settings";
}

std::string SceneRel(const std::string& name) { return "scenes/" + name + ".json"; }

struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    int buildIndex = -1;
    Scene* scene = nullptr;  // created at the first step
    std::unique_ptr<SceneBuilder> builder;
};

class SceneSystem final : public EngineSystem {
public:
    // The switch asked for this frame: a build index, or -1 with the name of a scene started
    // outside the build list that reloads itself.
    struct Request {
        int index = -1;
        std::string name;
    };
    std::optional<Request> request;
    std::deque<AsyncLoad> loads;
    std::vector<std::pair<int, SceneManager::SceneLoaded>> loadedCallbacks;
    int nextToken = 1;
    bool switching = false;  // our own unloads: not a scene vanishing under a load

    void EndOfFrame() override {
        if (request) {
            const Request r = *request;
            request.reset();
            if (r.index >= 0) SwitchTo(r.index);
            else SwitchTo(r.name, -1);
        }
        StepAsync();
    }

    void SceneUnloading(Scene& scene) override {
        if (switching) return;
        // Someone else unloads a scene a background load is building (a world reset).
        for (auto it = loads.begin(); it != loads.end(); ++it) {
            if (it->scene != &scene) continue;
            AsyncLoad gone = std::move(*it);
            loads.erase(it);
            gone.builder->Abandon();
            Complete(gone, false);
            return;
        }
    }

    // Builds the scene of the build list from its file; nullptr (errors logged) on failure.
    Scene* Build(const std::string& name, int index) {
        const std::string rel = SceneRel(name);
        Scene* scene = SceneFiles::Load(Assets::Path(rel), Assets::DisplayName(rel), name);
        if (scene) scene->buildIndex = index;
        return scene;
    }

    bool SwitchTo(int index) { return SwitchTo(BuildList::NameOf(index), index); }

    bool SwitchTo(const std::string& name, int index) {
        Scene* scene = Build(name, index);
        if (!scene) {
            Log::Error("Scene '" + name + "' was not loaded; the current scene stays");
            return false;
        }
        GoLive(scene);
        return true;
    }

    void GoLive(Scene* scene) {
        World& w = World::Get();
        if (Scene* old = w.activeScene(); old && old != scene) Unload(old);
        Time::timeScale = 1.0f;
        Time::timeSinceLevelLoad = 0.0f;
        w.ActivateScene(scene, true);
        Log::Info("Scene '" + scene->name + "' loaded");
        // Copy: a callback may add or remove callbacks.
        const auto callbacks = loadedCallbacks;
        for (const auto& entry : callbacks) {
            if (w.activeScene() != scene) break;  // a callback switched again at once
            const auto& f = entry.second;
            World::Guard(nullptr, "sceneLoaded", [&] { f(*scene); });
        }
    }

    static void Complete(AsyncLoad& load, bool switched) {
        AsyncOperation& op = *load.op;
        if (switched) op.progress = 1.0f;
        op.isDone = true;
        if (op.completed) World::Guard(nullptr, "completed", [&] { op.completed(op); });
    }

    static void Advance(AsyncOperation& op, float value) { op.progress = std::max(op.progress, value); }

    // One unit of background work for the load at the front of the queue.
    void StepAsync() {
        if (loads.empty()) return;
        AsyncLoad& load = loads.front();
        if (!load.builder) {
            Begin(load);  // first frame: read and parse the file
        } else if (!load.builder->finished()) {
            load.builder->Step(std::max<std::size_t>(1, SceneManager::asyncObjectsPerFrame));
            Advance(*load.op, 0.1f + 0.8f * load.builder->progress());
        } else {
            // Built and held (at least one frame, so the game sees 0.9) until allowed.
            if (!load.op->allowSceneActivation) return;
            AsyncLoad done = std::move(load);
            loads.pop_front();
            GoLive(done.scene);
            Complete(done, true);
            return;
        }
        if (!load.builder->finished()) return;
        load.builder->LogMessages();  // errors, or the warnings of a load that worked
        if (!load.builder->failed()) {
            Advance(*load.op, kHeldProgress);
            return;
        }
        load.builder->Discard();
        Unload(load.scene);
        Log::Error("Scene '" + load.name + "' was not loaded; the current scene stays");
        AsyncLoad done = std::move(load);
        loads.pop_front();
        Complete(done, false);
    }

    void Begin(AsyncLoad& load) {
        const std::string rel = SceneRel(load.name);
        load.scene = World::Get().CreateScene(load.name);
        load.scene->path = Assets::DisplayName(rel);
        load.scene->buildIndex = load.buildIndex;
        load.builder = std::make_unique<SceneBuilder>(SceneBuilder::Kind::Scene, Assets::DisplayName(rel), load.scene);
        if (load.builder->ParseFile(Assets::Path(rel))) Advance(*load.op, 0.1f);
    }

    void Unload(Scene* scene) {
        switching = true;
        World::Get().UnloadScene(scene);
        switching = false;
    }

    void Clear() {
        request.reset();
        World& w = World::Get();
        while (!loads.empty()) {
            AsyncLoad load = std::move(loads.front());
            loads.pop_front();
            if (load.builder) load.builder->Discard();
            if (load.scene) {
                auto scenes = w.scenes();
                if (std::find(scenes.begin(), scenes.end(), load.scene) != scenes.end()) Unload(load.scene);
            }
            Complete(load, false);
        }
    }
};

SceneSystem& sys() {
    static SceneSystem s;
    return s;
}

// A scene file of that name under the assets, in the build list or not.
bool HasSceneFile(std::string_view name) {
    std::error_code ec;
    const std::string file = Assets::PathOf("scenes", name, ".json");
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::shared_ptr<AsyncOperation> FailedOperation() {
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    return op;
}

}  // namespace

void SceneManager::Install() { World::Get().AddSystem(&sys(), SystemSlot::Scenes); }

void SceneManager::Reset() {
    sys().Clear();
    Prefabs::Clear();
    BuildList::Reload();
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = BuildList::IndexOf(name);
    if (index >= 0) {
        sys().request = SceneSystem::Request{index, {}};
        return;
    }
    // A scene the game was started in with --scene, outside the build list, may load itself
    // again (a retry); every other switch goes by the build list.
    const Scene& active = GetActiveScene();
    if (active.buildIndex < 0 && !active.name.empty() && active.name == name) {
        sys().request = SceneSystem::Request{-1, active.name};
        return;
    }
    Log::Error(NotInBuildList(name));
}

void SceneManager::LoadScene(int buildIndex) {
    if (BuildList::NameOf(buildIndex).empty()) {
        Log::Error(IndexNotInBuildList(buildIndex));
        return;
    }
    sys().request = SceneSystem::Request{buildIndex, {}};
}

void SceneManager::LoadSceneByName(std::string_view name) {
    const int index = BuildList::IndexOf(name);
    if (index >= 0) {
        sys().request = SceneSystem::Request{index, {}};
        return;
    }
    if (!HasSceneFile(name)) {
        Log::Error(NotInBuildList(name));
        return;
    }
    sys().request = SceneSystem::Request{-1, std::string(name)};
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const int index = BuildList::IndexOf(name);
    if (index >= 0) return sys().SwitchTo(index);
    // Start-up with --scene may name a scene kept out of the build list (a gallery, a test
    // bench); it loads from its file with no build index.
    if (!HasSceneFile(name)) {
        Log::Error(NotInBuildList(name));
        return false;
    }
    return sys().SwitchTo(std::string(name), -1);
}

void SceneManager::ReloadActiveScene() {
    const Scene& active = GetActiveScene();
    LoadScene(std::string_view(active.name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildList::IndexOf(name);
    if (index < 0) {
        Log::Error(NotInBuildList(name));
        return FailedOperation();
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string name = BuildList::NameOf(buildIndex);
    if (name.empty()) {
        Log::Error(IndexNotInBuildList(buildIndex));
        return FailedOperation();
    }
    AsyncLoad load;
    load.op = std::make_shared<AsyncOperation>();
    load.name = name;
    load.buildIndex = buildIndex;
    sys().loads.push_back(std::move(load));
    return sys().loads.back().op;
}

const Scene& SceneManager::GetActiveScene() {
    static const Scene none;
    const Scene* s = World::Get().activeScene();
    return s ? *s : none;
}

int SceneManager::sceneCountInBuildSettings() { return BuildList::Count(); }
std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) { return BuildList::NameOf(buildIndex); }
int SceneManager::GetBuildIndexByName(std::string_view name) { return BuildList::IndexOf(name); }

int SceneManager::AddSceneLoaded(SceneLoaded callback) {
    SceneSystem& s = sys();
    const int token = s.nextToken++;
    s.loadedCallbacks.emplace_back(token, std::move(callback));
    return token;
}

void SceneManager::RemoveSceneLoaded(int token) {
    auto& list = sys().loadedCallbacks;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == token; }), list.end());
}

bool SceneManager::Busy() { return sys().request.has_value() || !sys().loads.empty(); }

}  // namespace engine
