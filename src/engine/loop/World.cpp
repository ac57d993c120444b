/*
 * Drives scenes, objects and components through their lives, one frame at a time. Components that
 * become active pass through GoLive, which runs Awake and OnEnable and queues Start; FlushStarts
 * then enters them into the phase lists that Frame walks. Disabling and destroying null the
 * entries in those lists, and Compact closes the holes at the end of the frame. Destroy only
 * queues, and FlushDestroys deletes after drawing. Callbacks may destroy, disable or move objects,
 * so flags are set before a callback runs and checked again after it, with a Ref telling whether
 * the object still exists.
 */
#include "engine/loop/World.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"

namespace engine {

// A null component is reported as "engine", and one without a game object gets "?" for its path,
// so the message can be built in either case.
void ReportCallbackException(const Component* c, const char* what, const char* message) {
    std::string who = c ? c->type().name + " on '" + (c->gameObject ? c->gameObject->path() : std::string("?")) + "'"
                        : std::string("engine");
    Log::Error(std::string(what) + " of " + who + " failed: " + message);
}

World& World::Get() {
    // Never destroyed: objects may still be torn down from static destructors at exit.
    static World* world = new World();
    return *world;
}

// The first scene is marked live directly: it has no roots yet, so there is nothing for
// ActivateScene to wake. The template scene stays not live, which keeps RefreshActivity from
// activating its objects.
World::World() {
    dontDestroy_.name = "DontDestroyOnLoad";
    dontDestroy_.live = true;
    templates_.name = "(templates)";
    templates_.live = false;
    active_ = CreateScene("Untitled");
    active_->live = true;
}

World::~World() = default;

// Registered systems survive a reset, because Teardown leaves systems_ alone. The clocks go back
// last, so callbacks run by the teardown still read the old time.
void World::Reset() {
    World& w = Get();
    w.Teardown();
    w.active_ = w.CreateScene("Untitled");
    w.active_->live = true;
    Time::Reset();
}

void World::Teardown() {
    target_ = nullptr;
    while (!scenes_.empty()) UnloadScene(scenes_.back().get());
    // These two scenes are members, not entries of scenes_, so they are emptied rather than
    // unloaded.
    for (Scene* s : {&dontDestroy_, &templates_}) {
        while (!s->roots.empty()) DestroyNow(s->roots.back());
    }
    active_ = nullptr;
    // The queues are cleared only after the objects are gone, since OnDisable and OnDestroy may
    // have added to them.
    startQueue_.clear();
    startSpare_.clear();
    destroyQueue_.clear();
    scheduler_.Clear();
    for (auto& list : phases_) list.clear();
    for (bool& dirty : phasesDirty_) dirty = false;
    fixedAccumulator_ = 0.0;
}

// ---------------------------------------------------------------------------------------------
// Engine systems, in their slots

static bool SystemBefore(SystemSlot slot, std::uint64_t seq, SystemSlot otherSlot, std::uint64_t otherSeq) {
    return slot != otherSlot ? int(slot) < int(otherSlot) : seq < otherSeq;
}

// The new entry has the highest seq so far, so upper_bound places it behind the others of its
// slot.
void World::AddSystem(EngineSystem* system, SystemSlot slot) {
    if (!system) return;
    for (const SystemEntry& e : systems_)
        if (e.system == system) return;
    const SystemEntry entry{slot, systemSeq_++, system};
    auto at = std::upper_bound(systems_.begin(), systems_.end(), entry, [](const SystemEntry& a, const SystemEntry& b) {
        return SystemBefore(a.slot, a.seq, b.slot, b.seq);
    });
    systems_.insert(at, entry);
    ++systemsVersion_;
}

void World::RemoveSystem(EngineSystem* system) {
    const auto before = systems_.size();
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [system](const SystemEntry& e) { return e.system == system; }),
        systems_.end());
    // A removal that found nothing leaves the version alone, so a running EachSystem need not
    // search for its place again.
    if (systems_.size() != before) ++systemsVersion_;
}

// Calls f on the systems in order while hooks may add or remove systems. If the system at index 2
// removes itself, the search for its old key gives index 2 again, now the next system. One added
// behind the current place is still called in this pass, one added before it is not.
template <class F> void World::EachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size();) {
        // A copy, because the hook may reallocate the vector or erase this very entry.
        const SystemEntry at = systems_[i];
        const std::uint64_t version = systemsVersion_;
        f(*at.system);
        if (version == systemsVersion_) {
            ++i;
            continue;
        }
        // The hook added or removed systems: go on with the first one after it in the order.
        i = std::size_t(std::upper_bound(systems_.begin(), systems_.end(), at,
                                         [](const SystemEntry& a, const SystemEntry& b) {
                                             return SystemBefore(a.slot, a.seq, b.slot, b.seq);
                                         }) -
                        systems_.begin());
    }
}

// ---------------------------------------------------------------------------------------------
// Frame order

template <int P>
static void CallPhase(Component* c) {
    // The phase numbers here are also the indexes of kPhaseNames and phases_ and the bit positions
    // in TypeInfo::phases; all of them must change together.
    if constexpr (P == 0) c->FixedUpdate();
    else if constexpr (P == 1) c->Update();
    else if constexpr (P == 2) c->LateUpdate();
    else c->OnGUI();
}

static constexpr const char* kPhaseNames[4] = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};

template <int P>
static void RunList(std::vector<Component*>& list) {
    // Components that join during the phase wait for the next frame; leavers are nulled out.
    const std::size_t n = list.size();
    // Indexing stays valid when a callback makes the list grow, which would invalidate iterators.
    for (std::size_t k = 0; k < n; ++k) {
        Component* c = list[k];
        if (!c) continue;
        // The try sits inside the loop, so one failing component does not keep the rest from their
        // turn.
        try {
            CallPhase<P>(c);
        } catch (const std::exception& e) {
            ReportCallbackException(c, kPhaseNames[P], e.what());
        } catch (...) {
            ReportCallbackException(c, kPhaseNames[P], "unknown exception");
        }
    }
}

void World::RunPhase(int phase, const char*) {
    switch (phase) {
        case 0: RunList<0>(phases_[0]); break;
        case 1: RunList<1>(phases_[1]); break;
        case 2: RunList<2>(phases_[2]); break;
        default: RunList<3>(phases_[3]); break;
    }
}

void World::Frame(double unscaledSeconds) {
    // 1. Time.
    const float raw = float(std::max(0.0, unscaledSeconds));
    ++Time::frameCount;
    Time::unscaledDeltaTime = raw;
    // The cap comes before the scale: a 0.5 s frame at timeScale 2 counts as 1/3 s, then doubles
    // to about 0.667. unscaledDeltaTime keeps the full 0.5.
    Time::deltaTime = std::min(raw, Time::maximumDeltaTime) * Time::timeScale;
    // The double is the accumulator and the float below is only a copy of it, so rounding errors
    // do not pile up over a long session.
    Time::timeAsDouble += Time::deltaTime;
    Time::time = float(Time::timeAsDouble);
    Time::unscaledTimeAsDouble += raw;
    Time::unscaledTime = float(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = Time::unscaledTime;
    Time::timeSinceLevelLoad += Time::deltaTime;
    // The first frame has nothing to smooth. Later ones move a fifth of the way: from 0.010 with a
    // delta of 0.020 the result is 0.012.
    Time::smoothDeltaTime = Time::frameCount == 1 ? Time::deltaTime
                                                  : Time::smoothDeltaTime + 0.2f * (Time::deltaTime - Time::smoothDeltaTime);

    EachSystem([](EngineSystem& s) { s.BeginFrame(); });

    // 2. Start of everything that became live since the last frame.
    FlushStarts();

    // 3. Fixed steps from accumulated scaled time, each followed by the physics step.
    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    // With a step of 0.02, an accumulated 0.055 gives two steps and leaves 0.015 for the next
    // frame. The step is read afresh each time round, so a script may change it in between; zero
    // or less runs none.
    while (Time::fixedDeltaTime > 0.0f && fixedAccumulator_ >= Time::fixedDeltaTime) {
        if (++steps > 1000) {  // a pathological step length: drop the backlog, keep the game running
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        // Scripts and systems read the fixed step as deltaTime during the step; the frame's own
        // value is put back before anything else runs.
        const float frameDelta = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        RunPhase(0, "FixedUpdate");
        EachSystem([](EngineSystem& s) { s.FixedStep(); });
        scheduler_.Tick(Scheduler::Point::AfterFixedUpdate);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
        // Components that went live during this step get their Start now and can take part in the
        // next step of the same frame.
        FlushStarts();
    }

    // 4. Update, then delayed calls and coroutines, then animation, then LateUpdate.
    RunPhase(1, "Update");
    scheduler_.TickInvokes();
    scheduler_.Tick(Scheduler::Point::AfterUpdate);
    EachSystem([](EngineSystem& s) { s.Animate(); });
    RunPhase(2, "LateUpdate");

    // 5. Drawing (the renderer calls OnGUI through RunGUI), then end-of-frame waits.
    EachSystem([](EngineSystem& s) { s.Render(); });
    scheduler_.Tick(Scheduler::Point::EndOfFrame);

    // 6. Destroys, then scene switches and the store commit.
    FlushDestroys();
    EachSystem([](EngineSystem& s) { s.EndOfFrame(); });
    // Entries may shift only here, where no phase is walking the lists; doing it during a phase
    // would make RunList skip components.
    Compact();
}

void World::RunGUI() { RunPhase(3, "OnGUI"); }

void World::FlushStarts() {
    // A Start may bring further components to life, so batches are taken until the queue stays
    // empty.
    while (!startQueue_.empty()) {
        // The queue is swapped with a spare list that keeps its capacity, so a frame after a
        // burst of copies does not grow the queue again from nothing.
        std::vector<Ref<Component>> batch = std::move(startSpare_);
        batch.clear();
        batch.swap(startQueue_);
        for (Ref<Component>& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the checks, so a component that was disabled while waiting can be
            // queued again when it is next enabled.
            c->startQueued_ = false;
            if (!c->enabledLive_ || c->started_) continue;
            // Set before the call: if Start disables and re-enables its component, GoLive then
            // joins the phases instead of queuing a second Start.
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
            // Start may have destroyed or disabled its own component, and the Ref is tested first
            // because c may be gone.
            if (r && c->enabledLive_) SetPhases(c, true);
        }
        batch.clear();
        startSpare_ = std::move(batch);
    }
}

void World::FlushDestroys() {
    // Destroys called from OnDestroy run in the same flush; a bounded number of rounds keeps a
    // self-respawning object from hanging the frame.
    for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
        // Due entries leave the queue before the first destroy, since the callbacks may push new
        // ones onto it.
        std::vector<Ref<Object>> due;
        auto keep = destroyQueue_.begin();
        for (auto it = destroyQueue_.begin(); it != destroyQueue_.end(); ++it) {
            // A negative due time means at the next flush. With the clock at 4.9, an entry due at
            // 5.0 stays queued.
            if (it->due < 0.0 || it->due <= Time::timeAsDouble) due.push_back(it->object);
            else *keep++ = std::move(*it);
        }
        destroyQueue_.erase(keep, destroyQueue_.end());
        if (due.empty()) break;
        for (Ref<Object>& r : due)
            if (Object* o = r.get()) DestroyImmediate(o);
    }
}

// Survivors move forward in order and learn their new index: A, null, C becomes A, C, and the slot
// of C changes from 2 to 1. SetPhases later clears entries through that slot, so a stale one would
// knock out another component.
void World::Compact() {
    for (int p = 0; p < 4; ++p) {
        // Only lists that lost members have holes; the others are left alone, so a frame
        // does not touch every component a second time.
        if (!phasesDirty_[p]) continue;
        phasesDirty_[p] = false;
        auto& list = phases_[p];
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->phaseSlot_[p] = int(out);
            list[out++] = c;
        }
        list.resize(out);
    }
}

// Joins or leaves the lists of the phases named in the type's mask. A slot of -1 means not listed,
// so repeated calls do no harm. Leaving writes null instead of erasing, because RunList may be
// walking the list and the slots of later components must stay right.
void World::SetPhases(Component* c, bool on) {
    const uint32_t mask = c->type().phases;
    for (int p = 0; p < 4; ++p) {
        if (!(mask & (1u << p))) continue;
        int& slot = c->phaseSlot_[p];
        if (on && slot < 0) {
            slot = int(phases_[p].size());
            phases_[p].push_back(c);
        } else if (!on && slot >= 0) {
            phases_[p][std::size_t(slot)] = nullptr;
            slot = -1;
            phasesDirty_[p] = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::RefreshActivity(GameObject* go) {
    // An object is active only if its own flag, its scene and its parent all allow it. The
    // parent's flag is already up to date here, because the recursion sets it before going down.
    const Transform* parent = go->transform_->parent();
    const bool should = go->activeSelf_ && !go->isTemplate_ && !go->dying_ && go->scene_ && go->scene_->live &&
                        (parent ? parent->gameObject->activeInHierarchy_ : true);
    // If the result is the same, the subtree needs no visit.
    if (should == go->activeInHierarchy_) return;
    // Set before the callbacks, so they see the new state; GoDormant also reads it to decide
    // whether coroutines end.
    go->activeInHierarchy_ = should;
    Ref<GameObject> self(go);
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (!self || go->activeInHierarchy_ != should) return;  // a callback changed it again
        Component* c = go->components_[i];
        if (should) GoLive(c);
        else GoDormant(c);
    }
    const auto& kids = go->transform_->children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (!self || go->activeInHierarchy_ != should) return;
        RefreshActivity(kids[i]->gameObject);
    }
}

// Awake runs once, even for a disabled component, while OnEnable needs the enabled flag. Start is
// left to FlushStarts.
void World::GoLive(Component* c) {
    GameObject* go = c->gameObject;
    if (!c->awoken_) {
        c->awoken_ = true;
        Ref<Component> alive(c);
        Guard(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed the component, deactivated its object or begun a destroy. The
        // Ref comes first, because the other tests read memory that may be freed.
        if (!alive || !go->activeInHierarchy_ || c->dying_) return;
    }
    // If Awake switched the component off and on, a nested GoLive has already delivered OnEnable,
    // and enabledLive_ stops a second one here.
    if (!c->enabledFlag_ || c->enabledLive_ || c->dying_) return;
    c->enabledLive_ = true;
    Ref<Component> alive(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    if (!alive || !c->enabledLive_) return;
    if (!c->started_) {
        const TypeInfo& type = c->type();
        if (!type.hasStart && type.phases == 0) {
            // Nothing would run at the start point (transforms, plain data holders): skip the
            // queue, which every copy of a prefab would otherwise fill twice over.
            c->started_ = true;
        } else if (!c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
    } else {
        // Start ran in an earlier activation, so the component goes straight back into its phases.
        SetPhases(c, true);
    }
}

void World::GoDormant(Component* c) {
    if (c->enabledLive_) {
        c->enabledLive_ = false;
        // It leaves the phases before OnDisable runs, so a phase in progress will not call it
        // afterwards.
        SetPhases(c, false);
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Deactivating the object (not just disabling the script) ends its coroutines.
    if (c->routines_ > 0 && !c->gameObject->activeInHierarchy_) scheduler_.StopAll(c);
}

// On an inactive object nothing happens yet; RefreshActivity wakes the component when the object
// becomes active.
void World::ComponentAdded(Component* c) {
    if (c->gameObject->activeInHierarchy_) GoLive(c);
}

// On an inactive object the flag alone is enough, as GoLive reads it later. Disabling here leaves
// coroutines running, unlike GoDormant on a deactivated object.
void World::BehaviourEnabledChanged(Component* c) {
    if (!c->gameObject->activeInHierarchy_ || c->dying_) return;
    if (c->enabledFlag_) {
        GoLive(c);
    } else if (c->enabledLive_) {
        c->enabledLive_ = false;
        SetPhases(c, false);
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* World::CreateScene(const std::string& name) {
    // Scenes are held by pointer, so the returned address stays valid when the vector grows.
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

void World::ActivateScene(Scene* scene, bool makeActive) {
    // Done before anything wakes, so objects created in Awake go to the new scene unless a target
    // scene is set.
    if (makeActive) active_ = scene;
    if (scene->live) return;
    scene->live = true;
    // A copy made of Refs, because the callbacks may destroy, move or add roots while the loop
    // runs.
    std::vector<Ref<GameObject>> roots(scene->roots.begin(), scene->roots.end());
    for (auto& r : roots)
        if (GameObject* go = r.get()) RefreshActivity(go);
}

// Systems are told first, while the scene's objects still exist. The pointer is dead on return,
// and if this was the active scene there is none until another is activated.
void World::UnloadScene(Scene* scene) {
    EachSystem([scene](EngineSystem& s) { s.SceneUnloading(*scene); });
    while (!scene->roots.empty()) DestroyNow(scene->roots.back());
    if (target_ == scene) target_ = nullptr;
    if (active_ == scene) active_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; }),
                  scenes_.end());
}

// Includes scenes that are not live yet, but not the DontDestroyOnLoad and template scenes.
std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

void World::AttachRoot(GameObject* go, Scene* scene, int index) {
    go->scene_ = scene;
    if (!scene) return;
    // A negative or too large index appends: with three roots, 1 inserts before the second and 7
    // goes to the end.
    if (index < 0 || index > int(scene->roots.size())) scene->roots.push_back(go);
    else scene->roots.insert(scene->roots.begin() + index, go);
}

// Leaves scene_ as it was; a caller that keeps the object must set it anew, as MoveToScene does
// through AttachRoot.
void World::DetachRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots;
    // Unloading goes from the last root to the first; without this check each of those
    // searched the whole list from the front, and unloading a big scene was quadratic.
    if (!roots.empty() && roots.back() == go) {
        roots.pop_back();
        return;
    }
    auto it = std::find(roots.begin(), roots.end(), go);
    if (it != roots.end()) roots.erase(it);
}

// Given a child, it moves the whole tree that child belongs to.
void World::MoveToScene(GameObject* root, Scene* scene) {
    if (root->transform()->parent()) root = root->transform()->root()->gameObject;
    if (root->scene_ == scene) return;
    DetachRoot(root);
    AttachRoot(root, scene);
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject->scene_ = scene;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    // This must follow the loop, since the refresh reads the scene of each descendant it visits.
    RefreshActivity(root);
}

void World::DontDestroyOnLoad(GameObject* go) { MoveToScene(go, &dontDestroy_); }

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0.0f) {
        // A second request in the same frame is ignored, and the pending mark hides the object
        // from the lookups until the flush.
        if (object->destroyPending_) return;
        object->destroyPending_ = true;
        destroyQueue_.push_back({Ref<Object>(object), -1.0});
    } else {
        // No pending mark here, so the object can still be found while it waits. A delay of 2 at
        // clock 10 is due at 12 in scaled time, so it does not advance while timeScale is 0.
        destroyQueue_.push_back({Ref<Object>(object), Time::timeAsDouble + delay});
    }
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (object->type().IsA(GameObject::StaticType())) {
        DestroyNow(static_cast<GameObject*>(object));
    } else if (object->type().IsA(Transform::StaticType())) {
        Log::Error("Destroying the transform of '" + static_cast<Component*>(object)->gameObject->name +
                   "' is not permitted. Destroy the GameObject instead.");
        // The refusal also takes back the mark set by Destroy, so FindObjectsOfType does not go on
        // skipping the transform.
        object->destroyPending_ = false;
    } else if (object->type().IsA(Component::StaticType())) {
        DestroyComponentNow(static_cast<Component*>(object));
    }
}

// Last step before deletion: phases_ holds raw pointers, and a callback may have started routines
// or calls again. The counters spare the scheduler a search when there are none.
void World::Purge(Component* c) {
    SetPhases(c, false);
    c->enabledLive_ = false;
    if (c->routines_ > 0) scheduler_.StopAll(c);
    if (c->invokes_ > 0) scheduler_.CancelInvoke(c);
}

void World::DestroyComponentNow(Component* c) {
    if (c->dying_) return;
    // Stops a nested destroy of the same component and keeps GoLive from enabling it again.
    c->dying_ = true;
    Ref<Component> alive(c);
    if (c->enabledLive_) {
        c->enabledLive_ = false;
        SetPhases(c, false);
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // OnDestroy pairs with Awake; a component that never woke gets neither.
    if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    // The callback may have destroyed the whole object, and this component with it.
    if (!alive) return;
    Purge(c);
    auto& list = c->gameObject->components_;
    const auto before = list.size();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    if (list.size() != before && c->type().hearsVisibility) --c->gameObject->visibilityHearers_;
    delete c;
}

// Parents come before their children, so walking the result backwards reaches children first.
static void CollectTree(GameObject* go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(go);
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject, out);
}

// Works in passes over the whole tree: mark, disable, OnDestroy, then delete. Each OnDestroy
// therefore still finds the other objects of the tree in place, unless a callback deleted them.
void World::DestroyNow(GameObject* go) {
    if (go->dying_) return;
    std::vector<Ref<GameObject>> tree;
    CollectTree(go, tree);
    for (auto& r : tree) {
        r->dying_ = true;
        r->destroyPending_ = true;
    }
    // Leave the live world: OnDisable everywhere (this also ends coroutines).
    for (auto& r : tree) {
        GameObject* g = r.get();
        if (!g || !g->activeInHierarchy_) continue;
        // Cleared before GoDormant, which ends coroutines only when the object is inactive.
        g->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < g->components_.size(); ++i) GoDormant(g->components_[i]);
    }
    for (auto& r : tree) {
        GameObject* g = r.get();
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i];
            c->dying_ = true;
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    if (!tree.front()) return;  // destroyed from inside its own OnDestroy
    // Callbacks may have moved objects in or out; delete what is in the tree now.
    tree.clear();
    CollectTree(go, tree);
    // Unhooked before deletion, so neither the parent nor the scene's root list keeps a pointer to
    // a deleted object.
    if (Transform* parent = go->transform_->parent()) {
        auto& kids = parent->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), go->transform_), kids.end());
        go->transform_->parent_ = nullptr;
    } else {
        DetachRoot(go);
    }
    // Backwards, so children are deleted before their parents; entries already gone read as null.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (Component* c : g->components_) Purge(c);
        delete g;
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

Component* World::FindObjectOfType(const TypeInfo& type) const {
    Component* found = nullptr;
    ForEachLive([&](GameObject* go) {
        if (!go->destroyPending()) found = go->GetComponent(type);
        return !found;
    });
    return found;
}

// Matches derived types as well, and includes disabled components as long as their object is
// active.
std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type) const {
    std::vector<Component*> out;
    ForEachLive([&](GameObject* go) {
        if (go->destroyPending()) return true;
        for (Component* c : go->components())
            if (!c->destroyPending() && c->type().IsA(type)) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace engine
