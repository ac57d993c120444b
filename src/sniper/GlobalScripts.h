#pragma once
// Shared state of the City and Forest missions: the level index being played, the targets
// still to kill, whether the mission is running and whether it is decided.
struct GlobalScripts {
    static inline int CurrLevelIndex = 0;  // counted from 0
    static inline int totalEnemy = 0;
    static inline bool GameStarted = false;
    static inline bool timeOver = false;
};
