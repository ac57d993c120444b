#pragma once
// The sniper missions' process-wide state, back to a fresh start between tests.
#include "actors/DoorDestory.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "kits/rifle/DamageManager.h"
#include "menus/LevelMenu.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelManger.h"
#include "sniper/LevelsContoller.h"
#include "weapon/Hit_Civilian.h"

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
    // City and Forest.
    GlobalScripts::CurrLevelIndex = 1;
    GlobalScripts::totalEnemy = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    DamageManager::KilledAnimal = 0;
    DamageManager::isDead = false;
    Hit_Civilian::CivilianDead = false;
    LevelsContoller::isInfrared = false;
}
