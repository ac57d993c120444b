#pragma once
// The type registry. Every component and every plain record that appears in scene files
// describes itself once, in a static `Reflect` function next to its fields: the fields (name,
// member, type) and the named methods. That one description drives scene loading, copying
// with reference remapping, delayed calls, messages, UI bindings, animation events, the
// driver's dump and field commands, and error messages.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Variant.h"

namespace engine {

class Object;
class Component;
struct FieldCodec;
struct TypeInfo;

// The update phases a component takes part in; worked out from which virtuals a type overrides.
enum Phase : uint32_t {
    PhaseFixedUpdate = 1u << 0,
    PhaseUpdate = 1u << 1,
    PhaseLateUpdate = 1u << 2,
    PhaseOnGUI = 1u << 3,
};

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // Address of the field inside an instance. `self` is an Object* for components and a
    // pointer to the record itself for plain records.
    void* (*address)(void* self) = nullptr;
    // Copies the field from one instance to another in one call (copies of object trees).
    void (*copyBetween)(void* dst, void* src) = nullptr;
    const TypeInfo* owner = nullptr;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(Object* self, const Variant& arg) = nullptr;
    const TypeInfo* owner = nullptr;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isObject = false;      // derives from Object (components, GameObject)
    bool isComponent = false;   // can be added to a GameObject
    bool isAbstract = false;
    uint32_t phases = 0;
    bool hasStart = true;       // overrides Start; without it and without phases nothing is queued
    bool hearsVisibility = false;  // overrides OnBecameVisible or OnBecameInvisible
    Component* (*create)() = nullptr;
    std::vector<FieldInfo> fields;     // own fields only; walk `base` for inherited ones
    std::vector<MethodInfo> methods;   // own methods only
    // Cached on first use (RefFields in Codec.h): the fields, here or in a base, that hold
    // handles, so remapping a copy skips every other field.
    mutable std::vector<const FieldInfo*> refFields;
    mutable bool refFieldsKnown = false;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // Searches this type and its bases; the most derived declaration wins.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Every field, base type's first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(TypeInfo& info);
    static std::vector<const TypeInfo*> All();

    // Names of enum values, for scene files that write them as text.
    static void AddEnum(const std::type_info& type, std::vector<std::string> names);
    static const std::vector<std::string>* EnumNames(const std::type_info& type);
};

template <class M>
const FieldCodec& CodecFor();
template <class M>
struct Codec;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <auto Member>
    TypeBuilder& field(const char* name) {
        using M = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
        FieldInfo f;
        f.name = name;
        f.codec = &CodecFor<M>();
        f.address = [](void* self) -> void* { return &(Self(self)->*Member); };
        f.copyBetween = [](void* dst, void* src) { Codec<M>::Copy(&(Self(dst)->*Member), &(Self(src)->*Member)); };
        f.owner = &info_;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <auto Method>
    TypeBuilder& method(const char* name);

private:
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(self));
        else
            return static_cast<T*>(self);
    }
    TypeInfo& info_;
};

}  // namespace engine
