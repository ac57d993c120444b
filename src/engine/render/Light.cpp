/*
 * Keeps one shared list of enabled lights, which the enable and disable hooks fill and empty, and
 * searches it for the sun on each request.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Light)
void Light::Reflect(TypeBuilder<Light>& t) {
    t.LS_FIELD(lightType).LS_FIELD(color).LS_FIELD(intensity);
}

namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> v;
    return v;
}
const bool kLightNames = [] {
    TypeRegistry::AddEnum(typeid(LightType), {"Spot", "Directional", "Point"});
    return true;
}();
}  // namespace

void Light::OnEnable() { lights().push_back(this); }
void Light::OnDisable() {
    auto& v = lights();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Light*>& Light::enabledLights() { return lights(); }

// Only a strictly brighter light replaces the best so far, so with intensities 1, 2 and 2 the
// second wins.
Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : lights())
        if (l->lightType == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
