#pragma once
// Surface look of a renderer: colour, picture with offset and tiling, emission. Each renderer
// holds its own material, so changing it in code affects that renderer only.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/core/Object.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
    LS_RECORD(Material)

    Color color = Color::white;
    std::string mainTexture;              // texture name; empty for none
    Vector2 mainTextureOffset{0.0f, 0.0f};
    Vector2 mainTextureScale{1.0f, 1.0f};
    Color emission = Color::black;        // added after lighting, not fogged away entirely
    BlendMode blend = BlendMode::Opaque;  // Transparent also applies when colour alpha < 1
    bool unlit = false;                   // colour as it is, no light

    // Property names as shaders have them: "_MainTex", "_Color", "_EmissionColor". Unknown
    // names are logged once and ignored.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    void SetTexture(std::string_view property, std::string textureName);
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;

    // The texture to sample: the named one (white if missing) or white for none.
    Texture* texture() const;
    bool transparent() const { return blend != BlendMode::Opaque || color.a < 0.999f; }
};

}  // namespace engine
