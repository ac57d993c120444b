#pragma once
// Copies of templates and live objects: a deep copy of the object tree with every reflected
// field copied, and handles that point inside the copied tree moved to the copy.
#include "engine/core/GameObject.h"

namespace engine {

class Instantiator {
public:
    // With position/rotation given they are the copy's world placement; otherwise the copy
    // keeps the original's local placement under `parent` (or its world placement when
    // worldPositionStays). The copy goes live at once unless it lands in a scene that is not.
    static GameObject* Clone(GameObject* original, Transform* parent, bool worldPositionStays,
                             const Vector3* position, const Quaternion* rotation);
    // A copy made into a given scene without going live (templates, loaders).
    static GameObject* CloneInto(GameObject* original, Scene* scene, Transform* parent);

private:
    struct CopyJob;
    static GameObject* Build(GameObject* original, Scene* scene, Transform* parent);
};

// Copy of the object a component sits on; returns the matching component of the copy.
template <class T>
T* Instantiate(T* component, const Vector3& position, const Quaternion& rotation) {
    if (!component) return nullptr;
    GameObject* copy = Object::Instantiate(component->gameObject, position, rotation);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
