/*
 * Maps shader-style property names onto the plain fields of a material, and finds its texture by
 * name. Names that match no field end in a logged warning. The enum names for reflection and the
 * default scene lighting, fog and sky values are set here as well.
 */
#include "engine/render/Material.h"

#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

LS_REGISTER(Material)
void Material::Reflect(TypeBuilder<Material>& t) {
    t.LS_FIELD(color)
        .LS_FIELD(mainTexture)
        .LS_FIELD(mainTextureOffset)
        .LS_FIELD(mainTextureScale)
        .LS_FIELD(emission)
        .LS_FIELD(blend)
        .LS_FIELD(unlit);
}

namespace {
// The constant exists for its initialiser, which registers the enum names during static
// initialisation.
const bool kBlendNames = [] {
    TypeRegistry::AddEnum(typeid(BlendMode), {"Opaque", "Transparent", "Additive"});
    TypeRegistry::AddEnum(typeid(FogMode), {"", "Linear", "Exponential", "ExponentialSquared"});
    return true;
}();

// Both names reach the same texture fields, so setting one replaces what was set through the
// other.
bool IsMainTex(std::string_view p) { return p == "_MainTex" || p == "_BaseMap"; }

void Unknown(std::string_view property) {
    Log::Warning("Material: no property \"" + std::string(property) + "\"");
}
}  // namespace

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (IsMainTex(property)) mainTextureOffset = offset;
    else Unknown(property);
}

// An unknown name still returns a value after the warning, so callers can't tell it from a real
// offset.
Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (IsMainTex(property)) return mainTextureOffset;
    Unknown(property);
    return {};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    if (IsMainTex(property)) mainTextureScale = scale;
    else Unknown(property);
}

void Material::SetTexture(std::string_view property, std::string textureName) {
    if (IsMainTex(property)) mainTexture = std::move(textureName);
    else Unknown(property);
}

void Material::SetColor(std::string_view property, Color c) {
    if (property == "_Color" || property == "_TintColor") color = c;
    else if (property == "_EmissionColor") emission = c;
    else Unknown(property);
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color" || property == "_TintColor") return color;
    if (property == "_EmissionColor") return emission;
    Unknown(property);
    // The fallback is opaque or not as Color::black defines it, and equals the default emission.
    return Color::black;
}

// The lookup runs on each call, so a changed mainTexture takes effect the next time this is asked.
Texture* Material::texture() const { return mainTexture.empty() ? Texture::White() : Texture::Find(mainTexture); }

void RenderSettings::Reset() {
    ambientLight = {0.38f, 0.40f, 0.46f, 1.0f};
    fog = false;
    fogColor = {0.62f, 0.70f, 0.78f, 1.0f};
    fogDensity = 0.01f;
    fogMode = FogMode::ExponentialSquared;
    // Linear fog distances are filled in although the default mode is exponential, so a switch to
    // linear starts with a 0 to 300 range.
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skyColor = {0.33f, 0.56f, 0.86f, 1.0f};
    horizonColor = {0.76f, 0.85f, 0.93f, 1.0f};
    groundColor = {0.40f, 0.42f, 0.40f, 1.0f};
}

}  // namespace engine
