/*
 * Writes starting values into static members of MyGame_Script and Objective, which keep their
 * values when a scene is unloaded.
 */
#include "hunt/HuntState.h"

#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"

void ResetHuntState() {
    MyGame_Script::TotalEnemies = 0;
    MyGame_Script::EnemyDie = 0;
    MyGame_Script::timeCount = 0.0f;
    MyGame_Script::healthValue = 1.0f;
    MyGame_Script::adRewardHealth = false;
    MyGame_Script::adRewardCoins = false;
    MyGame_Script::adRewardTime = false;
    Objective::levelEnemies = 0;
}
