/*
 * Puts the static values that the sniper classes share back to their starting state in one call.
 */
#include "sniper/SniperState.h"

#include "sniper/GameLevelsManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GamePlay_UI_Handler.h"
#include "sniper/Game_Controller.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelManger.h"
#include "sniper/LevelsContoller.h"
#include "sniper/Timer.h"

void ResetSniperState() {
    // The level index restarts at 1, while the counts restart at 0.
    GlobalScripts::CurrLevelIndex = 1;
    GlobalScripts::totalEnemy = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    LevelManger::instance.reset();
    LevelManger::EnemyLength = 0;
    LevelsContoller::instance.reset();
    LevelsContoller::isInfrared = false;
    LevelsContoller::ClockTime = -1.0f;
    GameLevelsManager::instance.reset();
    Game_Controller::instance.reset();
    // Timer and DamageCharacter test this instance before use and skip Level_Failed while it is
    // empty.
    GamePlayUIManager::instance.reset();
    GamePlay_UI_Handler::instance.reset();
    Timer::timemanager.reset();
}
