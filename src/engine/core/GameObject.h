#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
    LS_OBJECT(GameObject, Object)
public:
    // A new object goes into the active scene, active, at the root. Pass a transform type
    // (the UI's rectangle transform) to give it that instead of a plain Transform.
    explicit GameObject(std::string name = "New Game Object", const TypeInfo* transformType = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Components.
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<Component*>& components() const { return components_; }
    // Some component here overrides OnBecameVisible or OnBecameInvisible.
    bool hearsVisibility() const { return visibilityHearers_ > 0; }

    // Named methods on every component of this object (and, upwards, of its parents).
    void SendMessage(std::string_view method, const Variant& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const Variant& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const Variant& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Lookups over live objects of the running scenes (active ones only, as the game expects).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Path from the scene root, "Canvas/PausePanel/Resume".
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    friend class Instantiator;
    friend class SceneBuilder;  // marks the objects of a loaded prefab as templates
    struct Detached {};
    // An object outside every scene, for copies being assembled, with room for its components.
    GameObject(Detached, std::string name, const TypeInfo& transformType, std::size_t componentCount);
    template <class T> static bool Matches(const Component* c);
    // Walks the subtree in depth-first order while f returns true.
    template <class F> void ForEachInChildren(bool includeInactive, F&& f) const;

    Transform* transform_ = nullptr;
    std::vector<Component*> components_;  // owned; components_[0] is the transform
    int visibilityHearers_ = 0;           // components whose type hears visibility
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;      // true once live in an active scene and all parents active
    bool isTemplate_ = false;             // a prefab template: never live, never found
    bool dying_ = false;                  // being torn down right now
};

template <class T>
bool GameObject::Matches(const Component* c) {
    if constexpr (requires { T::StaticType(); })
        return c->type().IsA(T::StaticType());
    else
        return dynamic_cast<const T*>(c) != nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : components_)
        if (!c->destroyPending() && Matches<T>(c)) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->destroyPending() && Matches<T>(c)) out.push_back(static_cast<T*>(c));
    return out;
}

template <class F>
void GameObject::ForEachInChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    if (!f(this)) return;
    for (Transform* child : transform_->children())
        child->gameObject->ForEachInChildren(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren(includeInactive, [&](const GameObject* go) {
        if (!found) found = go->GetComponent<T>();
        return !found;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInChildren(includeInactive, [&](const GameObject* go) {
        for (T* c : go->GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

}  // namespace engine
