#include "sniper/GamePlayUIManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/services/Analytics.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(GamePlayUIManager)
void GamePlayUIManager::Reflect(TypeBuilder<GamePlayUIManager>& t) {
    t.base<MonoBehaviour>()
        .field<&GamePlayUIManager::failedPanel>("failedPanel")
        .field<&GamePlayUIManager::successPanel>("successPanel")
        .field<&GamePlayUIManager::missionCompletePanel>("missionCompletePanel")
        .field<&GamePlayUIManager::hitText>("hitText")
        .field<&GamePlayUIManager::ScoreText>("ScoreText")
        .field<&GamePlayUIManager::failedText>("failedText")
        .field<&GamePlayUIManager::ZoomText>("ZoomText")
        .field<&GamePlayUIManager::beforekillTotalEnemies>("beforekillTotalEnemies")
        .method<&GamePlayUIManager::Level_Failed>("Level_Failed")
        .method<&GamePlayUIManager::Complete_level>("Complete_level")
        .method<&GamePlayUIManager::Lev_Com_Wait>("Lev_Com_Wait")
        .method<&GamePlayUIManager::Level_Completed>("Level_Completed")
        .method<&GamePlayUIManager::hitText_Off>("hitText_Off");
}

void GamePlayUIManager::Awake() { instance = this; }

void GamePlayUIManager::Level_Failed() {
    if (decided_) return;
    decided_ = true;
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.0001f);
    if (failedText) {
        failedText->gameObject->SetActive(true);
        failedText->text.clear();
    }
    if (failedPanel) failedPanel->SetActive(true);
    beforekillTotalEnemies -= GlobalScripts::totalEnemy;
    AudioListener::pause = true;

    const bool forest = PlayerPrefs::GetInt(PrefsKeys::Mode) != 0;
    const std::string name = forest ? "Failed_Forest_Level" : "Failed_City_Level";
    const int i = GlobalScripts::CurrLevelIndex;
    const int n = GameManager::Instance()->CurrentLevel;
    services::EngineAnalytics::CustomEvent(name + std::to_string(i), {{"Level" + std::to_string(i), i}});
    services::MobileAnalytics::LogEvent(name + "_" + std::to_string(n), {{name, "Level" + std::to_string(i)}});
}

void GamePlayUIManager::Complete_level() {
    if (GlobalScripts::totalEnemy > 0 || decided_) return;
    decided_ = true;
    TimeHold::SetPace(1.0f);
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    if (PlayerPrefs::GetInt(PrefsKeys::Mode) == 0)
        if (GameObject* player = GameObject::Find("Player")) player->SetActive(false);
    Invoke("Lev_Com_Wait", 3.0f);
}

void GamePlayUIManager::Lev_Com_Wait() { Level_Completed(); }

void GamePlayUIManager::Level_Completed() {
    AudioListener::pause = true;
    const bool forest = PlayerPrefs::GetInt(PrefsKeys::Mode) != 0;
    const int i = GlobalScripts::CurrLevelIndex;
    const char* key = forest ? PrefsKeys::Unlocked2 : PrefsKeys::Unlocked;
    const int cap = forest ? 13 : 8;
    const int unlocked = PlayerPrefs::GetInt(key);
    if (unlocked == i && unlocked <= cap) PlayerPrefs::SetInt(key, unlocked + 1);
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.001f);
    GameObject* panel = (!forest && i >= 9) ? missionCompletePanel.get() : successPanel.get();
    if (panel) panel->SetActive(true);

    const std::string name = forest ? "Completed_Forest__Level" : "Completed_City__Level";
    const int n = GameManager::Instance()->CurrentLevel;
    services::EngineAnalytics::CustomEvent(name + std::to_string(i), {{"Level" + std::to_string(i), i}});
    services::MobileAnalytics::LogEvent(name + "_" + std::to_string(n), {{name, "Level" + std::to_string(i)}});
}

void GamePlayUIManager::hitText_Off() { StartCoroutine(HideHitTexts()); }

Routine GamePlayUIManager::HideHitTexts() {
    co_await WaitForSeconds{2.5f};
    if (hitText) hitText->SetActive(false);
    if (ScoreText) ScoreText->SetActive(false);
}
