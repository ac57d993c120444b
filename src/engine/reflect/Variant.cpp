/*
 * Converts the argument of a named method to text or to the type its parameter wants. The
 * conversions report no errors: a value with no sensible reading becomes false, zero, an empty
 * string or null. Each get_if matches one exact alternative, so the order of the tests does not
 * affect the result.
 */
#include "engine/reflect/Variant.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Object.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

std::string VariantText(const Variant& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            // Gives the shortest text that reads back as the same float, so 0.1f becomes 0.1 and
            // not a long run of digits.
            auto r = std::to_chars(buf, buf + sizeof buf, f);
            return std::string(buf, r.ptr);
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<Object>& o) const { return o ? "object #" + std::to_string(o->GetInstanceID()) : "null"; }
    };
    return std::visit(Visitor{}, v);
}

bool VariantToBool(const Variant& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<int>(&v)) return *i != 0;
    if (auto f = std::get_if<float>(&v)) return *f != 0.0f;
    // Only these two spellings are true; "True", "yes" and "2" are all false.
    if (auto s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
    if (auto o = std::get_if<Ref<Object>>(&v)) return bool(*o);
    return false;
}

int VariantToInt(const Variant& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto f = std::get_if<float>(&v)) return int(*f);
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto s = std::get_if<std::string>(&v)) {
        int out = 0;
        // Reads the leading digits and ignores the rest, so "12px" gives 12 and "3.7" gives 3.
        // Text with no number at its start, or one too large for int, leaves out at 0.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

float VariantToFloat(const Variant& v) {
    if (auto f = std::get_if<float>(&v)) return *f;
    if (auto i = std::get_if<int>(&v)) return float(*i);
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    // Unlike from_chars above, strtof skips leading spaces. Text that is not a number gives 0.
    if (auto s = std::get_if<std::string>(&v)) return std::strtof(s->c_str(), nullptr);
    return 0.0f;
}

std::string VariantToString(const Variant& v) {
    // No argument becomes an empty string here, so that a method never receives the display text
    // "(none)".
    if (std::holds_alternative<std::monostate>(v)) return {};
    return VariantText(v);
}

Object* VariantToObject(const Variant& v) {
    if (auto o = std::get_if<Ref<Object>>(&v)) return o->get();
    return nullptr;
}

}  // namespace engine
