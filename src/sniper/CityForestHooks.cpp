/*
 * Adds the City and Forest scenes' reaction to a kill onto DamageManager. Install puts
 * OnTargetKilled in the onKilled list during static initialisation, so no scene object has to
 * register it. Each kill then lowers the enemy count, informs the level UI, turns on the shot
 * camera and slows time.
 */
#include "sniper/CityForestHooks.h"

#include <string>

#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GameLevelsManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/Gun.h"

using namespace engine;

namespace CityForestHooks {

bool InCityOrForest() {
    const std::string& name = SceneManager::GetActiveScene().name;
    return name == "CityModeGamePlay" || name == "ForestModeGamePlay";
}

namespace {

// The City props that move once a target is down: the first three chairs of the level manager.
void StartChairs() {
    GameLevelsManager* levels = GameLevelsManager::instance.get();
    if (!levels) return;
    // A missing chair or animator is logged and skipped, so the remaining chairs still start.
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject* chair = i < levels->Chair.size() ? levels->Chair[i].get() : nullptr;
        Animator* animator = chair ? chair->GetComponent<Animator>() : nullptr;
        if (!animator) {
            Log::Warning("Chair " + std::to_string(i) + " has no animator, set it in the inspector !");
            continue;
        }
        animator->SetEnabled(true);
    }
}

}  // namespace

void OnTargetKilled(DamageManager&, int) {
    // The hook stays in the list whatever scene is active, so other scenes have to be filtered out
    // here.
    if (!InCityOrForest()) return;
    // Lowered before Complete_level runs, so the count it can see already includes this kill.
    GlobalScripts::totalEnemy -= 1;
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Complete_level();
    TimeHold::SetPace(1.0f);
    if (GameObject* shot = GameObject::Find("Cam_Anim"))
        if (Camera* camera = shot->GetComponent<Camera>()) camera->SetEnabled(true);
    Log::Info("Dead Counter " + std::to_string(DamageManager::KilledAnimal));
    // The kill plays in slow motion; a result panel's freeze still wins over it.
    TimeHold::SetPace(0.3f);
    if (Gun* gun = Gun::instance.get()) gun->Zooming = false;
    if (PlayerPrefs::GetInt(PrefsKeys::Mode) == 0) StartChairs();
}

void Install() {
    // Installing twice would count each kill twice. The std::function is unwrapped to its plain
    // function pointer to recognise this handler, since two std::function objects cannot be
    // compared.
    for (const auto& hook : DamageManager::onKilled)
        if (const auto* fn = hook.target<void (*)(DamageManager&, int)>(); fn && *fn == &OnTargetKilled) return;
    DamageManager::onKilled.push_back(&OnTargetKilled);
}

namespace {
// The comma expression calls Install for its effect and yields true; the constant exists only to
// trigger that call.
[[maybe_unused]] const bool installed = (Install(), true);
}  // namespace

}  // namespace CityForestHooks
