/*
 * Keeps mission state in one lazily created object and passes events to the scene's MissionHost.
 * The host is looked up by tag on each call, not cached, so no pointer outlives its scene; without
 * a host, counts and status still change and only the forwarding is skipped.
 */
#include "core/GameManager.h"

#include "core/MissionHost.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

using namespace engine;

GameManager* GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return instance.get();
}

MissionHost* GameManager::FindController() {
    GameObject* go = GameObject::FindWithTag("GameController");
    if (!go) return nullptr;
    for (Component* c : go->components())
        if (auto* controller = dynamic_cast<MissionHost*>(c)) return controller;
    return nullptr;
}

void GameManager::TaskComplete() {
    // The count stops at 0 and drops before OnLevelCheck, so the host sees the new number.
    if (Objectives >= 1) --Objectives;
    if (MissionHost* controller = FindController()) controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    // An unset status compares unequal to "Loose", so the first loss passes and its reason stands.
    if (GameStatus == "Loose") {
        Log::Warning("Game loose being called multiple times !");
        return;
    }
    GameStatus = "Loose";
    if (MissionHost* controller = FindController()) controller->OnLevelCheck(reasonIndex);
}

void GameManager::LoadProgressOnce() {
    if (Initialized) return;
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    Initialized = true;
}

void GameManager::PauseTimer() {
    if (MissionHost* controller = FindController()) controller->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (MissionHost* controller = FindController()) controller->SetTimerPaused(false);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (MissionHost* controller = FindController()) controller->SwitchPlayer(index, active);
}
