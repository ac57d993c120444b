#pragma once
// The hunt spawn manager that starts the player at the first start point on levels 1 to 3
// and draws from the first three on levels 4 to 10.
#include "actors/HuntSpawnManager.h"

class WavesManager : public HuntSpawnManager {
    LS_OBJECT(WavesManager, HuntSpawnManager)
protected:
    int EarlyStart(int level) override;
};
