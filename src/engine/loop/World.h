#pragma once
// The world: every loaded scene and the one frame loop that drives them. The frame order is
// written down here, in Frame(), and nowhere else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Scheduler.h"

namespace engine {

void ReportCallbackException(const Component* c, const char* what, const char* message);

// A loaded scene: its root objects in order. Objects of a scene that is not live yet (being
// loaded in the background) or of the template store are never awake or found.
class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool live = false;
    std::vector<GameObject*> roots;

    bool isLoaded() const { return live; }
    std::vector<GameObject*> GetRootGameObjects() const { return roots; }
};

// Engine modules (physics, animation, audio, rendering, scene loading, the store) hook into
// the frame here, each at its own point of the order.
class EngineSystem;

// Where a system runs among the others at each of its hooks, whichever registered first:
// systems are called in slot order, and in the order they were added within one slot. The
// hooks themselves come in the order of World::Frame.
enum class SystemSlot : int {
    Input,      // BeginFrame: this frame's key, touch and control edges, before any script
    Audio,      // BeginFrame: the sound clock
    Program,    // the program around the game: the journal's frame stamp, the store commit
    Services,   // BeginFrame: ad, remote-settings and analytics callbacks that came due
    Physics,    // BeginFrame: moved colliders; FixedStep: the physics step
    Animation,  // Animate: clips and animator states
    Ui,         // Animate: graphic fades
    UiDrawing,  // BeginFrame: immediate GUI state; EndOfFrame: the font cache
    Rendering,  // Render: the cameras' picture, OnGUI
    Scenes,     // EndOfFrame: scene switches and background loads
    Game,       // the game's own duties (retrying a save), after every engine system
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}       // after the clock advances, before any script: input edges
    virtual void FixedStep() {}        // after each round of FixedUpdate: the physics step
    virtual void Animate() {}          // after Update, coroutines and delayed calls
    virtual void Render() {}           // after LateUpdate: drawing, OnGUI
    virtual void EndOfFrame() {}       // after destroys: scene switches, the store commit
    virtual void SceneUnloading(Scene&) {}
};

class World {
public:
    static World& Get();
    // Destroys every scene and object and starts over with an empty active scene (tests, and
    // the program at quit, so OnDestroy runs everywhere).
    static void Reset();

    // --- frame ---
    // Advances one frame of `unscaledSeconds` real time through the whole frame order.
    void Frame(double unscaledSeconds);
    // OnGUI of every live component; the renderer calls it while it draws.
    void RunGUI();
    // Adding a system that is already there changes nothing.
    void AddSystem(EngineSystem* system, SystemSlot slot);
    void RemoveSystem(EngineSystem* system);

    // --- scenes ---
    Scene* activeScene() const { return active_; }
    Scene* dontDestroyScene() { return &dontDestroy_; }
    Scene* templateScene() { return &templates_; }
    // A new scene, not live: objects created into it wait until ActivateScene.
    Scene* CreateScene(const std::string& name);
    // Makes a scene live (Awake/OnEnable of its objects in tree order) and, if asked, active.
    void ActivateScene(Scene* scene, bool makeActive);
    // Destroys every object of the scene now (OnDisable, OnDestroy) and forgets the scene.
    void UnloadScene(Scene* scene);
    std::vector<Scene*> scenes() const;
    // Where new objects go (the active scene, or a scene being built by a loader).
    Scene* targetScene() const { return target_ ? target_ : active_; }
    void SetTargetScene(Scene* scene) { target_ = scene; }

    // --- objects ---
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* go);
    void MoveToScene(GameObject* root, Scene* scene);
    // Calls f for every live object of the live scenes in tree order until f returns false.
    template <class F> void ForEachLive(F&& f) const;
    Component* FindObjectOfType(const TypeInfo& type) const;
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type) const;

    Scheduler& scheduler() { return scheduler_; }

    // Runs a callback, turning an escaped exception into a logged error naming the callback.
    template <class F> static void Guard(const Component* c, const char* what, F&& f);

    // --- internal, used by GameObject, Component and Transform ---
    void AttachRoot(GameObject* go, Scene* scene, int index = -1);
    void DetachRoot(GameObject* go);
    void RefreshActivity(GameObject* go);
    void ComponentAdded(Component* c);
    void BehaviourEnabledChanged(Component* c);

private:
    World();
    ~World();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Purge(Component* c);
    void GoLive(Component* c);
    void GoDormant(Component* c);
    void SetPhases(Component* c, bool on);
    void FlushStarts();
    void FlushDestroys();
    void RunPhase(int phase, const char* what);
    void Compact();
    void Teardown();
    template <class F> void EachSystem(F&& f);

    Scene* active_ = nullptr;
    Scene* target_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene dontDestroy_;
    Scene templates_;

    std::vector<Component*> phases_[4];
    bool phasesDirty_[4] = {};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startSpare_;
    struct PendingDestroy {
        Ref<Object> object;
        double due;  // scaled time
    };
    std::vector<PendingDestroy> destroyQueue_;
    struct SystemEntry {
        SystemSlot slot;
        std::uint64_t seq;  // order of adding, within a slot
        EngineSystem* system;
    };
    std::vector<SystemEntry> systems_;  // by slot, then seq
    std::uint64_t systemSeq_ = 0;
    std::uint64_t systemsVersion_ = 0;  // changes with every add and remove
    Scheduler scheduler_;
    double fixedAccumulator_ = 0.0;
};

template <class F>
void World::Guard(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportCallbackException(c, what, e.what());
    } catch (...) {
        ReportCallbackException(c, what, "unknown exception");
    }
}

namespace detail {
template <class F>
bool ForEachLiveIn(const GameObject* go, F& f) {
    if (!go->activeInHierarchy()) return true;
    if (!f(const_cast<GameObject*>(go))) return false;
    const auto& kids = go->transform()->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (!ForEachLiveIn(kids[i]->gameObject, f)) return false;
    return true;
}
}  // namespace detail

template <class F>
void World::ForEachLive(F&& f) const {
    auto visit = [&](const Scene& s) {
        if (!s.live) return true;
        for (std::size_t i = 0; i < s.roots.size(); ++i)
            if (!detail::ForEachLiveIn(s.roots[i], f)) return false;
        return true;
    };
    for (const auto& s : scenes_)
        if (!visit(*s)) return;
    visit(dontDestroy_);
}

}  // namespace engine
