/*
 * Loads prefab files into the world's template scene and keeps the outcome, success or failure,
 * under the prefab's name. Find does the work: it drops stale entries, checks the name, looks for
 * a cycle, then for a stored entry, and only then builds the file with a SceneBuilder. A prefab
 * that holds instances of others brings control back into Find while the outer load is still
 * running, which is why the store tracks the names being loaded.
 */
#include "engine/scene/Prefabs.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

struct Entry {
    Ref<GameObject> root;
    std::string problem;  // set when the prefab is missing or broken
};

struct Store {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> loading;  // names being loaded right now, outermost first
    uint32_t generation = 0;
};

Store& store() {
    static Store s;
    return s;
}

std::string Quoted(std::string_view s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// With A and B loading and A asked for again, gives "A -> B -> A"; names loaded outside the cycle
// are left out.
std::string CycleText(const std::vector<std::string>& loading, std::string_view name) {
    auto it = std::find(loading.begin(), loading.end(), name);
    std::string text;
    for (; it != loading.end(); ++it) text += *it + " -> ";
    return text + std::string(name);
}

}  // namespace

GameObject* Prefabs::Find(std::string_view name, std::string& problem) {
    Store& s = store();
    // Waits until no load is running, because Clear would destroy templates that an outer,
    // half-built prefab may refer to.
    if (s.generation != Assets::Generation() && s.loading.empty()) {
        Clear();
        s.generation = Assets::Generation();
    }
    if (!Assets::IsSafeName(name)) {
        problem = Quoted(name) + " is not a prefab name";
        return nullptr;
    }
    if (std::find(s.loading.begin(), s.loading.end(), name) != s.loading.end()) {
        problem = "prefab " + Quoted(name) + " contains itself (" + CycleText(s.loading, name) + ")";
        return nullptr;
    }
    if (auto it = s.entries.find(name); it != s.entries.end()) {
        if (GameObject* root = it->second.root.get()) return root;
        // A stored failure is answered from here, so a broken file is not parsed and its errors
        // are not logged again until Clear.
        if (!it->second.problem.empty()) {
            problem = it->second.problem;
            return nullptr;
        }
        s.entries.erase(it);  // the template was destroyed (a world reset): read it again
    }

    const std::string rel = "prefabs/" + std::string(name) + ".json";
    const std::string path = Assets::Path(rel);
    Entry entry;
    if (!Files::Exists(path)) {
        entry.problem = "unknown prefab " + Quoted(name) + " (no " + Assets::DisplayName(rel) + ")";
    } else {
        s.loading.emplace_back(name);
        SceneBuilder builder(SceneBuilder::Kind::Prefab, Assets::DisplayName(rel), World::Get().templateScene());
        // With no practical limit on the budget, one Step runs both passes to the end.
        if (builder.ParseFile(path)) builder.Step(SIZE_MAX);
        s.loading.pop_back();
        builder.LogMessages();
        const auto roots = builder.roots();
        if (builder.failed() || roots.size() != 1) {
            builder.Discard();
            entry.problem = "prefab " + Quoted(name) + " could not be loaded (" + Assets::DisplayName(rel) + " has errors)";
        } else {
            entry.root = roots.front();
        }
    }
    problem = entry.problem;
    GameObject* root = entry.root.get();
    s.entries[std::string(name)] = std::move(entry);
    return root;
}

GameObject* Prefabs::Get(std::string_view name) {
    std::string problem;
    GameObject* root = Find(name, problem);
    if (!root) Log::Error(problem);
    return root;
}

void Prefabs::Clear() {
    Store& s = store();
    World& w = World::Get();
    for (auto& [name, entry] : s.entries)
        if (GameObject* root = entry.root.get()) w.DestroyImmediate(root);
    s.entries.clear();
}

bool Prefabs::IsLoaded(std::string_view name) {
    const Store& s = store();
    auto it = s.entries.find(name);
    // A stored failure has an empty root, so it counts as not loaded.
    return it != s.entries.end() && it->second.root;
}

}  // namespace engine
