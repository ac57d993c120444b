#pragma once
// The one argument a named method may take: from a delayed call, a message, a UI binding or
// an animation event.
#include <string>
#include <variant>

#include "engine/core/Handle.h"

namespace engine {

using Variant = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

const char* ArgKindName(ArgKind kind);
std::string VariantText(const Variant& v);

// Conversions used when a method's parameter differs from what the caller passed (an int
// sent to a float parameter, nothing sent to an int parameter, ...).
bool VariantToBool(const Variant& v);
int VariantToInt(const Variant& v);
float VariantToFloat(const Variant& v);
std::string VariantToString(const Variant& v);
Object* VariantToObject(const Variant& v);

}  // namespace engine
