/*
 * Copies one component's light, sky and fog values into the global RenderSettings and notes which
 * component did so last. Changing a field afterwards has no effect there until Apply runs again.
 */
#include "engine/render/SceneLighting.h"

#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(SceneLighting)
void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    t.LS_FIELD(ambientLight)
        .LS_FIELD(fog)
        .LS_FIELD(fogColor)
        .LS_FIELD(fogMode)
        .LS_FIELD(fogDensity)
        .LS_FIELD(fogStartDistance)
        .LS_FIELD(fogEndDistance)
        .LS_FIELD(skyColor)
        .LS_FIELD(horizonColor)
        .LS_FIELD(groundColor)
        .LS_METHOD(Apply);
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
    // The last component to apply owns the globals. If B applies while A is still alive,
    // destroying A finds B here and resets nothing.
    applied_ = this;
}

void SceneLighting::OnDestroy() {
    // Only the one in force resets: a newer scene's settings stay.
    if (applied_ != this) return;
    // Cleared so the static does not keep pointing at a destroyed component.
    applied_ = nullptr;
    RenderSettings::Reset();
}

}  // namespace engine
