#pragma once
// One terrorist-hunt mission: types the objective, counts the clock down, shows kills against
// the total and the player's health, offers a health kit and rewarded-video bonuses, and ends
// in a summary that pays coins and records the map's progress (twenty levels open the next
// map). Its buttons pause, resume, restart, leave for the menu or go on to the next level.
//
// The character kit reaches it on every kill through the hunt UI object (UiObjectName), and
// the health display writes `healthValue`; both hooks are installed by HuntHooks.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"
#include "engine/reflect/Asset.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class MyGame_Script : public engine::MonoBehaviour {
    LS_OBJECT(MyGame_Script, engine::MonoBehaviour)
public:
    // The object carrying this controller, which the character kit looks up on a kill.
    static constexpr std::string_view UiObjectName = "HuntUI";

    // Shared with the briefing, the spawners and the kit.
    static inline int TotalEnemies = 0;
    static inline int EnemyDie = 0;
    static inline float timeCount = 0.0f;   // seconds left
    static inline float healthValue = 1.0f; // fill of the health bar
    static inline bool adRewardHealth = false;
    static inline bool adRewardCoins = false;
    static inline bool adRewardTime = false;

    bool pause = false;
    bool gameOver = false;
    bool missionComplete = false;
    bool isMissionCompleteApear = false;
    bool isMissionFailApear = false;
    bool rewardedVideoNotShow = false;
    bool IsAdShown = false;
    int levelno = 0;
    int missionBonus = 0;
    int timeBonus = 0;
    int killPointBonus = 0;
    int totalBonus = 0;
    int doubleScoreBonus = 0;
    int healthCount = 0;
    std::string currentWord = "Find and Kill all terrorist!";
    float letterPause = 0.2f;

    // When the reward panels are offered (each at most once a mission): health at or below
    // `healthOfferAt` hit points, the clock at or below `timeOfferAt` seconds.
    float healthOfferAt = 30.0f;
    float timeOfferAt = 30.0f;

    engine::Ref<engine::GameObject> MainCam;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> loadingPanel, GamePlayPanel, ObjectivePanel, PausePanel, GameOverPanel,
        MissionCompletePanel, MissionSummaryPanel, HealthRewardedPanel, TimeRewardedPanel, killPoints;
    engine::Ref<engine::Text> objectiveText, objectivePauseText, objectiveFailText, objectiveSuccessText,
        missionBonusText, timeBonusText, totalScoreText, killPointBonusText, timeText, enemiesText, killPointText,
        doubleScoreText, healthText, grenadeAmmo;
    engine::Ref<engine::Image> healthImage;
    engine::Ref<engine::AudioSource> btnSound, typeSound;
    engine::Asset<engine::AudioClip> go_Clip;

    // The clock as shown: minutes and seconds in two digits each ("02:05", "10:00").
    static std::string ClockText(float seconds);
    // The summaries' coins: {mission, time, kills} for a level won with `secondsLeft` or lost.
    struct Summary {
        int missionBonus, timeBonus, killPointBonus;
        int total() const { return missionBonus + timeBonus + killPointBonus; }
    };
    static Summary CompletionSummary(int level, float secondsLeft, int kills);
    static Summary FailureSummary(int level, int kills);
    // The map being played: the chosen one, else the running scene's own name.
    static std::string MapName();

    void Start() override;
    void Update() override;

    void BtnController(std::string_view btnName);
    void VideoNotWatch();
    void MoreHealthAdd();
    void WatchVideoHealth();
    void WatchVideoTime();
    void WatchVideoDoubleCoins();
    void Go_Go_Go();
    void adRewardedHealth(bool completed, std::string_view advertiser);
    void adRewardedTime(bool completed, std::string_view advertiser);
    void adRewardDoubleCoins(bool completed, std::string_view advertiser);
    // One kill's points counting up on screen.
    void EnemyPoints();

    bool ended() const { return gameOver || missionComplete; }

private:
    void ButtonClick();
    void GameOver();
    void LevelComplete();
    void OfferRewards();
    void ShowSummary();
    void PlayRewarded(void (MyGame_Script::*handler)(bool, std::string_view));
    // The health or time offer taken: its panel goes and its video plays, paying `handler`.
    void WatchOfferedVideo(const engine::Ref<engine::GameObject>& offer,
                           void (MyGame_Script::*handler)(bool, std::string_view));
    float PlayerHitPoints() const;
    void SetPlayerHitPoints(float value);
    void AdsLevelComplete();

    engine::Routine TypeText();
    engine::Routine FailureSequence();
    engine::Routine CompletionSequence();
    engine::Routine GoToMenu();
    engine::Routine Retry();
    engine::Routine NextLevel();
    engine::Routine HealthRewardEnd();
    engine::Routine KillPoints();

    float startTime_ = 0.0f;       // the clock this mission began with, for retries
    int wordEnemies_ = 0;          // TotalEnemies when the objective was written
    bool healthOffered_ = false;
    bool timeOffered_ = false;
    bool coinsOffered_ = false;
    bool leaving_ = false;         // on the way out: the end panels no longer stop the game
};
