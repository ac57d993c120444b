#pragma once
// Layer names and masks. Layers are 0..31; the built-in names are Default (0), TransparentFX
// (1), "Ignore Raycast" (2), Water (4) and UI (5). The game names its own layers in
// assets/layers.json:  { "8": "Player", "9": "Enemy" }  (3, 6, 7 and 8..31 are free).
//
// As a component field a LayerMask is written as a number (the bit mask) or as a list of
// layer names: "mask": ["Default", "Enemy"].
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name (or out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);

    // Forgets the names read from layers.json; they are read again on next use.
    static void Reload();
};

template <>
struct Codec<LayerMask> {
    static constexpr const char* Name() { return "LayerMask"; }
    static bool HasRefs() { return false; }
    static bool Read(void* field, const json::Value& v, LoadContext& ctx);
    static json::Value Write(const void* field);
    static void Copy(void* dst, const void* src) { *static_cast<LayerMask*>(dst) = *static_cast<const LayerMask*>(src); }
    static void Remap(void*) {}
};

}  // namespace engine
