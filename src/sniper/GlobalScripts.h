#pragma once
// Shared state of the City and Forest missions: the level index being played, the targets
// still to kill, and whether the mission runs or is decided.
struct GlobalScripts {
    static inline int CurrLevelIndex = 0;  // counted from 0
    static inline int totalEnemy = 0;
    static inline bool GameStarted = false;  // the mission is running
    static inline bool timeOver = false;     // the mission is decided or the time is up
};
