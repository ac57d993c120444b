/*
 * Runs one hunt mission from start to result. Update counts the clock down, refreshes the display
 * and decides the end: lost on time or health, won on kills. Either end starts one coroutine that
 * pays the coins, shows the summary and then stops time. Buttons and rewarded videos act on the
 * same state, mainly `pause`, the two end flags, the pending ad flags and `Time::timeScale`. The
 * enemy count, kills, clock and health are static, so other code can set or read them without
 * holding this object.
 */
#include "hunt/MyGame_Script.h"

#include <algorithm>
#include <cstddef>

#include "ads/AdsScript.h"
#include "ads/CustomAnalytics.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hunt/TypedObjective.h"
#include "kits/character/FPSPlayer.h"
#include "menus/HuntPanels.h"
#include "menus/LevelSelection_Script.h"

using namespace engine;

LS_REGISTER(MyGame_Script)
void MyGame_Script::Reflect(TypeBuilder<MyGame_Script>& t) {
    t.LS_FIELD(pause)
        .LS_FIELD(gameOver)
        .LS_FIELD(missionComplete)
        .LS_FIELD(isMissionCompleteApear)
        .LS_FIELD(isMissionFailApear)
        .LS_FIELD(rewardedVideoNotShow)
        .LS_FIELD(IsAdShown)
        .LS_FIELD(levelno)
        .LS_FIELD(missionBonus)
        .LS_FIELD(timeBonus)
        .LS_FIELD(killPointBonus)
        .LS_FIELD(totalBonus)
        .LS_FIELD(doubleScoreBonus)
        .LS_FIELD(healthCount)
        .LS_FIELD(currentWord)
        .LS_FIELD(letterPause)
        .LS_FIELD(healthOfferAt)
        .LS_FIELD(timeOfferAt)
        .LS_FIELD(MainCam)
        .LS_FIELD(Player)
        .LS_FIELD(loadingPanel)
        .LS_FIELD(GamePlayPanel)
        .LS_FIELD(ObjectivePanel)
        .LS_FIELD(PausePanel)
        .LS_FIELD(GameOverPanel)
        .LS_FIELD(MissionCompletePanel)
        .LS_FIELD(MissionSummaryPanel)
        .LS_FIELD(HealthRewardedPanel)
        .LS_FIELD(TimeRewardedPanel)
        .LS_FIELD(killPoints)
        .LS_FIELD(objectiveText)
        .LS_FIELD(objectivePauseText)
        .LS_FIELD(objectiveFailText)
        .LS_FIELD(objectiveSuccessText)
        .LS_FIELD(missionBonusText)
        .LS_FIELD(timeBonusText)
        .LS_FIELD(totalScoreText)
        .LS_FIELD(killPointBonusText)
        .LS_FIELD(timeText)
        .LS_FIELD(enemiesText)
        .LS_FIELD(killPointText)
        .LS_FIELD(doubleScoreText)
        .LS_FIELD(healthText)
        .LS_FIELD(grenadeAmmo)
        .LS_FIELD(healthImage)
        .LS_FIELD(btnSound)
        .LS_FIELD(typeSound)
        .LS_FIELD(go_Clip)
        .LS_METHOD(BtnController)
        .LS_METHOD(VideoNotWatch)
        .LS_METHOD(MoreHealthAdd)
        .LS_METHOD(WatchVideoHealth)
        .LS_METHOD(WatchVideoTime)
        .LS_METHOD(WatchVideoDoubleCoins)
        .LS_METHOD(Go_Go_Go)
        .LS_METHOD(EnemyPoints);
}

namespace {

constexpr float kRewardHealth = 50.0f;  // hit points of a health kit or a health video
constexpr float kRewardTime = 40.0f;    // seconds of a time video
constexpr float kDeadlyHealth = 5.0f;   // the mission is lost at or below this

// Counts a panel as open when Find returns an object of that name, so the scene objects must carry
// the exact names that BtnController passes, whatever the panel fields refer to.
bool PanelActive(std::string_view name) { return GameObject::Find(name) != nullptr; }

// Prefers the assigned player object and falls back to the global instance when that reference is
// empty or has no FPSPlayer. The result can still be null, so callers test it.
FPSPlayer* PlayerOf(const Ref<GameObject>& player) {
    if (player)
        if (FPSPlayer* p = player->GetComponent<FPSPlayer>()) return p;
    return FPSPlayer::instance.get();
}

void SetTextColor(const Ref<Text>& text, const std::string& value, const Color& color) {
    if (!text) return;
    text->text = value;
    text->color = color;
}

}  // namespace

// Drops the fraction and floors at zero: 125.9 becomes 125, then 2 minutes and 5 seconds, shown as
// "02:05". A clock slightly below zero shows "00:00".
std::string MyGame_Script::ClockText(float seconds) {
    const int s = std::max(0, int(seconds));
    const int minutes = s / 60, rest = s % 60;
    return (minutes < 10 ? "0" : "") + std::to_string(minutes) + (rest > 9 ? ":" : ":0") + std::to_string(rest);
}

// The time bonus is 5 for each full ten seconds, by integer division. Level 7 with 95.8 seconds
// left and 6 kills gives 7 * 20 + 100 = 240, then 95 / 10 * 5 = 45, then 150.
MyGame_Script::Summary MyGame_Script::CompletionSummary(int level, float secondsLeft, int kills) {
    const int whole = std::max(0, int(secondsLeft));
    return {level * 20 + 100, whole / 10 * 5, kills * 25};
}

// A loss pays half the level rate, no base of 100 and a flat 5 for time: level 7 with 6 kills
// gives 70, 5 and 150.
MyGame_Script::Summary MyGame_Script::FailureSummary(int level, int kills) { return {level * 10, 5, kills * 25}; }

// Fills the shared name when it is empty, so later calls, the progress keys and the restart all
// use the same map.
std::string MyGame_Script::MapName() {
    if (LevelSelection_Script::loadedLevelName.empty()) {
        // Started straight into the map: the map is this scene, and the briefing and the
        // progress keys follow it.
        LevelSelection_Script::loadedLevelName = SceneManager::GetActiveScene().name;
        Log::Warning("MyGame_Script: no map was chosen; playing " + LevelSelection_Script::loadedLevelName);
    }
    return LevelSelection_Script::loadedLevelName;
}

void MyGame_Script::Start() {
    EnemyDie = 0;
    IsAdShown = false;
    Time::timeScale = 1.0f;
    healthValue = 1.0f;
    pause = gameOver = missionComplete = isMissionCompleteApear = isMissionFailApear = false;
    adRewardHealth = adRewardCoins = adRewardTime = false;
    rewardedVideoNotShow = false;
    healthOffered_ = timeOffered_ = coinsOffered_ = false;
    // `timeCount` must hold the mission's time before this runs. The value is kept because Update
    // counts the static down, and a restart has to put it back before the scene loads and Start
    // reads it again.
    startTime_ = timeCount;

    // Lets HuntHooks::ReportKill count kills, which it refuses while this is 0.
    PlayerPrefs::SetInt(PrefsKeys::Instr, 1);
    PlayerPrefs::SetInt(PrefsKeys::missionComplete, 0);
    wordEnemies_ = TotalEnemies;
    currentWord = "Find and Kill " + std::to_string(TotalEnemies) + " terrorist!";

    // The scene's object wins when found by name; otherwise the reference already assigned is
    // kept.
    if (GameObject* cam = GameObject::Find("Main Camera")) MainCam = cam;
    if (GameObject* player = GameObject::Find("FPS Player")) Player = player;
    levelno = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);

    HuntPanels::SetText(grenadeAmmo, std::to_string(PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip)));
    PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(0), 0);
    PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(1), 0);
    healthCount = PlayerPrefs::GetInt(PrefsKeys::HealthEquip);
    HuntPanels::SetText(healthText, std::to_string(healthCount));

    Log::Info("levelno" + std::to_string(levelno));
    StartCoroutine(TypeText());
    CustomAnalytics::logLevelStarted("LevelStarted_ " + MapName() + "_", std::to_string(levelno));
}

Routine MyGame_Script::TypeText() { return TypedObjective::Type(currentWord, objectiveText, typeSound, letterPause, false); }

// With no player found the answer is 100, well above `kDeadlyHealth`, so a missing player does not
// lose the mission.
float MyGame_Script::PlayerHitPoints() const {
    const FPSPlayer* p = PlayerOf(Player);
    return p ? p->hitPoints : 100.0f;
}

// Two scales meet here: hit points are limited by the player's own maximum, while `healthValue` is
// a share of 100. So 80 points give 0.8, and anything from 100 up gives a full bar.
void MyGame_Script::SetPlayerHitPoints(float value) {
    FPSPlayer* p = PlayerOf(Player);
    if (!p) return;
    p->hitPoints = Mathf::Clamp(value, 0.0f, p->maximumHitPoints);
    healthValue = Mathf::Clamp01(p->hitPoints / 100.0f);
}

void MyGame_Script::Update() {
    HuntPanels::SetText(grenadeAmmo, std::to_string(PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip)));
    // A spawner that started after this controller: the objective names its soldiers.
    if (wordEnemies_ != TotalEnemies) {
        wordEnemies_ = TotalEnemies;
        currentWord = "Find and Kill " + std::to_string(TotalEnemies) + " terrorist!";
    }
    // Past this point the clock, the end tests and the offers run, so a paused or decided mission
    // cannot change its result here. The navigator is switched off each frame it stays so.
    if (gameOver || missionComplete || pause) {
        if (MainCam) MainCam->SendMessage("ShowNavigator", false, SendMessageOptions::DontRequireReceiver);
        return;
    }

    // The frame that takes the clock below zero still plays through: 0.01 less 0.02 leaves -0.01,
    // and the mission is lost on the next Update. That also resets the clock to exactly 0 for the
    // summary and display.
    if (timeCount >= 0.0f) {
        timeCount -= Time::deltaTime;
    } else {
        timeCount = 0.0f;
        gameOver = true;
        GameOver();
        return;
    }

    // Total first, then kills: 3 of 12 reads "12/3".
    HuntPanels::SetText(enemiesText, std::to_string(TotalEnemies) + "/" + std::to_string(EnemyDie));
    const std::string total = std::to_string(TotalEnemies);
    for (const Ref<Text>* text : {&objectivePauseText, &objectiveSuccessText, &objectiveFailText})
        SetTextColor(*text, total, Color::red);
    if (healthImage) healthImage->SetFillAmount(Mathf::Clamp01(healthValue));
    SetTextColor(timeText, ClockText(timeCount), timeCount < 10.0f ? Color::red : Color::white);

    // Tested before the kills, so a player at 5 points or fewer loses even if the last enemy died
    // in the same frame.
    if (PlayerHitPoints() <= kDeadlyHealth) {
        Log::Info("gameOver ads");
        gameOver = true;
        GameOver();
        return;
    }
    // Kills of characters this mission did not count as its own still finish it.
    if (EnemyDie >= TotalEnemies) {
        missionComplete = true;
        LevelComplete();
        return;
    }
    OfferRewards();
    if (MainCam) MainCam->SendMessage("ShowNavigator", true, SendMessageOptions::DontRequireReceiver);
}

// Opens at most one offer at a time and each kind once a mission, since the `healthOffered_` and
// `timeOffered_` marks are cleared only in Start. Health goes first: when both are due, the time
// offer waits until the health offer is closed and no video or reward is pending.
void MyGame_Script::OfferRewards() {
    const bool offerOpen = (HealthRewardedPanel && HealthRewardedPanel->activeSelf()) ||
                           (TimeRewardedPanel && TimeRewardedPanel->activeSelf());
    if (offerOpen || IsAdShown || adRewardHealth || adRewardTime) return;
    GameObject* panel = nullptr;
    if (!healthOffered_ && HealthRewardedPanel && PlayerHitPoints() <= healthOfferAt) {
        healthOffered_ = true;
        panel = HealthRewardedPanel.get();
    } else if (!timeOffered_ && TimeRewardedPanel && timeCount <= timeOfferAt) {
        timeOffered_ = true;
        panel = TimeRewardedPanel.get();
    }
    if (!panel) return;
    // The mission waits behind the offer; taking or declining it lets it go on.
    panel->SetActive(true);
    Time::timeScale = 0.0f;
}

// The panels are hidden before the guard, so a repeated call still clears the screen but cannot
// start a second sequence or pay twice.
void MyGame_Script::GameOver() {
    HuntPanels::Show(PausePanel, false);
    HuntPanels::Show(GamePlayPanel, false);
    HuntPanels::Show(HealthRewardedPanel, false);
    HuntPanels::Show(TimeRewardedPanel, false);
    Log::Info("video ads");
    // One decision a mission: once either end has begun, the other never starts.
    if (isMissionFailApear || isMissionCompleteApear) return;
    isMissionFailApear = true;
    StartCoroutine(FailureSequence());
}

void MyGame_Script::LevelComplete() {
    HuntPanels::Show(PausePanel, false);
    HuntPanels::Show(GamePlayPanel, false);
    HuntPanels::Show(HealthRewardedPanel, false);
    HuntPanels::Show(TimeRewardedPanel, false);
    if (isMissionCompleteApear || isMissionFailApear) return;
    isMissionCompleteApear = true;
    StartCoroutine(CompletionSequence());
}

// Needs the three bonuses set beforehand and must run once a mission, because it adds the total to
// the stored coins. Bonuses of 240, 45 and 150 make 435, with 870 shown as the doubled score.
void MyGame_Script::ShowSummary() {
    totalBonus = missionBonus + timeBonus + killPointBonus;
    doubleScoreBonus = 2 * totalBonus;
    HuntPanels::SetText(missionBonusText, std::to_string(missionBonus));
    HuntPanels::SetText(timeBonusText, std::to_string(timeBonus));
    HuntPanels::SetText(killPointBonusText, std::to_string(killPointBonus));
    HuntPanels::SetText(totalScoreText, std::to_string(totalBonus));
    HuntPanels::SetText(doubleScoreText, std::to_string(doubleScoreBonus));
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, PlayerPrefs::GetInt(PrefsKeys::TotalCoins) + totalBonus);
}

void MyGame_Script::AdsLevelComplete() {
    if (AdsScript::instance) AdsScript::instance->LevelComplete();
}

// The coins are stored before the first wait, so leaving the scene early does not lose them. The
// panels follow 2 seconds later.
Routine MyGame_Script::FailureSequence() {
    const int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    const Summary s = FailureSummary(level, EnemyDie);
    missionBonus = s.missionBonus;
    timeBonus = s.timeBonus;
    killPointBonus = s.killPointBonus;
    ShowSummary();
    co_await WaitForSeconds{2.0f};
    CustomAnalytics::logLevelFailed("Level_ " + MapName() + "_", std::to_string(level) + "_LevelFailed!");
    HuntPanels::Show(GameOverPanel, true);
    HuntPanels::Show(MissionSummaryPanel, true);
    AdsLevelComplete();
    co_await WaitForSeconds{0.5f};
    // A button pressed on the panel before this point is already leaving: stopping the game
    // now would hold its loading panel for ever.
    if (!leaving_) Time::timeScale = 0.0f;
}

Routine MyGame_Script::CompletionSequence() {
    const int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    const std::string map = MapName();
    if (level < 1000) {
        const std::string n = std::to_string(level);
        Log::Info("level : " + n + "Next Level :" + n);
        PlayerPrefs::SetInt(PrefsKeys::SelectLevel, level);
        Log::Info("level Complete: " + n);
        PlayerPrefs::SetInt(PrefsKeys::MapLevel(map, level), 1);
        PlayerPrefs::SetInt(PrefsKeys::MapLastLevel(map), level);
        // The position in the list plus one is the key to unlock: winning on the first map, at
        // position 0, unlocks 1. A name outside the list falls back to the stored map choice plus
        // one.
        if (level >= LevelSelection_Script::kLevelsToNextMap) {
            // The map after the one played, by its name: the companion panel stores the map
            // choice in its own numbering.
            const auto& maps = PrefsKeys::HuntMapNames;
            const auto at = std::find(maps.begin(), maps.end(), map);
            const int next = at != maps.end() ? int(at - maps.begin()) + 1
                                              : PlayerPrefs::GetInt(PrefsKeys::isScene_Selected) + 1;
            PlayerPrefs::SetInt(PrefsKeys::SceneUnlock(next), 1);
            CustomAnalytics::logLevelCompleted(map + "_", n + "_LevelCompleted!_Next Scene Unlock");
        }
    }
    const Summary s = CompletionSummary(level, timeCount, EnemyDie);
    missionBonus = s.missionBonus;
    timeBonus = s.timeBonus;
    killPointBonus = s.killPointBonus;
    ShowSummary();
    co_await WaitForSeconds{3.0f};
    CustomAnalytics::logLevelCompleted("Level_ " + map + "_", std::to_string(level) + "_LevelCompleted!");
    HuntPanels::Show(MissionCompletePanel, true);
    HuntPanels::Show(MissionSummaryPanel, true);
    AdsLevelComplete();
    co_await WaitForSeconds{0.5f};
    // A button pressed on the panel before this point is already leaving: stopping the game
    // now would hold its loading panel for ever.
    if (!leaving_) Time::timeScale = 0.0f;
}

void MyGame_Script::ButtonClick() { HuntPanels::Click(btnSound); }

// The same button name can sit on several panels, so the open panel decides what "Restart" or
// "Menu" does. The blocks are separate tests, not one chain: after "Pause" opens its panel the
// later blocks still run, but none of them matches that name.
void MyGame_Script::BtnController(std::string_view btnName) {
    if (btnName == "Pause") {
        // A decided mission has nothing left to pause.
        if (ended()) return;
        ButtonClick();
        CustomAnalytics::logDesignEvent("Level_ " + MapName() + "_" +
                                        std::to_string(PlayerPrefs::GetInt(PrefsKeys::SelectLevel)) +
                                        "_LevelPaused!");
        HuntPanels::Show(GamePlayPanel, false);
        HuntPanels::Show(PausePanel, true);
        AdsLevelComplete();
        pause = true;
        Time::timeScale = 0.0f;
    }
    if (PanelActive("ObjectivePanel") && btnName == "Start") {
        Time::timeScale = 1.0f;
        HuntPanels::Show(ObjectivePanel, false);
        HuntPanels::Show(GamePlayPanel, true);
    }
    if (PanelActive("PausePanel")) {
        if (btnName == "Resume") {
            ButtonClick();
            pause = false;
            HuntPanels::Show(GamePlayPanel, true);
            HuntPanels::Show(PausePanel, false);
            Time::timeScale = 1.0f;
        } else if (btnName == "Restart") {
            // Loads at once without the loading panel, so the starting clock is restored here and
            // not in Retry.
            ButtonClick();
            Time::timeScale = 1.0f;
            timeCount = startTime_;
            SceneManager::LoadScene(MapName());
        } else if (btnName == "Menu") {
            ButtonClick();
            // The waits in GoToMenu need running time, so the scale goes back to 1 first. `pause`
            // stays true, which keeps Update from counting down or deciding the mission meanwhile.
            Time::timeScale = 1.0f;
            StartCoroutine(GoToMenu());
        } else if (btnName == "promo") {
            ButtonClick();
        }
    }
    if (PanelActive("GameOverPanel")) {
        if (btnName == "Restart") {
            ButtonClick();
            Time::timeScale = 1.0f;
            StartCoroutine(Retry());
        } else if (btnName == "Menu") {
            ButtonClick();
            Time::timeScale = 1.0f;
            StartCoroutine(GoToMenu());
        }
    }
    if (PanelActive("MissionCompletePanel")) {
        if (btnName == "Next") {
            ButtonClick();
            Time::timeScale = 1.0f;
            StartCoroutine(NextLevel());
        } else if (btnName == "Restart") {
            ButtonClick();
            Time::timeScale = 1.0f;
            StartCoroutine(Retry());
        } else if (btnName == "Menu") {
            ButtonClick();
            Time::timeScale = 1.0f;
            StartCoroutine(GoToMenu());
        } else if (btnName == "DoubleCoins") {
            WatchVideoDoubleCoins();
        }
    }
}

Routine MyGame_Script::GoToMenu() {
    // Set before the first wait so that an end sequence still running sees it. If Menu is pressed
    // 0.3 seconds after the result panel opens, that sequence wakes 0.2 seconds later and leaves
    // time running.
    leaving_ = true;
    HuntPanels::Show(loadingPanel, true);
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{2.0f};
    co_await WaitForSeconds{0.5f};
    SceneManager::LoadScene("MainMenu");
    AdsLevelComplete();
}

Routine MyGame_Script::Retry() {
    leaving_ = true;
    HuntPanels::Show(loadingPanel, true);
    co_await WaitForSeconds{2.0f};
    co_await WaitForSeconds{0.5f};
    // The same mission again, with the clock it began with.
    timeCount = startTime_;
    SceneManager::LoadScene(MapName());
}

Routine MyGame_Script::NextLevel() {
    leaving_ = true;
    HuntPanels::Show(loadingPanel, true);
    co_await WaitForSeconds{2.0f};
    co_await WaitForSeconds{0.5f};
    // Levels end at 1000: a level past it would have no band and no soldiers.
    const int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    PlayerPrefs::SetInt(PrefsKeys::SelectLevel, std::min(level + 1, 1000));
    SceneManager::LoadScene("Objective");
}

// The caller must set the pending flag of its reward first, because the handlers pay nothing
// without it. The callbacks hold a Ref and test it before use, since the answer may come when this
// controller is gone.
void MyGame_Script::PlayRewarded(void (MyGame_Script::*handler)(bool, std::string_view)) {
    IsAdShown = true;
    const Ref<MyGame_Script> self(this);
    HuntPanels::WatchRewarded(
        this,
        [self, handler] {
            if (MyGame_Script* s = self.get()) (s->*handler)(true, "Zerko");
        },
        [self] {
            MyGame_Script* s = self.get();
            if (!s) return;
            // No video: nothing is pending any more, and the mission goes on.
            adRewardHealth = adRewardTime = adRewardCoins = false;
            s->IsAdShown = false;
            s->rewardedVideoNotShow = false;
            HuntPanels::Show(s->HealthRewardedPanel, false);
            HuntPanels::Show(s->TimeRewardedPanel, false);
            // A decided mission may already stand still behind its summary, as with the coin
            // video, and must not be set running again.
            if (!s->ended()) Time::timeScale = 1.0f;
        });
}

// Declining closes the offer and lets time run. The offered marks stay set, so the same offer does
// not return in this mission.
void MyGame_Script::VideoNotWatch() {
    Time::timeScale = 1.0f;
    HuntPanels::Show(HealthRewardedPanel, false);
    HuntPanels::Show(TimeRewardedPanel, false);
    rewardedVideoNotShow = true;
}

// Reads the count from the store, not from the field, so the stored number decides. With 2 kits
// and 30 hit points it leaves 1 kit and 80 points; the player's maximum caps the gain.
void MyGame_Script::MoreHealthAdd() {
    if (ended()) return;
    healthCount = PlayerPrefs::GetInt(PrefsKeys::HealthEquip);
    if (healthCount <= 0) return;
    healthCount -= 1;
    HuntPanels::SetText(healthText, std::to_string(healthCount));
    SetPlayerHitPoints(PlayerHitPoints() + kRewardHealth);
    PlayerPrefs::SetInt(PrefsKeys::HealthEquip, healthCount);
}

void MyGame_Script::WatchVideoHealth() { WatchOfferedVideo(HealthRewardedPanel, &MyGame_Script::adRewardedHealth); }

void MyGame_Script::WatchVideoTime() { WatchOfferedVideo(TimeRewardedPanel, &MyGame_Script::adRewardedTime); }

void MyGame_Script::WatchOfferedVideo(const Ref<GameObject>& offer, void (MyGame_Script::*handler)(bool, std::string_view)) {
    if (ended() || IsAdShown) return;
    // Only the reward of this offer is pending.
    adRewardHealth = handler == &MyGame_Script::adRewardedHealth;
    adRewardTime = handler == &MyGame_Script::adRewardedTime;
    adRewardCoins = false;
    rewardedVideoNotShow = true;
    HuntPanels::Show(offer, false);
    Time::timeScale = 1.0f;
    PlayRewarded(handler);
}

void MyGame_Script::WatchVideoDoubleCoins() {
    // Once a mission, and only for a mission won.
    if (coinsOffered_ || !isMissionCompleteApear) return;
    // Marked before the video plays, so an attempt that brings no reward also uses up the one
    // chance.
    coinsOffered_ = true;
    adRewardCoins = true;
    adRewardHealth = adRewardTime = false;
    PlayRewarded(&MyGame_Script::adRewardDoubleCoins);
}

// The pending flag is cleared before the points are added, so a second report of the same video
// adds nothing. A mission decided while the video played gets no health either.
void MyGame_Script::adRewardedHealth(bool completed, std::string_view) {
    if (!completed || !adRewardHealth || ended()) return;
    adRewardHealth = false;
    Log::Info("adRewardedHealth");
    IsAdShown = false;
    SetPlayerHitPoints(PlayerHitPoints() + kRewardHealth);
    StartCoroutine(HealthRewardEnd());
}

Routine MyGame_Script::HealthRewardEnd() {
    co_await WaitForSeconds{1.0f};
    HuntPanels::Show(HealthRewardedPanel, false);
    co_await WaitForSeconds{1.0f};
    rewardedVideoNotShow = false;
    // The mission may be decided during these two seconds, and its end sequence then owns the time
    // scale.
    if (!ended()) Time::timeScale = 1.0f;
}

// Adds to whatever is left: 8 seconds become 48. Clearing `adRewardTime` makes a repeated report
// worthless.
void MyGame_Script::adRewardedTime(bool completed, std::string_view) {
    if (!completed || !adRewardTime || ended()) return;
    HuntPanels::Show(TimeRewardedPanel, false);
    Log::Info("adRewardedTime");
    timeCount += kRewardTime;
    IsAdShown = false;
    rewardedVideoNotShow = false;
    adRewardTime = false;
}

// Unlike the other two rewards this one does not test ended(), since it belongs to a mission
// already won. ShowSummary has paid the total once, so adding it again makes the doubled score:
// 435 + 435 = 870.
void MyGame_Script::adRewardDoubleCoins(bool completed, std::string_view) {
    if (!completed || !adRewardCoins) return;
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, PlayerPrefs::GetInt(PrefsKeys::TotalCoins) + totalBonus);
    HuntPanels::SetText(totalScoreText, std::to_string(doubleScoreBonus));
    adRewardCoins = false;
    IsAdShown = false;
    Log::Info("adRewardDoubleCoins");
}

void MyGame_Script::Go_Go_Go() {
    if (AudioSource* source = GetComponent<AudioSource>(); source && go_Clip) source->PlayOneShot(go_Clip);
}

void MyGame_Script::EnemyPoints() { StartCoroutine(KillPoints()); }

// Counts up to 25, the same amount the summaries pay for a kill. After 0.1 seconds come 25 steps
// of 0.02, then "+25" stays for 0.7, about 1.3 seconds in all. It only displays; the coins are
// paid in ShowSummary.
Routine MyGame_Script::KillPoints() {
    HuntPanels::Show(killPoints, true);
    co_await WaitForSeconds{0.1f};
    for (int value = 0; value <= 25; ++value) {
        HuntPanels::SetText(killPointText, "+" + std::to_string(value));
        co_await WaitForSeconds{value < 25 ? 0.02f : 0.7f};
    }
    HuntPanels::Show(killPoints, false);
    Log::Info("killPoints");
}
