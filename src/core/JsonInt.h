#pragma once
// Reads a JSON number as an int only when it is a whole number that fits; save files and
// progress exports refuse anything else rather than wrap it.
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/core/Json.h"

inline std::optional<int> ReadJsonInt(const engine::json::Value& value) {
    if (!value.isInt()) return std::nullopt;
    const std::int64_t v = value.asInt();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}
