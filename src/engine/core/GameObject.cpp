/*
 * Builds and tears down scene objects, keeps their component lists, and finds or messages them by
 * name. The public constructor makes the transform first and then hands the object to the world,
 * which works out its activity; SetActive and AddComponent report later changes to the world too.
 * The three message calls share Deliver, which looks the method up in the type of each component
 * and returns how many had it, so that NoReceiver can log a call that nobody answered. The static
 * lookups walk the world's live objects.
 */
#include "engine/core/GameObject.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(GameObject)
void GameObject::Reflect(TypeBuilder<GameObject>& t) {
    t.LS_FIELD(name)
        .LS_FIELD(tag)
        .LS_FIELD(layer);
}

// A requested type that does not derive from Transform, or cannot be created, is replaced by a
// plain Transform, so the static_cast below holds. The transform is linked and listed before the
// world is given the object.
GameObject::GameObject(std::string name_, const TypeInfo* transformType) : name(std::move(name_)) {
    const TypeInfo& tt = transformType ? *transformType : Transform::StaticType();
    Component* t = tt.IsA(Transform::StaticType()) && tt.create ? tt.create() : new Transform();
    transform_ = static_cast<Transform*>(t);
    transform_->gameObject = this;
    transform_->transform = transform_;
    components_.push_back(transform_);
    World& w = World::Get();
    w.AttachRoot(this, w.targetScene());
    w.RefreshActivity(this);
}

// Does not touch the world: the object gets no scene and no activity here. The caller must pass a
// creatable type derived from Transform, since the cast relies on it.
GameObject::GameObject(Detached, std::string name_, const TypeInfo& transformType, std::size_t componentCount)
    : name(std::move(name_)) {
    components_.reserve(componentCount);
    transform_ = static_cast<Transform*>(transformType.create());
    transform_->gameObject = this;
    transform_->transform = transform_;
    components_.push_back(transform_);
}

GameObject::~GameObject() {
    // Runs backwards so that the transform, at index 0, goes last and the others can still reach
    // it while they are destroyed.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) delete *it;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    World::Get().RefreshActivity(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        Log::Error("Cannot add component of type " + type.name + " to " + name);
        return nullptr;
    }
    if (type.IsA(Transform::StaticType())) {
        Log::Error("Cannot add a second transform to " + name);
        return nullptr;
    }
    Component* c = type.create();
    c->gameObject = this;
    c->transform = transform_;
    components_.push_back(c);
    if (type.hearsVisibility) ++visibilityHearers_;
    // Comes last, once the owner, the transform, the list and the visibility count are set, so the
    // world is told of a fully attached component.
    World::Get().ComponentAdded(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // List order decides between several matches: the component added first wins. Those waiting to
    // be destroyed are passed over.
    for (Component* c : components_)
        if (!c->destroyPending() && c->type().IsA(type)) return c;
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

namespace {

int Deliver(GameObject* go, std::string_view method, const Variant& arg) {
    int receivers = 0;
    // Handles, not pointers: a receiver may add or remove components, or destroy the object.
    std::vector<Ref<Component>> targets(go->components().begin(), go->components().end());
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        // Checked just before each call, because an earlier receiver may have destroyed this one.
        // Components added during delivery are not in the list and get nothing.
        if (!c || c->destroyPending()) continue;
        if (const MethodInfo* m = c->type().FindMethod(method)) {
            // Counted before the call, so a receiver counts however its method ends.
            ++receivers;
            World::Guard(c, m->name.c_str(), [&] { m->invoke(c, arg); });
        }
    }
    return receivers;
}

void NoReceiver(std::string_view method, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver!");
}

}  // namespace

void GameObject::SendMessage(std::string_view method, const Variant& arg, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    if (Deliver(this, method, arg) == 0) NoReceiver(method, options);
}

void GameObject::SendMessageUpwards(std::string_view method, const Variant& arg, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    int receivers = 0;
    // Starts at this object and climbs to the root. The transform is held by handle because
    // receivers may destroy it.
    for (Ref<Transform> t = transform_; t; t = t->parent()) receivers += Deliver(t->gameObject, method, arg);
    if (receivers == 0) NoReceiver(method, options);
}

void GameObject::BroadcastMessage(std::string_view method, const Variant& arg, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    // The targets are collected before the first delivery, since receivers may change the
    // hierarchy being walked. Each is tested again before its turn: it may be gone or inactive by
    // then.
    std::vector<Ref<GameObject>> targets;
    ForEachInChildren(false, [&](const GameObject* go) {
        targets.emplace_back(const_cast<GameObject*>(go));
        return true;
    });
    int receivers = 0;
    for (auto& t : targets)
        if (t && t->activeInHierarchy()) receivers += Deliver(t.get(), method, arg);
    if (receivers == 0) NoReceiver(method, options);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = World::Get();
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        const bool rooted = nameOrPath.front() == '/';
        if (rooted) nameOrPath.remove_prefix(1);
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view first = nameOrPath.substr(0, slash);
        // For "/Canvas/Panel/Resume", rooted is true, first is "Canvas" and rest is
        // "Panel/Resume". Without the leading slash, first may match at any depth. With no further
        // slash, rest is empty and the matching object itself is the result.
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        GameObject* found = nullptr;
        w.ForEachLive([&](GameObject* go) {
            if (go->name == first && (!rooted || !go->transform()->parent())) {
                Transform* t = rest.empty() ? go->transform() : go->transform()->Find(rest);
                if (t && t->gameObject->activeInHierarchy()) found = t->gameObject;
            }
            return !found;
        });
        return found;
    }
    GameObject* found = nullptr;
    w.ForEachLive([&](GameObject* go) {
        if (go->name == nameOrPath && !go->destroyPending()) found = go;
        return !found;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Get().ForEachLive([&](GameObject* go) {
        if (go->tag == tag && !go->destroyPending()) found = go;
        return !found;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachLive([&](GameObject* go) {
        if (go->tag == tag && !go->destroyPending()) out.push_back(go);
        return true;
    });
    return out;
}

std::string GameObject::path() const {
    std::string p = name;
    // Walks up and prepends, so the root's name ends up in front.
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject->name + "/" + p;
    return p;
}

}  // namespace engine
