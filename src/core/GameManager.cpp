#include "core/GameManager.h"

#include "core/MissionController.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

using namespace engine;

GameManager* GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return instance.get();
}

MissionController* GameManager::FindController() {
    GameObject* go = GameObject::FindWithTag("GameController");
    if (!go) return nullptr;
    for (Component* c : go->components())
        if (auto* controller = dynamic_cast<MissionController*>(c)) return controller;
    return nullptr;
}

void GameManager::TaskComplete() {
    if (Objectives >= 1) --Objectives;
    if (MissionController* controller = FindController()) controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (GameStatus == "Loose") {
        Log::Warning("Game loose being called multiple times !");
        return;
    }
    GameStatus = "Loose";
    if (MissionController* controller = FindController()) controller->OnLevelCheck(reasonIndex);
}

void GameManager::LoadProgressOnce() {
    if (Initialized) return;
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    Initialized = true;
}

void GameManager::PauseTimer() {
    if (MissionController* controller = FindController()) controller->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (MissionController* controller = FindController()) controller->SetTimerPaused(false);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (MissionController* controller = FindController()) controller->SwitchPlayer(index, active);
}
