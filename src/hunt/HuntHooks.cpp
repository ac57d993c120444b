/*
 * Links the character kit to the running hunt mission through shared statics: kills raise
 * `EnemyDie`, and shown hit points become the 0 to 1 `healthValue`. Both hooks look the mission up
 * first and do nothing without one.
 */
#include "hunt/HuntHooks.h"

#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hunt/MyGame_Script.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "weapon/PlayerHealthHud.h"

using namespace engine;

namespace HuntHooks {

MyGame_Script* RunningMission() {
    GameObject* ui = GameObject::Find(MyGame_Script::UiObjectName);
    return ui ? ui->GetComponent<MyGame_Script>() : nullptr;
}

void ReportKill(CharacterDamage& character) {
    // Kills count only while Instr is non-zero: the training course sets it to 0,
    // MyGame_Script::Start to 1.
    if (PlayerPrefs::GetInt(PrefsKeys::Instr) == 0) return;
    MyGame_Script* mission = RunningMission();
    if (!mission) return;
    // A companion that follows the player is no terrorist.
    if (const AI* ai = character.GetComponent<AI>(); ai && ai->followPlayer) return;
    mission->EnemyPoints();
    MyGame_Script::EnemyDie += 1;
}

void OnHealthShown(float hitPoints) {
    if (!RunningMission()) return;
    MyGame_Script::healthValue = Mathf::Clamp01(hitPoints / 100.0f);
}

void Install() {
    // std::function has no equality between two functions, so the stored pointer is taken out and
    // compared.
    for (const auto& f : PlayerHealthHud::onShownChanged)
        if (const auto* target = f.target<void (*)(float)>(); target && *target == &OnHealthShown) return;
    PlayerHealthHud::onShownChanged.push_back(&OnHealthShown);
}

namespace {
[[maybe_unused]] const bool installed = (Install(), true);
}  // namespace

}  // namespace HuntHooks
