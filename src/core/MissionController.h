#pragma once
// What the game manager needs of the mission controller of a running Sea mission scene. The
// controller component on the object tagged "GameController" implements it.
class MissionController {
public:
    virtual ~MissionController() = default;
    // Re-checks the mission after an objective or a loss; reason 0 also means "no loss".
    virtual void OnLevelCheck(int reason) = 0;
    virtual void SetTimerPaused(bool paused) = 0;
    virtual void SwitchPlayer(int index, bool active) = 0;
};
