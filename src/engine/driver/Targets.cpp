/*
 * Finds scene objects by name or path and writes objects, or the whole world, as JSON. Every
 * search and the world dump start from the same list of scenes, so they agree on what exists, and
 * objects waiting to be destroyed are left out throughout. Name and path lookups gather all their
 * matches first and then share one rule for choosing among them. Failures come back as text in the
 * result, with a null object.
 */
#include "engine/driver/Targets.h"

#include "engine/loop/World.h"
#include "engine/reflect/Codec.h"

namespace engine::driver {
namespace {

// The DontDestroyOnLoad scene is added without a live check and comes last, which also puts its
// objects last in searches and dumps.
std::vector<Scene*> LiveScenes() {
    World& w = World::Get();
    std::vector<Scene*> out;
    for (Scene* s : w.scenes())
        if (s->live) out.push_back(s);
    out.push_back(w.dontDestroyScene());
    return out;
}

// Parents come before their children. A parent waiting to be destroyed hides its whole subtree,
// whatever state the children are in.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (go->destroyPending()) return;
    out.push_back(go);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject, out);
}

std::string SceneOf(const GameObject* go) { return go->scene() ? go->scene()->name : std::string("?"); }

// One object out of several with the same name or path: the only active one, else the only
// one at all.
Resolved Pick(const std::vector<GameObject*>& found, std::string_view target, const char* what) {
    // Callers pass at least one match, since an empty list would be reported as ambiguous with 0
    // objects. With one active and two inactive matches the active one wins; with two active ones,
    // only those two are listed as candidates.
    std::vector<GameObject*> active;
    for (GameObject* go : found)
        if (go->activeInHierarchy()) active.push_back(go);
    const std::vector<GameObject*>& pool = active.empty() ? found : active;
    if (pool.size() == 1) return {pool.front(), {}};
    std::string list;
    for (GameObject* go : pool) {
        if (!list.empty()) list += ", ";
        list += go->path() + " (scene " + SceneOf(go) + (go->activeInHierarchy() ? "" : ", inactive") + ")";
    }
    return {nullptr, std::string("ambiguous ") + what + " '" + std::string(target) + "': " +
                         std::to_string(pool.size()) + " objects: " + list};
}

// There is always at least one part, even for empty text, so callers may use front(). "a//b" gives
// "a", "" and "b", and the empty part is what ResolvePath rejects. The parts are views into the
// caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

Resolved ResolvePath(std::string_view target) {
    std::string_view path = target;
    // One leading slash is optional, but it still forces a path lookup: "/Canvas" matches only
    // root objects, while "Canvas" matches at any depth.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::vector<std::string_view> parts = Split(path);
    for (std::string_view p : parts)
        if (p.empty()) return {nullptr, "bad path '" + std::string(target) + "': empty name between slashes"};

    // Holds every object that matches the path so far, not just the first. If two roots are named
    // Canvas and only one has a child Panel, "Canvas/Panel" still finds a single object, because
    // the other branch drops out at the next step.
    std::vector<GameObject*> level;
    for (Scene* s : LiveScenes())
        for (GameObject* root : s->roots)
            if (!root->destroyPending() && root->name == parts.front()) level.push_back(root);
    if (level.empty()) return {nullptr, "no root object '" + std::string(parts.front()) + "' in the loaded scenes"};

    std::string reached(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<GameObject*> next;
        for (GameObject* go : level)
            for (Transform* child : go->transform()->children())
                if (!child->gameObject->destroyPending() && child->gameObject->name == parts[i])
                    next.push_back(child->gameObject);
        if (next.empty())
            return {nullptr, "no object '" + std::string(target) + "': '" + reached + "' has no child '" +
                                 std::string(parts[i]) + "'"};
        // Extended only after a step succeeds, so the error names the deepest part of the path
        // that was found.
        reached += "/" + std::string(parts[i]);
        level = std::move(next);
    }
    // Active state is judged only here, on the final objects, so a path may lead through inactive
    // parents.
    return Pick(level, target, "path");
}

}  // namespace

std::vector<GameObject*> AllSceneObjects() {
    std::vector<GameObject*> out;
    for (Scene* s : LiveScenes())
        for (GameObject* root : s->roots) Collect(root, out);
    return out;
}

Resolved ResolveTarget(std::string_view target) {
    if (target.find('/') != std::string_view::npos) return ResolvePath(target);
    std::vector<GameObject*> found;
    for (GameObject* go : AllSceneObjects())
        if (go->name == target) found.push_back(go);
    if (found.empty()) return {nullptr, "no object named '" + std::string(target) + "'"};
    return Pick(found, target, "name");
}

std::string ComponentList(const GameObject* go) {
    std::string out;
    for (const Component* c : go->components()) {
        if (c->destroyPending()) continue;
        if (!out.empty()) out += ", ";
        out += c->type().name;
    }
    return out;
}

// The active flag is the object's own setting, so a child can show true under an inactive parent.
// Component fields are placed beside "type" in the same entry, not in a nested object.
json::Value DumpObject(const GameObject* go) {
    json::Value o = json::Value::Object();
    o.set("name", go->name);
    o.set("tag", go->tag);
    o.set("layer", go->layer);
    o.set("active", go->activeSelf());
    json::Value comps = json::Value::Array();
    for (const Component* c : go->components()) {
        if (c->destroyPending()) continue;
        json::Value entry = json::Value::Object();
        entry.set("type", c->type().name);
        // The type test makes the cast valid; components that are not Behaviours get no "enabled"
        // entry.
        if (c->type().IsA(Behaviour::StaticType())) entry.set("enabled", static_cast<const Behaviour*>(c)->enabled());
        const json::Value fields = WriteFields(c->type(), static_cast<const Object*>(c));
        for (const json::Member& m : fields.members()) entry.set(m.key, m.value);
        comps.push_back(std::move(entry));
    }
    o.set("components", std::move(comps));
    json::Value kids = json::Value::Array();
    for (const Transform* child : go->transform()->children())
        if (!child->gameObject->destroyPending()) kids.push_back(DumpObject(child->gameObject));
    o.set("children", std::move(kids));
    return o;
}

json::Value DumpWorld() {
    World& w = World::Get();
    json::Value scenes = json::Value::Array();
    for (Scene* s : LiveScenes()) {
        // Only the DontDestroyOnLoad scene is dropped when it has no roots; another live scene is
        // listed with an empty object array.
        if (s == w.dontDestroyScene() && s->roots.empty()) continue;
        json::Value entry = json::Value::Object();
        entry.set("name", s->name);
        entry.set("buildIndex", s->buildIndex);
        entry.set("active", s == w.activeScene());
        json::Value objects = json::Value::Array();
        for (const GameObject* root : s->roots)
            if (!root->destroyPending()) objects.push_back(DumpObject(root));
        entry.set("objects", std::move(objects));
        scenes.push_back(std::move(entry));
    }
    json::Value out = json::Value::Object();
    out.set("scenes", std::move(scenes));
    return out;
}

}  // namespace engine::driver
