#pragma once
// Which Sea mission and player character are selected, how many objectives of the running
// mission are open and whether it is lost. A plain object, created on first use, that lives
// as long as the process and forwards mission events to the running scene's controller.
#include <memory>
#include <optional>
#include <string>

class MissionHost;

class GameManager {
public:
    static GameManager* Instance();
    static inline std::unique_ptr<GameManager> instance;

    bool Initialized = false;
    int CurrentLevel = 5;
    int CurrentPlayer = 1;
    std::optional<std::string> GameStatus;
    int Objectives = 0;
    int SessionStatus = 1;

    // One objective of the running mission is done.
    void TaskComplete();
    // The running mission is lost for the given reason (0 time, 1 helicopter, 2 player or drone,
    // 3 follower, 4 ship).
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();
    void SwitchPlayer(int index, bool active);
    // The first screen of a run that needs the progress record loads it into a fresh record
    // and marks the manager initialised; later calls in the run change nothing.
    void LoadProgressOnce();

private:
    // The controller on the object tagged "GameController", if the scene has one.
    static MissionHost* FindController();
};
