#pragma once
// Registration of a reflected type, in its .cpp file next to its Reflect function:
//
//     LS_REGISTER(Gun)
//     void Gun::Reflect(engine::TypeBuilder<Gun>& t) {
//         t.LS_FIELD(zoomLevel).field<&Gun::ammo_>("ammo").LS_METHOD(Shoot);
//     }
//
// LS_FIELD(x) registers member x under its own name; a field stored under another name is
// written out with `field`. LS_METHOD(f) does the same for a named method (`method` for another
// name). The base is the one the class declares in LS_OBJECT.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Methods.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::detail {

template <class T>
uint32_t PhasesOf() {
    uint32_t p = 0;
    if constexpr (std::is_base_of_v<Component, T>) {
        using Plain = void (Component::*)();
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) p |= PhaseFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) p |= PhaseUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) p |= PhaseLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), Plain>) p |= PhaseOnGUI;
    }
    return p;
}

template <class T>
bool OverridesStart() {
    if constexpr (std::is_base_of_v<Component, T>)
        return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    else
        return false;
}

template <class T>
bool OverridesVisibility() {
    if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
        using Plain = void (MonoBehaviour::*)();
        return !std::is_same_v<decltype(&T::OnBecameVisible), Plain> ||
               !std::is_same_v<decltype(&T::OnBecameInvisible), Plain>;
    } else {
        return false;
    }
}

template <class T>
const TypeInfo& BuildType(const char* name) {
    // A class without its own LS_OBJECT or LS_RECORD would register under its parent's names.
    static_assert(std::is_same_v<typename T::Self, T>, "declare the type with LS_OBJECT or LS_RECORD in its class body");
    static TypeInfo info;
    info.name = name;
    if constexpr (requires { typename T::Super; }) {
        static_assert(std::is_base_of_v<typename T::Super, T>);
        info.base = &T::Super::StaticType();
    }
    info.isObject = std::is_base_of_v<Object, T>;
    info.isComponent = std::is_base_of_v<Component, T>;
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = []() -> Component* { return new T(); };
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
    info.phases = PhasesOf<T>();
    info.hasStart = OverridesStart<T>();
    info.hearsVisibility = OverridesVisibility<T>();
    TypeRegistry::Add(info);
    return info;
}

}  // namespace engine::detail

#define LS_FIELD(member) field<&Self::member>(#member)
#define LS_METHOD(member) method<&Self::member>(#member)

#define LS_REGISTER(T)                                                                    \
    const ::engine::TypeInfo& T::StaticType() {                                           \
        static const ::engine::TypeInfo& info = ::engine::detail::BuildType<T>(#T);       \
        return info;                                                                      \
    }                                                                                     \
    namespace {                                                                           \
    [[maybe_unused]] const ::engine::TypeInfo& ls_registered_##T = T::StaticType();       \
    }
