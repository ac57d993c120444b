#pragma once
// The Sea missions' process-wide state, back to a fresh start between tests.
#include "actors/DoorDestory.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "menus/LevelMenu.h"
#include "sniper/LevelManger.h"

inline void ResetMissionStatics() {
    GameManager::instance.reset();
    SaveData::Instance.reset();
    LevelManger::EnemyLength = 0;
    LevelManger::instance.reset();
    LevelMenu::levelMenu.reset();
    PlanStop::Stop1 = PlanStop::Stop2 = false;
    DoorDestory::play = false;
    ShipTrigger::levelCheck = false;
    engine::AudioListener::pause = false;
    TimeHold::Forget();
}
