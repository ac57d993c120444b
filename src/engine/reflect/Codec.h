/*
 * Gives a field type a table of functions that work on untyped addresses, so reflection code can
 * handle a field without knowing its C++ type. CodecFor builds the table from Codec<M>, where the
 * type selects its branch at compile time. Lists call the table of their element and records go
 * back through ReadFields, WriteFields and RemapFields, so nested data is handled by recursion.
 * Reading leaves a reference empty and asks the LoadContext to fill it in; copying duplicates
 * references as they are, and a later remap redirects those that point into the copied tree.
 */
#pragma once
// How each kind of field reads from a scene file, writes for the driver's dump, copies into
// an instantiated object, and has its references remapped inside a copy.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// What a field reader needs from the loader: reporting a mistake, and references to other
// objects of the file (or to templates), filled in once every object exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Records an error about value `at` (file and line come from the loader). Returns false.
    virtual bool Fail(const json::Value& at, const std::string& message) = 0;
    using Assign = void (*)(void* field, Object* target);
    // The target is delivered later by calling assign with this same field pointer, so the field
    // must not move in memory until then.
    virtual void RequestRef(const json::Value& v, const TypeInfo& target, void* field, Assign assign) = 0;
};

// During a copy, an object of the copied tree maps to its copy; anything else to itself.
Object* RemapCopy(Object* original);

// The void pointers must address a value of exactly the type the table was made for, as nothing
// checks it. CodecFor fills the members by position, so a change of order here has to be repeated
// there.
struct FieldCodec {
    const char* typeName = "";
    // True when the value can hold a reference at any depth; RemapFields passes over fields where
    // it is false.
    bool hasRefs = false;
    // Returns false once an error is reported; a list or record may then be partly filled.
    bool (*read)(void* field, const json::Value& v, LoadContext& ctx) = nullptr;
    json::Value (*write)(const void* field) = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;
    void (*remap)(void* field) = nullptr;
};

// Reads every member of a JSON object into the fields of a reflected type.
bool ReadFields(const TypeInfo& type, void* self, const json::Value& obj, LoadContext& ctx);
json::Value WriteFields(const TypeInfo& type, const void* self);
void RemapFields(const TypeInfo& type, void* self);
bool TypeHasRefs(const TypeInfo& type);
const std::vector<const FieldInfo*>& RefFields(const TypeInfo& type);
std::string RefTargetText(const Object* target);  // a path or type for dumps

// Only a std::vector with the default allocator matches; one with another allocator would count as
// no list and, lacking a StaticType, fail to compile in Read.
template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };
template <class M> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// The general rules; a type with special needs (an asset reference, an event list) gives its
// own specialization of Codec next to its declaration.
template <class M>
struct Codec {
    static constexpr const char* Name() {
        // bool has to come before the integral test, which would match it too. Read and Write keep
        // the same order.
        if constexpr (std::is_same_v<M, bool>) return "bool";
        else if constexpr (std::is_enum_v<M>) return "enum";
        else if constexpr (std::is_integral_v<M>) return "int";
        else if constexpr (std::is_floating_point_v<M>) return "float";
        else if constexpr (std::is_same_v<M, std::string>) return "string";
        else if constexpr (std::is_same_v<M, Vector2>) return "Vector2";
        else if constexpr (std::is_same_v<M, Vector3>) return "Vector3";
        else if constexpr (std::is_same_v<M, Quaternion>) return "Quaternion";
        else if constexpr (std::is_same_v<M, Color>) return "Color";
        else if constexpr (IsRef<M>::value) return "reference";
        else if constexpr (IsVector<M>::value) return "list";
        else return "record";
    }

    static bool HasRefs() {
        if constexpr (IsRef<M>::value) return true;
        else if constexpr (IsVector<M>::value) return CodecFor<typename IsVector<M>::Element>().hasRefs;
        else if constexpr (requires { M::StaticType(); }) return TypeHasRefs(M::StaticType());
        else return false;
    }

    static bool Read(void* field, const json::Value& v, LoadContext& ctx) {
        M& f = *static_cast<M*>(field);
        if constexpr (std::is_same_v<M, bool>) {
            if (!v.isBool()) return ctx.Fail(v, "expected true or false");
            f = v.asBool();
        } else if constexpr (std::is_enum_v<M>) {
            if (v.isInt()) {
                f = static_cast<M>(v.asInt());
            } else if (v.isString()) {
                const auto* names = TypeRegistry::EnumNames(typeid(M));
                if (!names) return ctx.Fail(v, "expected a number");
                // The position in the list is the enum's value: a match at index 2 stores 2. The
                // names must therefore follow the enumerators from 0 without gaps.
                for (std::size_t i = 0; i < names->size(); ++i)
                    if ((*names)[i] == v.asString()) {
                        f = static_cast<M>(i);
                        return true;
                    }
                return ctx.Fail(v, "unknown value \"" + v.asString() + "\"");
            } else {
                return ctx.Fail(v, "expected a number or a name");
            }
        } else if constexpr (std::is_integral_v<M>) {
            if (!v.isInt()) return ctx.Fail(v, "expected a whole number");
            const int64_t i = v.asInt();
            // Compared at 64 bits before narrowing, so 256 for a uint8_t is an error and does not
            // wrap to 0.
            if (i < int64_t(std::numeric_limits<M>::min()) || i > int64_t(std::numeric_limits<M>::max()))
                return ctx.Fail(v, "number out of range");
            f = static_cast<M>(i);
        } else if constexpr (std::is_floating_point_v<M>) {
            if (!v.isNumber()) return ctx.Fail(v, "expected a number");
            const double d = v.asDouble();
            // Tested after the conversion to M: 1e39 is finite as a double but becomes infinity as
            // a float.
            if (!std::isfinite(static_cast<M>(d))) return ctx.Fail(v, "number out of range");
            f = static_cast<M>(d);
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (!v.isString()) return ctx.Fail(v, "expected a string");
            f = v.asString();
        } else if constexpr (std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3>) {
            constexpr std::size_t n = std::is_same_v<M, Vector2> ? 2 : 3;
            float c[3] = {};
            // The numbers go through a local array, so a bad list leaves the field as it was.
            if (!ReadFloats(v, c, n, n, ctx)) return false;
            if constexpr (n == 2) f = Vector2(c[0], c[1]);
            else f = Vector3(c[0], c[1], c[2]);
        } else if constexpr (std::is_same_v<M, Quaternion>) {
            // Three numbers are Euler angles in degrees, as an editor shows them; four are x, y, z, w.
            float c[4] = {};
            if (!ReadFloats(v, c, 3, 4, ctx)) return false;
            f = v.size() == 3 ? Quaternion::Euler(c[0], c[1], c[2]) : Quaternion(c[0], c[1], c[2], c[3]);
        } else if constexpr (std::is_same_v<M, Color>) {
            if (v.isString()) {
                if (!Color::TryParseHex(v.asString(), f)) return ctx.Fail(v, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            } else {
                // Alpha starts at 1, so [1, 0, 0] gives opaque red.
                float c[4] = {0, 0, 0, 1};
                if (!ReadFloats(v, c, 3, 4, ctx)) return false;
                f = Color(c[0], c[1], c[2], c[3]);
            }
        } else if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            // Cleared first, so the old target does not survive if no new one is ever assigned.
            // Returning true below means only that the reference was requested.
            f = nullptr;
            if (v.isNull()) return true;
            ctx.RequestRef(v, T::StaticType(), field,
                           [](void* fld, Object* target) { *static_cast<M*>(fld) = static_cast<T*>(target); });
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            if (!v.isArray()) return ctx.Fail(v, "expected a list");
            // Clearing makes every element start from its default, so a record element that omits
            // a member does not inherit it from the old list. The full size is set before reading
            // because elements may pass their address to RequestRef, and growing the vector
            // afterwards would move them.
            f.clear();
            f.resize(v.size());
            const FieldCodec& ec = CodecFor<E>();
            bool ok = true;
            // Goes on past a bad element: [1, "x", 3] read as ints reports the second, leaves 1,
            // 0, 3 in the field and returns false.
            for (std::size_t i = 0; i < v.size(); ++i) ok = ec.read(&f[i], v[i], ctx) && ok;
            return ok;
        } else if constexpr (requires { M::StaticType(); }) {
            if (!v.isObject()) return ctx.Fail(v, std::string("expected an object (") + M::StaticType().name + ")");
            return ReadFields(M::StaticType(), &f, v, ctx);
        } else {
            // The condition depends on M, so it fires only for a type that reaches this branch.
            static_assert(sizeof(M) == 0, "this field type has no scene-file form");
        }
        return true;
    }

    static json::Value Write(const void* field) {
        const M& f = *static_cast<const M*>(field);
        if constexpr (std::is_same_v<M, bool>) return json::Value(f);
        else if constexpr (std::is_enum_v<M>) {
            const auto* names = TypeRegistry::EnumNames(typeid(M));
            const auto i = static_cast<int64_t>(f);
            // A value without a name is written as its number, which Read accepts as well: with
            // three names, 1 gives the second name and 5 stays 5.
            if (names && i >= 0 && std::size_t(i) < names->size()) return json::Value((*names)[std::size_t(i)]);
            return json::Value(i);
        } else if constexpr (std::is_integral_v<M>) return json::Value(static_cast<int64_t>(f));
        else if constexpr (std::is_floating_point_v<M>) return json::Value(static_cast<double>(f));
        else if constexpr (std::is_same_v<M, std::string>) return json::Value(f);
        else if constexpr (std::is_same_v<M, Vector2>) return Floats({f.x, f.y});
        else if constexpr (std::is_same_v<M, Vector3>) return Floats({f.x, f.y, f.z});
        else if constexpr (std::is_same_v<M, Quaternion>) return Floats({f.x, f.y, f.z, f.w});
        else if constexpr (std::is_same_v<M, Color>) return Floats({f.r, f.g, f.b, f.a});
        else if constexpr (IsRef<M>::value) {
            Object* o = f.get();
            return o ? json::Value(RefTargetText(o)) : json::Value();
        } else if constexpr (IsVector<M>::value) {
            json::Value a = json::Value::Array();
            const FieldCodec& ec = CodecFor<typename IsVector<M>::Element>();
            for (const auto& e : f) a.push_back(ec.write(&e));
            return a;
        } else {
            return WriteFields(M::StaticType(), &f);
        }
    }

    // Plain assignment: references in the copy still point at the original's targets until Remap
    // runs on it.
    static void Copy(void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); }

    static void Remap(void* field) {
        M& f = *static_cast<M*>(field);
        if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            Object* o = f.get();
            Object* m = RemapCopy(o);
            // An unchanged result means the target lies outside the copied tree, and the reference
            // stays as it is.
            if (m != o) f = static_cast<T*>(m);
        } else if constexpr (IsVector<M>::value) {
            const FieldCodec& ec = CodecFor<typename IsVector<M>::Element>();
            // One test for the whole list spares a walk over elements that cannot hold references,
            // such as floats.
            if (ec.hasRefs)
                for (auto& e : f) ec.remap(&e);
        } else if constexpr (requires { M::StaticType(); }) {
            RemapFields(M::StaticType(), &f);
        }
    }

private:
    // Writes only as many entries as the list has, so the caller presets the optional ones. On
    // failure the entries before the bad one are already written.
    static bool ReadFloats(const json::Value& v, float* out, std::size_t minN, std::size_t maxN, LoadContext& ctx) {
        if (!v.isArray() || v.size() < minN || v.size() > maxN) {
            return ctx.Fail(v, minN == maxN ? "expected a list of " + std::to_string(minN) + " numbers"
                                            : "expected a list of " + std::to_string(minN) + " to " +
                                                  std::to_string(maxN) + " numbers");
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].isNumber()) return ctx.Fail(v[i], "expected a number");
            out[i] = static_cast<float>(v[i].asDouble());
            if (!std::isfinite(out[i])) return ctx.Fail(v[i], "number out of range");
        }
        return true;
    }
    // Widening to double loses nothing: 0.1f becomes about 0.10000000149, which narrows back to
    // the same float.
    static json::Value Floats(std::initializer_list<float> values) {
        json::Value a = json::Value::Array();
        for (float x : values) a.push_back(json::Value(static_cast<double>(x)));
        return a;
    }
};

template <class M>
const FieldCodec& CodecFor() {
    // Built on the first call and kept for the life of the program, so its address can be stored.
    // HasRefs runs at that moment and, for a record, fixes its list of reference fields; the
    // record's fields must be registered by then.
    static const FieldCodec codec{Codec<M>::Name(), Codec<M>::HasRefs(), &Codec<M>::Read, &Codec<M>::Write,
                                  &Codec<M>::Copy, &Codec<M>::Remap};
    return codec;
}

}  // namespace engine
