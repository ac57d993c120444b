#include "sniper/CityForestHooks.h"

#include <string>

#include "core/TimeHold.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/Gun.h"

using namespace engine;

namespace CityForestHooks {

bool InCityOrForest() {
    const std::string& name = SceneManager::GetActiveScene().name;
    return name == "CityModeGamePlay" || name == "ForestModeGamePlay";
}

void OnTargetKilled(DamageManager&, int) {
    if (!InCityOrForest()) return;
    GlobalScripts::totalEnemy -= 1;
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Complete_level();
    TimeHold::SetPace(1.0f);
    if (GameObject* shot = GameObject::Find("Cam_Anim"))
        if (Camera* camera = shot->GetComponent<Camera>()) camera->SetEnabled(true);
    Log::Info("Dead Counter " + std::to_string(DamageManager::KilledAnimal));
    // The kill plays in slow motion; a result panel's freeze still wins over it.
    TimeHold::SetPace(0.3f);
    if (Gun* gun = Gun::instance.get()) gun->Zooming = false;
}

void Install() {
    for (const auto& hook : DamageManager::onKilled)
        if (const auto* fn = hook.target<void (*)(DamageManager&, int)>(); fn && *fn == &OnTargetKilled) return;
    DamageManager::onKilled.push_back(&OnTargetKilled);
}

namespace {
[[maybe_unused]] const bool installed = (Install(), true);
}  // namespace

}  // namespace CityForestHooks
