#pragma once
// Reads a JSON number as an int only when it is a whole number that fits; save files and
// progress exports refuse anything else rather than wrap it.
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

inline std::optional<int> ReadJsonInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(INT_MAX)) return std::nullopt;
        return int(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}
