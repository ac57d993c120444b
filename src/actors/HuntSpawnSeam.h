#pragma once
// Seam between the hunt spawners and the two hunt components that own these values: the
// briefing's soldier count (`Objective.levelEnemies`) and the mission controller's spawned
// count and time left (`MyGame_Script.TotalEnemies`, `timeCount`). The spawners read and write
// them only through here, so wiring them to their owners is one change in this file.
struct HuntSpawnSeam {
    static inline int levelEnemies = 0;    // soldiers the briefing asks for (levels 4 and up)
    static inline int TotalEnemies = 0;    // soldiers spawned this mission
    static inline float timeCount = 0.0f;  // mission time left, seconds
};
