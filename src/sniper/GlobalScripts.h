#pragma once
// Shared state of the City and Forest missions, kept for the whole run across scene changes:
// the level index being played, the targets still to kill and the running state.
struct GlobalScripts {
    static inline int CurrLevelIndex = 1;  // counted from 0; 1 until a level selection sets it
    static inline int totalEnemy = 0;
    // The player is playing: objective panel closed, not paused, not decided.
    static inline bool GameStarted = false;
    // The level is decided or its time is up.
    static inline bool timeOver = false;

    // Forest levels own slots 0..14 of a scene's per-level lists, City levels 15 onward.
    static constexpr int CitySlotOffset = 15;
    // The slot of level `index` in mode `mode` ("Mode" 1 is Forest, anything else City).
    static constexpr int Slot(int mode, int index) { return mode == 1 ? index : index + CitySlotOffset; }
};
