/*
 * Builds game objects from a JSON scene or prefab document in two passes that can be spread over
 * many calls. ParseFile or ParseText reads the document and queues the top-level nodes. Step then
 * creates objects and components, registers ids and queues field jobs; once no node is left, it
 * runs the jobs, which write fields and resolve references. With separate passes a reference can
 * name an object that comes later in the document. Mistakes are gathered as messages while the
 * build carries on. The queues point into doc_, which must stay unchanged until the build is done.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Prefabs.h"

namespace engine {
namespace {

// Objects are created with the build's scene as the target; whatever was the target before
// comes back afterwards, also when a nested prefab load does the same inside.
class TargetScope {
public:
    explicit TargetScope(Scene* scene) : world_(World::Get()) {
        // A target equal to the active scene is remembered as null, so the destructor passes null
        // and not that scene's pointer.
        saved_ = world_.targetScene() == world_.activeScene() ? nullptr : world_.targetScene();
        world_.SetTargetScene(scene);
    }
    ~TargetScope() { world_.SetTargetScene(saved_); }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    World& world_;
    Scene* saved_;
};

std::string Quoted(std::string_view s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// Where a reference may point: the object itself for GameObject (and Object) references, its
// first component of the type for component references.
Object* PickTarget(GameObject* go, const TypeInfo& target) {
    // True for GameObject itself and for the types it derives from, so an Object field gets the
    // object and not a component.
    if (GameObject::StaticType().IsA(target)) return go;
    if (target.isComponent) return go->GetComponent(target);
    return nullptr;
}

}  // namespace

SceneBuilder::SceneBuilder(Kind kind, std::string displayName, Scene* scene)
    : kind_(kind), display_(std::move(displayName)), scene_(scene) {}

SceneBuilder::~SceneBuilder() = default;

// ---------------------------------------------------------------------------------------------
// Messages

bool SceneBuilder::FailAt(int line, const std::string& message) {
    // This is what separates a failure from a warning: Warn adds a message but leaves the flag
    // alone. The build goes on after a failure only to collect more messages.
    failed_ = true;
    messages_.push_back({line, line > 0 ? display_ + ":" + std::to_string(line) + ": " + message
                                        : display_ + ": " + message});
    return false;
}

void SceneBuilder::Warn(int line, const std::string& message) {
    messages_.push_back({line, display_ + ":" + std::to_string(line) + ": " + message});
}

// Gives a text like "field "speed" of Mover: " while FillOne is writing a field and nothing at
// other times, so first-pass messages name their field themselves.
std::string SceneBuilder::Context() const {
    if (!contextKey_ || !contextType_) return {};
    return "field " + Quoted(*contextKey_) + " of " + contextType_->name + ": ";
}

bool SceneBuilder::Fail(const json::Value& at, const std::string& message) {
    return FailAt(at.line(), Context() + message);
}

std::vector<std::string> SceneBuilder::messages() const {
    // The two passes find mistakes in different orders; authors read them top to bottom.
    std::vector<Message> sorted = messages_;
    // Stable, so that messages on the same line keep the order they were found in. A message
    // without a line has 0 and comes first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Message& a, const Message& b) { return a.line < b.line; });
    std::vector<std::string> out;
    for (Message& m : sorted) out.push_back(std::move(m.text));
    return out;
}

void SceneBuilder::LogMessages() const {
    for (const std::string& m : messages()) Log::Error(m);
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool SceneBuilder::ParseFile(const std::string& path) {
    json::ParseError error;
    if (!json::ParseFile(path, doc_, error)) {
        // Done makes Step return at once, so a document that did not parse builds nothing.
        stage_ = Stage::Done;
        return FailAt(error.line, error.message);
    }
    BeginCreate();
    return stage_ != Stage::Done;
}

bool SceneBuilder::ParseText(std::string_view text) {
    json::ParseError error;
    if (!json::Parse(text, doc_, error)) {
        stage_ = Stage::Done;
        return FailAt(error.line, error.message);
    }
    BeginCreate();
    return stage_ != Stage::Done;
}

// Counts nodes as written: an instance is one, however many objects its prefab holds, and children
// listed under "overrides" are left out. The total is an estimate for progress().
std::size_t SceneBuilder::CountObjects(const json::Value& node, int depth) const {
    std::size_t n = 1;
    if (const json::Value* kids = node.find("children"); kids && depth < json::kMaxDepth)
        for (const json::Value& k : *kids) n += CountObjects(k, depth + 1);
    return n;
}

void SceneBuilder::BeginCreate() {
    stage_ = Stage::Create;
    if (kind_ == Kind::Prefab) {
        stack_.push_back({&doc_, nullptr, true});
        totalObjects_ = CountObjects(doc_, 0);
        return;
    }
    if (!doc_.isObject()) {
        FailAt(doc_.line(), "expected a scene: {\"objects\": [...]}");
        stage_ = Stage::Done;
        return;
    }
    CheckKeys(doc_, {"objects"}, "a scene");
    const json::Value* objects = doc_.find("objects");
    if (!objects) return;  // an empty scene
    if (!objects->isArray()) {
        FailAt(objects->line(), "\"objects\": expected a list of objects");
        return;
    }
    // Pushed last to first because the stack is popped from the end: [A, B, C] is pushed C, B, A
    // and created A, B, C.
    for (std::size_t i = objects->size(); i-- > 0;) stack_.push_back({&(*objects)[i], nullptr, true});
    for (const json::Value& o : *objects) totalObjects_ += CountObjects(o, 1);
}

bool SceneBuilder::CheckKeys(const json::Value& node, std::initializer_list<std::string_view> allowed,
                             const char* what) {
    bool ok = true;
    for (const json::Member& m : node.members())
        if (std::find(allowed.begin(), allowed.end(), m.key) == allowed.end())
            ok = FailAt(m.line, "unknown key " + Quoted(m.key) + " in " + what);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Steps

bool SceneBuilder::Step(std::size_t budget) {
    // One unit of budget is one node or one field job, and true means the build is over. With 3
    // objects, 2 jobs and a budget of 4, the first call creates 3, fills 1 and returns false; the
    // second fills the other and returns true.
    if (stage_ == Stage::Unparsed || stage_ == Stage::Done) return true;
    TargetScope target(scene_);
    while (budget > 0 && stage_ == Stage::Create && !stack_.empty()) {
        // Has to be a copy, because CreateOne pushes children onto the same stack.
        const Pending p = stack_.back();
        stack_.pop_back();
        CreateOne(p);
        --budget;
    }
    // Filling waits for the stack to be empty: by then the ids are registered, and references can
    // point forwards as well as backwards.
    if (stage_ == Stage::Create && stack_.empty()) stage_ = Stage::Fill;
    while (budget > 0 && stage_ == Stage::Fill && nextJob_ < jobs_.size()) {
        FillOne(jobs_[nextJob_]);
        ++nextJob_;
        --budget;
    }
    if (stage_ == Stage::Fill && nextJob_ == jobs_.size()) Finish();
    return stage_ == Stage::Done;
}

float SceneBuilder::progress() const {
    switch (stage_) {
        case Stage::Unparsed: return 0.0f;
        case Stage::Create:
            // Creation covers 0 to 0.5 and filling 0.5 to 1: 10 of 40 objects give 0.125, 30 of 60
            // jobs give 0.75. min() holds the value at 0.5 when children from "overrides" push the
            // created count past the total.
            return totalObjects_ ? 0.5f * float(std::min(createdObjects_, totalObjects_)) / float(totalObjects_) : 0.0f;
        case Stage::Fill: return jobs_.empty() ? 1.0f : 0.5f + 0.5f * float(nextJob_) / float(jobs_.size());
        case Stage::Done: return 1.0f;
    }
    return 0.0f;
}

void SceneBuilder::Finish() {
    stage_ = Stage::Done;
    stack_.clear();
    jobs_.clear();
    // Marked after both passes, so that nested instances and added children are covered. A failed
    // prefab is left unmarked, as Prefabs::Find discards it.
    if (kind_ == Kind::Prefab && !failed_) MarkTemplates();
}

void SceneBuilder::MarkTemplates() {
    std::vector<Transform*> todo;
    for (auto& r : roots_)
        if (GameObject* go = r.get()) todo.push_back(go->transform());
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        t->gameObject->isTemplate_ = true;
        todo.insert(todo.end(), t->children().begin(), t->children().end());
    }
}

std::vector<GameObject*> SceneBuilder::roots() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_)
        if (GameObject* go = r.get()) out.push_back(go);
    return out;
}

void SceneBuilder::Discard() {
    World& w = World::Get();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (GameObject* go = it->get()) w.DestroyImmediate(go);
    Abandon();
}

// Lets go of what was built without destroying it. Stopping before the end counts as a failure;
// after a finished build failed_ keeps its value.
void SceneBuilder::Abandon() {
    roots_.clear();
    ids_.clear();
    stack_.clear();
    jobs_.clear();
    if (stage_ != Stage::Done) failed_ = true;
    stage_ = Stage::Done;
}

// ---------------------------------------------------------------------------------------------
// First pass: objects and components

void SceneBuilder::CreateOne(const Pending& p) {
    const json::Value& node = *p.node;
    Transform* parent = p.parent.get();
    // A child whose parent was destroyed after it was queued, for instance between two steps, is
    // dropped with its whole subtree. The root flag tells this apart from a node that never had a
    // parent.
    if (!p.root && !parent) return;
    if (!node.isObject()) {
        FailAt(node.line(), "expected an object {\"name\": ...}");
        return;
    }
    GameObject* go = node.find("prefab") ? CreateInstance(node, parent) : CreatePlain(node, parent);
    if (!go) return;
    ++createdObjects_;
    if (p.root) roots_.emplace_back(go);
    RegisterId(go, node);
    // These go on top of the stack, so an object's children are created before its next sibling.
    QueueChildren(node, go->transform());
}

GameObject* SceneBuilder::CreatePlain(const json::Value& node, Transform* parent) {
    CheckKeys(node, {"id", "name", "tag", "layer", "active", "transform", "rect", "components", "children"},
              "an object");
    const json::Value* transform = node.find("transform");
    const json::Value* rect = node.find("rect");
    const TypeInfo* transformType = &Transform::StaticType();
    // A usable "rect" takes the place of "transform" and gives the object a RectTransform from the
    // start. In the failing cases the object is still made, with a plain Transform, so that the
    // rest of the node is checked.
    if (rect) {
        const TypeInfo* rt = TypeRegistry::Find("RectTransform");
        if (transform) {
            FailAt(rect->line(), "an object has \"transform\" or \"rect\", not both");
            rect = nullptr;
        } else if (!rt || !rt->IsA(Transform::StaticType()) || !rt->create) {
            FailAt(rect->line(), "\"rect\" needs the RectTransform type, which is not registered");
            rect = nullptr;
        } else {
            transformType = rt;
            transform = rect;
        }
    }
    std::string name = "GameObject";
    if (const json::Value* n = node.find("name")) {
        if (n->isString()) name = n->asString();
        else Fail(*n, "field \"name\": expected a string");
    }
    // The constructor is told no scene: the object lands in scene_ because Step holds a
    // TargetScope.
    auto* go = new GameObject(std::move(name), transformType);
    if (parent) go->transform()->SetParent(parent, false);
    ApplyCommon(go, node);
    if (transform) {
        if (transform->isObject())
            jobs_.push_back({go->transform(), &go->transform()->type(), transform, JobKind::Transform});
        else
            Fail(*transform, "field \"transform\": expected an object");
    }
    if (const json::Value* comps = node.find("components")) AddComponents(go, *comps, false);
    return go;
}

// Copies the template, then lays the node's own keys over the copy. Prefabs::Find may have to load
// the file first, which runs a second SceneBuilder inside this one; its cycle check stops a prefab
// that contains itself. On failure the node's children are skipped too.
GameObject* SceneBuilder::CreateInstance(const json::Value& node, Transform* parent) {
    CheckKeys(node, {"prefab", "id", "name", "tag", "layer", "active", "transform", "rect", "components", "children",
                     "overrides"},
              "a prefab instance");
    const json::Value& prefab = *node.find("prefab");
    if (!prefab.isString()) {
        Fail(prefab, "field \"prefab\": expected a prefab name");
        return nullptr;
    }
    std::string problem;
    GameObject* original = Prefabs::Find(prefab.asString(), problem);
    if (!original) {
        FailAt(prefab.line(), problem);
        return nullptr;
    }
    GameObject* go = Instantiator::CloneInto(original, scene_, parent);
    if (const json::Value* n = node.find("name")) {
        if (n->isString()) go->name = n->asString();
        else Fail(*n, "field \"name\": expected a string");
    }
    ApplyOverride(go, node);
    if (const json::Value* overrides = node.find("overrides")) {
        if (!overrides->isObject()) {
            Fail(*overrides, "field \"overrides\": expected an object of child paths");
        } else {
            // Paths start at the root of the copy, as in "Turret/Barrel", and are looked up before
            // the node's own "children" exist, so they reach only what the prefab brought. Entries
            // apply in order, so a rename is in place before the next path is looked up.
            for (const json::Member& m : overrides->members()) {
                Transform* child = m.key.empty() ? nullptr : go->transform()->Find(m.key);
                if (!child) {
                    FailAt(m.line, "prefab " + Quoted(prefab.asString()) + " has no child " + Quoted(m.key));
                } else if (!m.value.isObject()) {
                    Fail(m.value, "override of " + Quoted(m.key) + ": expected an object");
                } else {
                    CheckKeys(m.value, {"name", "tag", "layer", "active", "transform", "rect", "components", "children"},
                              "an override");
                    if (const json::Value* n = m.value.find("name")) {
                        if (n->isString()) child->gameObject->name = n->asString();
                        else Fail(*n, "field \"name\": expected a string");
                    }
                    ApplyOverride(child->gameObject, m.value);
                    QueueChildren(m.value, child);
                }
            }
        }
    }
    return go;
}

// What an instance entry and an override share: tag, layer, active, transform, components.
void SceneBuilder::ApplyOverride(GameObject* go, const json::Value& node) {
    ApplyCommon(go, node);
    for (const char* key : {"transform", "rect"}) {
        const json::Value* t = node.find(key);
        if (!t) continue;
        if (t->isObject())
            jobs_.push_back({go->transform(), &go->transform()->type(), t, JobKind::Transform});
        else
            Fail(*t, std::string("field \"") + key + "\": expected an object");
    }
    if (const json::Value* comps = node.find("components")) AddComponents(go, *comps, true);
}

void SceneBuilder::ApplyCommon(GameObject* go, const json::Value& node) {
    if (const json::Value* tag = node.find("tag")) {
        if (tag->isString() && !tag->asString().empty()) go->tag = tag->asString();
        else Fail(*tag, "field \"tag\": expected a tag name");
    }
    if (const json::Value* layer = node.find("layer")) {
        if (layer->isInt()) {
            if (layer->asInt() < 0 || layer->asInt() > 31) Fail(*layer, "field \"layer\": a layer is 0 to 31");
            else go->layer = int(layer->asInt());
        } else if (layer->isString()) {
            const int l = LayerMask::NameToLayer(layer->asString());
            if (l < 0) Fail(*layer, "field \"layer\": unknown layer " + Quoted(layer->asString()));
            else go->layer = l;
        } else {
            Fail(*layer, "field \"layer\": expected a layer number or name");
        }
    }
    if (const json::Value* active = node.find("active")) {
        if (active->isBool()) go->SetActive(active->asBool());
        else Fail(*active, "field \"active\": expected true or false");
    }
}

// When overriding, an existing component of the listed type is changed and one is added only if
// there is none; otherwise each entry adds its own. An entry that fails is skipped and the rest
// are still handled.
void SceneBuilder::AddComponents(GameObject* go, const json::Value& list, bool overriding) {
    if (!list.isArray()) {
        Fail(list, "field \"components\": expected a list");
        return;
    }
    for (const json::Value& c : list) {
        const json::Value* typeName = c.find("type");
        if (!c.isObject() || !typeName || !typeName->isString()) {
            Fail(c, "expected a component {\"type\": \"TypeName\", ...}");
            continue;
        }
        const std::string& name = typeName->asString();
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) {
            Fail(*typeName, "unknown component type " + Quoted(name));
            continue;
        }
        if (!type->isComponent) {
            Fail(*typeName, Quoted(name) + " is not a component type");
            continue;
        }
        if (type->IsA(Transform::StaticType())) {
            Fail(*typeName, name + " is the object's transform: write it as \"transform\" (or \"rect\")");
            continue;
        }
        if (!type->create) {
            Fail(*typeName, name + " is abstract and cannot be added to an object");
            continue;
        }
        Component* comp = overriding ? go->GetComponent(*type) : nullptr;
        if (!comp) comp = go->AddComponent(*type);
        if (!comp) {
            Fail(*typeName, name + " could not be added to " + Quoted(go->name));
            continue;
        }
        // Applied here and not by the field job, which skips this key. For a type that is not a
        // Behaviour, true is accepted without effect and false is an error.
        if (const json::Value* enabled = c.find("enabled")) {
            if (!enabled->isBool())
                Fail(*enabled, "field \"enabled\" of " + name + ": expected true or false");
            else if (type->IsA(Behaviour::StaticType()))
                static_cast<Behaviour*>(comp)->SetEnabled(enabled->asBool());
            else if (!enabled->asBool())
                Fail(*enabled, name + " cannot be disabled: it is not a Behaviour");
        }
        // Fields wait for the second pass, since they may refer to objects not created yet.
        jobs_.push_back({comp, type, &c, JobKind::Fields});
    }
}

void SceneBuilder::RegisterId(GameObject* go, const json::Value& node) {
    const json::Value* id = node.find("id");
    if (!id) return;
    if (!id->isString() || id->asString().empty()) {
        Fail(*id, "field \"id\": expected a non-empty string");
        return;
    }
    const std::string& text = id->asString();
    if (text.find('/') != std::string::npos) {
        Fail(*id, "id " + Quoted(text) + ": an id cannot contain '/' (it separates child paths)");
        return;
    }
    // emplace keeps the entry already there, so the id goes on meaning its first object and the
    // message can give that object's line. A duplicate still fails the build.
    auto [it, inserted] = ids_.emplace(text, IdEntry{go, id->line()});
    if (!inserted) Fail(*id, "duplicate id " + Quoted(text) + " (first on line " + std::to_string(it->second.line) + ")");
}

void SceneBuilder::QueueChildren(const json::Value& node, Transform* parent) {
    const json::Value* kids = node.find("children");
    if (!kids) return;
    if (!kids->isArray()) {
        Fail(*kids, "field \"children\": expected a list of objects");
        return;
    }
    for (std::size_t i = kids->size(); i-- > 0;) stack_.push_back({&(*kids)[i], parent, false});
}

// ---------------------------------------------------------------------------------------------
// Second pass: fields and references

void SceneBuilder::FillOne(const FieldJob& job) {
    Object* target = job.target.get();
    // The object or component may have been destroyed between two steps; its job is then dropped.
    if (!target) return;
    for (const json::Member& m : job.node->members()) {
        // AddComponents has already used both keys. In a transform job they are not special and go
        // through the field lookup like the others.
        if (job.kind == JobKind::Fields && (m.key == "type" || m.key == "enabled")) continue;
        const FieldInfo* f = job.type->FindField(m.key);
        if (!f) {
            FailAt(m.line, "unknown field " + Quoted(m.key) + " of " + job.type->name);
            continue;
        }
        // Lets Context() name this field in whatever the codec reports through *this. The result
        // of read is not looked at, because Fail records the problem.
        contextKey_ = &m.key;
        contextType_ = job.type;
        f->codec->read(f->address(target), m.value, *this);
        contextKey_ = nullptr;
        contextType_ = nullptr;
    }
    if (job.kind == JobKind::Transform) {
        // The fields were written behind the transform's back: drop its cached world values.
        auto* t = static_cast<Transform*>(static_cast<Component*>(target));
        t->SetLocalPosition(t->localPosition());
    }
}

// Registered ids hold no '/', so the first lookup handles plain ids and the second splits at the
// first slash: "tank/Turret/Barrel" is the object with id "tank" and, below it, the path
// "Turret/Barrel".
Object* SceneBuilder::ResolveId(std::string_view id, const json::Value& at, std::string& problem) {
    GameObject* go = nullptr;
    if (auto it = ids_.find(id); it != ids_.end()) {
        go = it->second.object.get();
    } else if (const std::size_t slash = id.find('/'); slash != std::string_view::npos) {
        auto base = ids_.find(id.substr(0, slash));
        if (base != ids_.end()) {
            GameObject* owner = base->second.object.get();
            Transform* t = owner && slash + 1 < id.size() ? owner->transform()->Find(id.substr(slash + 1)) : nullptr;
            if (!t) {
                problem = Quoted(id.substr(0, slash)) + " has no child " + Quoted(id.substr(slash + 1));
                return nullptr;
            }
            go = t->gameObject;
        }
    }
    if (!go) problem = "no object with id " + Quoted(id);
    return go;
}

// Meant for the second pass: it resolves at once, with nothing put off, because the objects exist
// by then. assign runs only on success; otherwise the field is left untouched.
void SceneBuilder::RequestRef(const json::Value& v, const TypeInfo& target, void* field, Assign assign) {
    std::string_view id;
    GameObject* go = nullptr;
    std::string problem;
    if (v.isString()) {
        id = v.asString();
    } else if (v.isObject() && v.size() == 1 && v.find("id") && v.find("id")->isString()) {
        id = v.find("id")->asString();
    } else if (v.isObject() && v.size() == 1 && v.find("prefab") && v.find("prefab")->isString()) {
        // The reference is to the template itself; no copy is made.
        go = Prefabs::Find(v.find("prefab")->asString(), problem);
        if (!go) {
            Fail(v, problem);
            return;
        }
    } else {
        Fail(v, "expected a reference: an object id, {\"id\": \"...\"} or {\"prefab\": \"...\"}");
        return;
    }
    if (!go) go = static_cast<GameObject*>(ResolveId(id, v, problem));
    if (!go) {
        // An id that is not found is only a warning and the build can still succeed, while an
        // unknown prefab or a malformed reference fails it.
        Warn(v.line(), Context() + problem + " (the reference stays empty)");
        return;
    }
    Object* picked = PickTarget(go, target);
    if (!picked) {
        // Only GameObject, its base types and component types can be picked from an object.
        // Another target type can never be satisfied and fails the build; a component that is not
        // there only warns.
        if (!target.isComponent) Fail(v, "a " + target.name + " cannot be referred to by object");
        else Warn(v.line(), Context() + Quoted(go->name) + " has no " + target.name + " (the reference stays empty)");
        return;
    }
    assign(field, picked);
}

// ---------------------------------------------------------------------------------------------

namespace SceneFiles {
namespace {

Scene* Finish(SceneBuilder& builder, Scene* scene) {
    // Logged in both cases, as a build that succeeded may still hold warnings.
    builder.LogMessages();
    if (!builder.failed()) return scene;
    // All or nothing: after a single error the objects are destroyed, the scene is unloaded and
    // the caller gets null.
    builder.Discard();
    World::Get().UnloadScene(scene);
    return nullptr;
}

}  // namespace

Scene* Load(const std::string& path, const std::string& displayName, const std::string& sceneName) {
    Scene* scene = World::Get().CreateScene(sceneName);
    scene->path = displayName;
    SceneBuilder builder(SceneBuilder::Kind::Scene, displayName, scene);
    // The scene exists before the file is read, so a parse failure also has to go through Finish,
    // which unloads it.
    if (builder.ParseFile(path)) builder.Step(SIZE_MAX);
    return Finish(builder, scene);
}

Scene* LoadText(std::string_view text, const std::string& displayName, const std::string& sceneName) {
    Scene* scene = World::Get().CreateScene(sceneName);
    scene->path = displayName;
    SceneBuilder builder(SceneBuilder::Kind::Scene, displayName, scene);
    if (builder.ParseText(text)) builder.Step(SIZE_MAX);
    return Finish(builder, scene);
}

}  // namespace SceneFiles

}  // namespace engine
