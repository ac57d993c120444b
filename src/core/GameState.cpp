/*
 * Gathers the modules' reset functions in one constant table and runs them from top to bottom;
 * only the core module's own reset is defined here.
 */
#include "core/GameState.h"

#include "actors/ActorsState.h"
#include "ads/AdsState.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/TimeHold.h"
#include "engine/loop/EngineState.h"
#include "hunt/HuntState.h"
#include "kits/KitsState.h"
#include "menus/MenusState.h"
#include "sniper/SniperState.h"
#include "weapon/WeaponState.h"

namespace {

// Dropping the manager means the next Instance() builds one with Initialized false, so
// LoadProgressOnce reads the progress again.
void ResetCoreState() {
    GameManager::instance.reset();
    SaveData::Instance.reset();
    TimeHold::Forget();
    GameSettings::Forget();
}

constexpr GameState::Reset kResets[] = {
    {"engine", &engine::ResetEngineState},
    {"kits", &ResetKitsState},
    {"core", &ResetCoreState},
    {"sniper", &ResetSniperState},
    {"weapon", &ResetWeaponState},
    {"actors", &ResetActorsState},
    {"menus", &ResetMenusState},
    {"hunt", &ResetHuntState},
    {"ads", &ResetAdsState},
};

}  // namespace

std::span<const GameState::Reset> GameState::Resets() { return kResets; }

void GameState::ResetAll() {
    for (const Reset& r : kResets) r.run();
}
