/*
 * Holds the table of reflected types and enum names, and searches a type's fields and methods
 * through its bases. LS_REGISTER fills the table during static initialisation by way of BuildType;
 * scene loading then finds types by name. Entries are pointers to the static TypeInfo objects in
 * BuildType, so the registry owns none of them.
 */
#include "engine/reflect/TypeInfo.h"

#include <map>
#include <typeindex>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Looked up by string_view without making a string (scene files name a type per component).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
    // Keeps registration order, which the hash map does not.
    std::vector<TypeInfo*> ordered;
    std::unordered_map<std::type_index, std::vector<std::string>> enums;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// For C derived from B derived from A, the chain is C, B, A, and walking it backwards puts A's
// fields first. A field name declared again in a derived type appears twice.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

// Adding the same TypeInfo again changes nothing. A different one under a taken name is logged and
// dropped, so the first keeps the name.
void TypeRegistry::Add(TypeInfo& info) {
    auto& r = registry();
    auto [it, inserted] = r.byName.emplace(info.name, &info);
    if (!inserted && it->second != &info) {
        Log::Error("Type " + info.name + " is registered twice");
        return;
    }
    if (inserted) r.ordered.push_back(&info);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    return {registry().ordered.begin(), registry().ordered.end()};
}

// A second call for the same enum replaces its names. A name's index is the enum value.
void TypeRegistry::AddEnum(const std::type_info& type, std::vector<std::string> names) {
    registry().enums[std::type_index(type)] = std::move(names);
}

const std::vector<std::string>* TypeRegistry::EnumNames(const std::type_info& type) {
    auto& e = registry().enums;
    auto it = e.find(std::type_index(type));
    return it == e.end() ? nullptr : &it->second;
}

}  // namespace engine
