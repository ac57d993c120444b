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
        .field<&GamePlayUIManager::hitText>("hitText")
        .field<&GamePlayUIManager::ScoreText>("ScoreText")
        .field<&GamePlayUIManager::failedText>("failedText")
        .field<&GamePlayUIManager::ZoomText>("ZoomText")
        .field<&GamePlayUIManager::beforekillTotalEnemies>("beforekillTotalEnemies")
        .method<&GamePlayUIManager::Level_Failed>("Level_Failed")
        .method<&GamePlayUIManager::hitText_Off>("hitText_Off");
}

void GamePlayUIManager::Awake() { instance = this; }

void GamePlayUIManager::Level_Failed() {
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

void GamePlayUIManager::hitText_Off() { StartCoroutine(HideHitTexts()); }

Routine GamePlayUIManager::HideHitTexts() {
    co_await WaitForSeconds{2.5f};
    if (hitText) hitText->SetActive(false);
    if (ScoreText) ScoreText->SetActive(false);
}
