#pragma once
// What the game manager needs of the component that runs a Sea mission scene: the controller
// on the object tagged "GameController" implements it.
class MissionHost {
public:
    virtual ~MissionHost() = default;
    // Re-checks the mission after an objective or a loss; reason 0 also means "no loss".
    virtual void OnLevelCheck(int reason) = 0;
    virtual void SetTimerPaused(bool paused) = 0;
    virtual void SwitchPlayer(int index, bool active) = 0;
};
