/*
 * Ties each object's lifetime to a handle and forwards the static operations on objects to the
 * world and the instantiator. The constructor acquires the handle and the destructor releases it,
 * so it is held while derived constructors and destructors run. Destruction goes through World,
 * while the Instantiate overloads all end in Instantiator::Clone.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/reflect/Register.h"
#include "engine/scene/Instantiate.h"

namespace engine {

const TypeInfo& Object::StaticType() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "Object";
        t.isObject = true;
        t.isAbstract = true;
        return t;
    }();
    // The static initialiser makes registration happen once, on the first call, after info is
    // filled in.
    static const bool added = (TypeRegistry::Add(info), true);
    (void)added;
    return info;
}

Object::Object() : handle_(HandleTable::Acquire(this)) {}

Object::~Object() { HandleTable::Release(handle_); }

// Null stays null, and an object without a copy maps to itself, so references leading outside the
// cloned set keep their target.
Object* RemapCopy(Object* original) {
    return original && original->copyScratch_ ? original->copyScratch_ : original;
}

void Object::Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
void Object::DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = nullptr;
    // A component stands for its owning game object; other kinds are ignored.
    if (object->type().IsA(GameObject::StaticType()))
        go = static_cast<GameObject*>(object);
    else if (object->type().IsA(Component::StaticType()))
        go = static_cast<Component*>(object)->gameObject;
    if (go) World::Get().DontDestroyOnLoad(go);
}

GameObject* Object::Instantiate(GameObject* original) {
    return Instantiator::Clone(original, nullptr, false, nullptr, nullptr);
}
GameObject* Object::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return Instantiator::Clone(original, parent, worldPositionStays, nullptr, nullptr);
}
GameObject* Object::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation) {
    return Instantiator::Clone(original, nullptr, false, &position, &rotation);
}
GameObject* Object::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    return Instantiator::Clone(original, parent, false, &position, &rotation);
}

}  // namespace engine
