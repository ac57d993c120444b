#pragma once
// For the missions' fixtures: the one reset of the whole game (GameState::ResetAll) and the
// headers of the statics their tests read.
#include "actors/DoorDestory.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/SaveData.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "kits/rifle/DamageManager.h"
#include "menus/LevelMenu.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelManger.h"
#include "sniper/LevelsContoller.h"
#include "weapon/Hit_Civilian.h"
