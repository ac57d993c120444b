#pragma once
// The root of everything the scene owns: game objects and their components.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Pool.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Declares a reflected type inside its class body: its registry entry, the virtual that
// returns it, and the Reflect function (written next to the fields, in the .cpp file). `Super`
// is the registered base; `Self` lets LS_FIELD name members without repeating the class.
#define LS_OBJECT(T, Base)                                                      \
public:                                                                         \
    using Self = T;                                                             \
    using Super = Base;                                                         \
    static const ::engine::TypeInfo& StaticType();                              \
    const ::engine::TypeInfo& type() const override { return StaticType(); }    \
    static void Reflect(::engine::TypeBuilder<T>& t);

// Plain records (nested in components) have no virtual: they only describe their fields.
#define LS_RECORD(T)                                                            \
public:                                                                         \
    using Self = T;                                                             \
    static const ::engine::TypeInfo& StaticType();                              \
    static void Reflect(::engine::TypeBuilder<T>& t);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Every object lives in the object pool (engine/core/Pool.h).
    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

    static const TypeInfo& StaticType();
    virtual const TypeInfo& type() const { return StaticType(); }

    HandleId handleId() const { return handle_; }
    int GetInstanceID() const { return int(handle_.index); }

    // Marked by Destroy; the object goes away at the end of the frame (or after the delay).
    bool destroyPending() const { return destroyPending_; }

    // The engine's object operations, callable unqualified from any component.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);
    static GameObject* Instantiate(GameObject* original);
    static GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
    static GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation);
    static GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent);

protected:
    friend class World;
    friend class Instantiator;
    friend Object* RemapCopy(Object* original);
    Object* copyScratch_ = nullptr;  // the copy of this object while Instantiate remaps handles

private:
    HandleId handle_;

protected:
    // Last, so a derived class's small flags fill the padding after it (components keep their
    // lifecycle flags there, which brings their hot fields closer to the object's start).
    bool destroyPending_ = false;
};

}  // namespace engine
