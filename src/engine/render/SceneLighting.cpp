#include "engine/render/SceneLighting.h"

#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(SceneLighting)
void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    t.base<Behaviour>()
        .field<&SceneLighting::ambientLight>("ambientLight")
        .field<&SceneLighting::fog>("fog")
        .field<&SceneLighting::fogColor>("fogColor")
        .field<&SceneLighting::fogMode>("fogMode")
        .field<&SceneLighting::fogDensity>("fogDensity")
        .field<&SceneLighting::fogStartDistance>("fogStartDistance")
        .field<&SceneLighting::fogEndDistance>("fogEndDistance")
        .field<&SceneLighting::skyColor>("skyColor")
        .field<&SceneLighting::horizonColor>("horizonColor")
        .field<&SceneLighting::groundColor>("groundColor")
        .method<&SceneLighting::Apply>("Apply");
}

void SceneLighting::Apply() {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::skyColor = skyColor;
    RenderSettings::horizonColor = horizonColor;
    RenderSettings::groundColor = groundColor;
    applied_ = this;
}

void SceneLighting::OnDestroy() {
    // Only the one in force resets: a newer scene's settings stay.
    if (applied_ != this) return;
    applied_ = nullptr;
    RenderSettings::Reset();
}

}  // namespace engine
