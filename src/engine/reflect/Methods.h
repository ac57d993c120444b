/*
 * Wraps a member function as a MethodInfo whose invoke is a plain function pointer.
 * TypeBuilder::method records the name, the argument kind and the address of a MethodThunk made
 * for that one type and method. When called, the thunk casts the object, converts the Variant with
 * ConvertArg, calls the method and starts a returned Routine. The method is a template argument,
 * so the pointer carries no state.
 */
#pragma once
// Named methods: `t.method<&Gun::Shoot>("Shoot")` in a Reflect function makes Shoot callable
// by name: delayed calls, messages, UI bindings and animation events all come through here.
// A method takes no argument or one (bool, int, float, string, or an object pointer) and
// returns void, or a Routine, which is then started as a coroutine of the component.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace detail {

// Bool must be tested first, because bool also counts as integral and would be reported as Int.
// Enums are reported as Int. The last assert depends on A so that it fires only for an unsupported
// type.
template <class A>
constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<A>>>)
        return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "named methods take bool, int, float, string or an object pointer");
}

// The general form has no definition, so a method with two parameters does not compile. References
// and const are stripped from Arg: a const std::string& parameter gives std::string, and that is
// the type the other templates compare with.
template <class MP> struct MethodTraits;
template <class C, class R> struct MethodTraits<R (C::*)()> { using Ret = R; using Arg = void; };
template <class C, class R> struct MethodTraits<R (C::*)() const> { using Ret = R; using Arg = void; };
template <class C, class R, class A> struct MethodTraits<R (C::*)(A)> { using Ret = R; using Arg = std::remove_cvref_t<A>; };
template <class C, class R, class A> struct MethodTraits<R (C::*)(A) const> { using Ret = R; using Arg = std::remove_cvref_t<A>; };

// Makes the value for each parameter type except string_view, which MethodThunk handles because
// the text needs an owner.
template <class A>
A ConvertArg(const Variant& v) {
    if constexpr (std::is_same_v<A, bool>) return VariantToBool(v);
    else if constexpr (std::is_enum_v<A>) return static_cast<A>(VariantToInt(v));
    else if constexpr (std::is_integral_v<A>) return static_cast<A>(VariantToInt(v));
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(VariantToFloat(v));
    else if constexpr (std::is_same_v<A, std::string>) return VariantToString(v);
    else {
        using P = std::remove_cv_t<std::remove_pointer_t<A>>;
        Object* o = VariantToObject(v);
        // Checked at run time: an object of an unrelated type arrives as null, not as a wrongly
        // cast pointer.
        return (o && o->type().IsA(P::StaticType())) ? static_cast<A>(o) : nullptr;
    }
}

// The cast to T is unchecked, so self must be a T or derived from it. EventList::Invoke meets this
// by fetching the component through the type on which the method was found.
template <class T, auto Method>
void MethodThunk(Object* self, const Variant& arg) {
    using Tr = MethodTraits<decltype(Method)>;
    T* t = static_cast<T*>(self);
    auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_void_v<typename Tr::Arg>)
            return (t->*Method)();
        else if constexpr (std::is_same_v<typename Tr::Arg, std::string_view>) {
            // The view points into this local string, which lives only until the method returns,
            // so a method that keeps the text must copy it.
            std::string text = VariantToString(arg);
            return (t->*Method)(std::string_view(text));
        } else
            return (t->*Method)(ConvertArg<typename Tr::Arg>(arg));
    };
    // Decided at compile time: registering a Routine method on a type that is not a MonoBehaviour
    // stops the build.
    if constexpr (std::is_same_v<typename Tr::Ret, Routine>) {
        static_assert(std::is_base_of_v<MonoBehaviour, T>, "only scripts run coroutines");
        t->StartCoroutine(call());
    } else {
        call();
    }
}

}  // namespace detail

template <class T>
template <auto Method>
TypeBuilder<T>& TypeBuilder<T>::method(const char* name) {
    using Tr = detail::MethodTraits<decltype(Method)>;
    MethodInfo m;
    m.name = name;
    if constexpr (std::is_void_v<typename Tr::Arg>)
        m.arg = ArgKind::None;
    else
        m.arg = detail::KindOf<typename Tr::Arg>();
    m.invoke = &detail::MethodThunk<T, Method>;
    m.owner = &info_;
    // Growing this vector can move earlier entries, so pointers from FindMethod hold only once
    // registration is over. BuildType runs Reflect before it adds the type to the registry.
    info_.methods.push_back(std::move(m));
    return *this;
}

}  // namespace engine
