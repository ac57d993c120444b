#pragma once
// Shared state of the City and Forest missions: the level index being played and the targets
// still to kill.
struct GlobalScripts {
    static inline int CurrLevelIndex = 0;  // counted from 0
    static inline int totalEnemy = 0;
};
