/*
 * Builds progress records and swaps a copied one in as current.
 */
#include "core/SaveData.h"

SaveData::SaveData() : Level(1) {}

SaveData::SaveData(int level, int coins) : Level(level), Coins(coins) {}

SaveData& SaveData::Replace(const SaveData& record) {
    Instance = std::make_unique<SaveData>(record);
    return *Instance;
}
