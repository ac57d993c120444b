#pragma once
// The Sea missions' briefing screen: types the current mission's task out letter by letter
// with a typewriter sound; the start button shows the loading panel and loads "GamePlay".
#include <string>

#include "hunt/BriefingScreen.h"

class ObjectiveShip : public BriefingScreen {
    LS_OBJECT(ObjectiveShip, BriefingScreen)
public:
    void Start() override;
    void OnEnable() override;

    void GameStartBtn();

    // The task of Sea mission 1..9, or null for the others.
    static const char* Briefing(int mission);

private:
    engine::Routine StartSequence();
};
