#pragma once
// The hunt spawn manager whose player start is drawn at random for every level band.
#include "actors/HuntSpawnManager.h"

class EnemySpawningManager : public HuntSpawnManager {
    LS_OBJECT(EnemySpawningManager, HuntSpawnManager)
protected:
    int EarlyStart(int level) override;
};
