/*
 * Hangs two free functions on the character kit's hook lists and turns deaths and damage into
 * GameManager calls. A static initialiser runs Install, and AddOnce keeps a repeated install from
 * counting one death twice.
 */
#include "sniper/SeaHooks.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "hunt/HuntHooks.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "sniper/LevelManger.h"

using namespace engine;

namespace SeaHooks {

namespace {

bool InGamePlay() { return SceneManager::GetActiveScene().name == "GamePlay"; }

template <class List, class Fn>
void AddOnce(List& list, Fn* hook) {
    // target<Fn*>() gives null for an entry holding another kind of callable, so just the same
    // function pointer counts as a duplicate.
    for (const auto& f : list)
        if (const auto* target = f.template target<Fn*>(); target && *target == hook) return;
    list.push_back(hook);
}

}  // namespace

void OnCharacterDeath(CharacterDamage& character) {
    Log::Info("kill");
    // The terrorist hunt's report comes before the Sea mission's own counting.
    HuntHooks::ReportKill(character);

    const AI* ai = character.GetComponent<AI>();
    // A character without an AI component gives false here and so counts as an enemy.
    const bool follower = ai && ai->followPlayer;
    if (!follower && InGamePlay()) {
        LevelManger::EnemyLength += 1;
        GameManager::Instance()->TaskComplete();
    }
    if (follower && InGamePlay()) GameManager::Instance()->GameLoose(3);
    Log::Info(std::to_string(LevelManger::EnemyLength) + "HEHE");
}

// At 4.9 hit points the mission is lost, at exactly 5 it goes on.
void OnPlayerDamaged(FPSPlayer& player) {
    // The mission ends well before the kit's own death at 0.
    if (player.hitPoints < 5.0f && InGamePlay()) {
        player.gameObject->SendMessage("Die");
        GameManager::Instance()->GameLoose(2);
    }
}

void Install() {
    AddOnce(CharacterDamage::onDeath, &OnCharacterDeath);
    AddOnce(FPSPlayer::onDamaged, &OnPlayerDamaged);
}

namespace {
[[maybe_unused]] const bool installed = (Install(), true);
}  // namespace

}  // namespace SeaHooks
