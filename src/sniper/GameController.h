#pragma once
// Runs the Sea missions of the scene "GamePlay". The scene holds every Sea level at once; at
// start-up the controller keeps the selected level and destroys the others, places the chosen
// character, arms the objectives one after another, runs the clock and the general's typed
// briefing, and decides completion or failure with its timed result sequence. The game
// manager reaches it through MissionHost on the object tagged "GameController".
#include <string>
#include <vector>

#include "core/MissionHost.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

struct PlayerSpawn {
    LS_RECORD(PlayerSpawn)
    int PlayerIndex = 0;                          // into GameController::Players
    engine::Ref<engine::Transform> SpawnPoint;
};

struct ItemSpawner {
    LS_RECORD(ItemSpawner)
    engine::Ref<engine::GameObject> Item;
    engine::Ref<engine::Transform> SpawnPoint;
};

struct Objectives_Info {
    LS_RECORD(Objectives_Info)
    engine::Ref<engine::GameObject> FinishPoint;  // marker or zone of the objective, may be unset
    std::string Instruction;                      // shown while the objective is current
};

enum class RewardTypes { Coins = 0, Other = 1 };

struct Reward_Info {
    LS_RECORD(Reward_Info)
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
};

// One band of remaining-time percentages, both ends included.
struct Reward_Data {
    LS_RECORD(Reward_Data)
    int MinTime = 0;
    int MaxTime = 0;
    std::vector<Reward_Info> RewardInfo;
};

struct Level_Data {
    LS_RECORD(Level_Data)
    engine::Ref<engine::GameObject> LevelObject;
    PlayerSpawn PrimaryPlayer;
    bool EnableSecondarySpawns = false;
    std::vector<PlayerSpawn> SecondaryPlayers;
    std::vector<ItemSpawner> Items;
    std::vector<Objectives_Info> Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool zooming = false;   // the rifle starts zoomed and the zoom button is hidden
    bool first = false;     // the view locks onto the level's target
    bool GiveReward = false;
    std::vector<Reward_Data> RewardLevels;
};

struct Player_Attributes {
    LS_RECORD(Player_Attributes)
    engine::Ref<engine::GameObject> PlayerObject;
    engine::Ref<engine::CanvasGroup> PlayerControls;
};

struct Game_Dialogues {
    LS_RECORD(Game_Dialogues)
    engine::Ref<engine::GameObject> LevelComplete;
    engine::Ref<engine::GameObject> FinalComplete;
    engine::Ref<engine::GameObject> LevelFailed;
    engine::Ref<engine::GameObject> ReasonObject;
    engine::Ref<engine::Image> GameOverLogo;
    engine::Ref<engine::Text> GameOverText;
    engine::Ref<engine::GameObject> GameExit;
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> HelpScreen;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> Timer_txt;
    engine::Ref<engine::Text> InstructionText;
};

struct SFX_Objects {
    LS_RECORD(SFX_Objects)
    std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;
    engine::Asset<engine::AudioClip> LevelCompleteSFX;
    engine::Asset<engine::AudioClip> LevelFailedSFX;
    engine::Ref<engine::GameObject> CountDown;
};

// The text and icon of one game-over reason.
struct GameOver {
    LS_RECORD(GameOver)
    std::string Icon;    // sprite shown in the game-over logo
    std::string Reason;
};

class GameController : public engine::MonoBehaviour, public MissionHost {
    LS_OBJECT(GameController, engine::MonoBehaviour)
public:
    // Set in the scene.
    std::vector<Player_Attributes> Players;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    int PlayableLevels = 6;
    std::vector<Level_Data> Levels;
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> level_3Enemy;
    engine::Ref<engine::GameObject> level_5Enemy;
    bool ReasonBased = false;
    std::vector<GameOver> States;
    float GameWinDelay = 0.0f;
    float GameLooseDelay = 0.0f;
    engine::Ref<engine::GameObject> FX_AudioSource;
    engine::Ref<engine::Text> DialogueTxt;
    engine::Ref<engine::GameObject> DialoguePanel;
    engine::Ref<engine::Button> Okay;
    std::string CurrentString =
        "Hello Soldier, This is general Halden of Special Command, i will be guiding you through your missions.";
    engine::Ref<engine::GameObject> Trackpad;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::GameObject> RewardPanelL2;
    engine::Ref<engine::GameObject> zoom_btn;

    // Run time.
    int currentLevel = 0;     // mission number, from 1
    int currentPlayer = 0;    // the manager's 1-based number until spawning, then an index into Players
    engine::Ref<engine::GameObject> PlayerMain;
    engine::Ref<engine::GameObject> AudioSource_Parent;
    int FinishCount = 0;      // objectives armed so far
    float LevelTime = 0.0f;   // seconds left, a whole number
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    bool lockTarget = false;
    int value = 0;            // 1 once the first-frame zoom check has run
    int minutes = 0;
    int seconds = 0;
    std::string time;
    float TimePerct = 0.0f;
    int reward = 0;
    int Rewardamount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The mission sequence: set-up at once, the briefing two seconds later.
    engine::Routine TypeText();
    void SwitchPlayer(int PlayerIndex, bool isActive) override;
    void OkayBtn();

    // Clock, objectives and the mission's end.
    void GameTimer();
    void OnLevelCheck(int reasonIndex) override;
    void SetTimerPaused(bool paused) override { TimerPaused = paused; }
    void ActivateFinishPoint();
    void ShowInstruction();
    void ShowGameOverReason(int r);
    engine::Routine LevelResult();
    void UpdateLevel();

    // Rewards of a completed level.
    void GiveRewards();
    int CalculateRewardAmount(int i);

    // Buttons.
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void NextMission();
    void ClosePanel(int i);

    // The briefing of a Sea mission (1..10), or null.
    static const char* BriefingText(int mission);
    // The record of the running mission, or null when the scene has none for it.
    Level_Data* CurrentLevelData();

private:
    engine::Routine Briefing();
    void InitLevel();
    void CreateFXPlayer();
    void SpawnPlayers();
    void ActivateLevel();
    void UpdateControls();
    void SwitchOffMusic();
    // The instruction line once the mission is over.
    void ShowOutcomeInstruction();
    void PlayEffect(const engine::Asset<engine::AudioClip>& clip);
    static void Place(engine::GameObject* object, engine::Transform* point);
};
