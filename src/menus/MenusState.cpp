/*
 * Puts static fields of the menu classes back to their starting values: numbers to 0, the flag to
 * false, the scene name and the object references to empty.
 */
#include "menus/MenusState.h"

#include "menus/EntryAnim.h"
#include "menus/LevelMenu.h"
#include "menus/LevelSelection_Script.h"
#include "menus/MainMenu2.h"
#include "menus/PlayerSelection_Script.h"
#include "menus/buyPopUP.h"

void ResetMenusState() {
    EntryAnim::ScaleDone = false;
    LevelMenu::levelMenu.reset();
    LevelSelection_Script::loadedLevelName.clear();
    LevelSelection_Script::levelno = 0;
    MainMenu2::ins.reset();
    PlayerSelection_Script::BIKEIndex = 0;
    PlayerSelection_Script::dogSelection.reset();
    buyPopUP::BIKECost = 0;
}
