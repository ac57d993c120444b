#pragma once
// Scene and prefab files: JSON (comments and trailing commas allowed) describing an object tree.
//
// A scene file:     { "objects": [ OBJECT, ... ] }
// A prefab file:    OBJECT                      (assets/prefabs/NAME.json, one root)
//
// OBJECT = {
//   "id": "door",                 optional, unique in the file, no '/'; what references name
//   "name": "Door",               default "GameObject"
//   "tag": "Untagged",
//   "layer": 0 | "LayerName",     see LayerMask.h
//   "active": true,
//   "transform": { "localPosition": [x, y, z], "localRotation": [ex, ey, ez] | [x, y, z, w],
//                  "localScale": [x, y, z] },
//   "rect": { ... },              instead of "transform" for UI objects: a RectTransform
//   "components": [ { "type": "TypeName", "enabled": true, FIELD: VALUE, ... }, ... ],
//   "children": [ OBJECT, ... ]
// }
//
// A prefab instance is an OBJECT with "prefab": it starts as a copy of the template and then
// takes what the entry says:
//   { "prefab": "Crate", "id": .., "name": .., "tag": .., "layer": .., "active": ..,
//     "transform": { .. },        only the fields written change
//     "components": [ {"type": "X", FIELD: VALUE} ],   fields of the first X, or a new X
//     "children": [ OBJECT, .. ], added under the copy's root
//     "overrides": { "Child/Path": { "name", "tag", "layer", "active", "transform",
//                                    "components", "children" (added under that child) } } }
// A list value replaces the whole list.
//
// References (Ref<T> fields, event targets):
//   "door" or {"id": "door"}     the object with that id; for a component type, the first
//                                component of that type on it
//   "crate1/Lid/Hinge"           an object inside the object (or prefab instance) "crate1"
//   {"prefab": "Bullet"}         the template itself (what Instantiate copies)
//   null                         no reference
// A reference to an id that does not exist is logged and stays empty; the load goes on.
//
// Everything else that is wrong fails the load: syntax errors, unknown keys, component types
// or fields, values of the wrong type, duplicate ids, unknown prefabs and prefab cycles. All
// errors of a file are collected, each as "assets/scenes/X.json:12: field \"speed\" of
// EnemyAI: expected a number", and nothing of a failed load is left behind.
//
// Loading runs in two passes, each in slices so a background load can spread over frames:
// first every object and component is created (so that every id exists), then the fields are
// read and references resolved on the spot. Nothing goes live here: the caller activates.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

class Scene;

class SceneBuilder final : private LoadContext {
public:
    enum class Kind { Scene, Prefab };

    // Builds into `scene`, which must not be live. `displayName` names the file in messages.
    SceneBuilder(Kind kind, std::string displayName, Scene* scene);
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Reads the document. False (with the error recorded) on unreadable files and bad syntax.
    bool ParseFile(const std::string& path);
    bool ParseText(std::string_view text);

    // Does up to `budget` units of work (one object or one component each); true once the
    // build is finished, successfully or not. Call after a successful Parse.
    bool Step(std::size_t budget);
    bool finished() const { return stage_ == Stage::Done; }
    // Share of the build done, 0 to 1.
    float progress() const;

    bool failed() const { return failed_; }
    // Load errors (failing) and reference warnings (not failing), in line order.
    std::vector<std::string> messages() const;
    void LogMessages() const;

    // The root objects built (for a prefab: the template).
    std::vector<GameObject*> roots() const;
    // Destroys everything this build made. Used when the build failed or is abandoned.
    void Discard();
    // The scene went away under the build (unloaded by someone else): forget the objects.
    void Abandon();

private:
    enum class Stage { Unparsed, Create, Fill, Done };
    enum class JobKind { Fields, Transform };
    struct Pending {
        const json::Value* node;
        Ref<Transform> parent;
        bool root;
    };
    struct FieldJob {
        Ref<Object> target;
        const TypeInfo* type;
        const json::Value* node;
        JobKind kind;
    };

    // LoadContext
    bool Fail(const json::Value& at, const std::string& message) override;
    void RequestRef(const json::Value& v, const TypeInfo& target, void* field, Assign assign) override;

    bool FailAt(int line, const std::string& message);
    void Warn(int line, const std::string& message);
    void BeginCreate();
    void CreateOne(const Pending& p);
    GameObject* CreatePlain(const json::Value& node, Transform* parent);
    GameObject* CreateInstance(const json::Value& node, Transform* parent);
    void ApplyCommon(GameObject* go, const json::Value& node);
    void ApplyOverride(GameObject* go, const json::Value& node);
    void AddComponents(GameObject* go, const json::Value& list, bool overriding);
    void RegisterId(GameObject* go, const json::Value& node);
    bool CheckKeys(const json::Value& node, std::initializer_list<std::string_view> allowed, const char* what);
    void QueueChildren(const json::Value& node, Transform* parent);
    void FillOne(const FieldJob& job);
    Object* ResolveId(std::string_view id, const json::Value& at, std::string& problem);
    void Finish();
    void MarkTemplates();
    std::size_t CountObjects(const json::Value& node, int depth) const;

    Kind kind_;
    std::string display_;
    Scene* scene_;
    Stage stage_ = Stage::Unparsed;
    json::Value doc_;
    bool failed_ = false;
    struct Message {
        int line;
        std::string text;
    };
    std::vector<Message> messages_;
    // The field being read, for messages ("field \"speed\" of EnemyAI: "): put into words
    // only when one is written.
    const std::string* contextKey_ = nullptr;
    const TypeInfo* contextType_ = nullptr;
    std::string Context() const;

    std::vector<Pending> stack_;       // objects still to create, next one at the back
    std::vector<FieldJob> jobs_;       // fields still to read, in file order
    std::size_t nextJob_ = 0;
    std::size_t totalObjects_ = 0;
    std::size_t createdObjects_ = 0;
    std::vector<Ref<GameObject>> roots_;
    struct IdEntry {
        Ref<GameObject> object;
        int line;
    };
    std::unordered_map<std::string_view, IdEntry> ids_;  // keys point into doc_
};

namespace SceneFiles {

// Loads a whole scene file into a new scene that is not live yet (the caller activates it).
// On failure every error is logged, nothing of the load is left and the result is nullptr.
Scene* Load(const std::string& path, const std::string& displayName, const std::string& sceneName);
// The same from text already in memory (tools, fuzzing).
Scene* LoadText(std::string_view text, const std::string& displayName, const std::string& sceneName);

}  // namespace SceneFiles

}  // namespace engine
