/*
 * Stateless helpers that switch panels, load scenes and write PlayerPrefs for the mission screens.
 * Missing object references are skipped, so a scene may leave panels unassigned. A restart calls
 * FillRestartBar once per frame until it returns true, then ReloadScene, which lifts the sound
 * pause. StartIntro hides the gameplay object, while StartPlay sets the shared GlobalScripts
 * flags.
 */
#include "sniper/CityForestUi.h"

#include <string>

#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

namespace CityForestUi {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

bool ForestMode() { return PlayerPrefs::GetInt(PrefsKeys::Mode) != 0; }

// At 0.02 s a frame the bar gains 0.005, so 200 frames fill it. The pause is set again on every
// call; ReloadScene is what lifts it.
bool FillRestartBar(const Ref<Image>& bar) {
    AudioListener::pause = true;
    if (bar) bar->SetFillAmount(bar->fillAmount() + 0.25f * Time::deltaTime);
    return !bar || bar->fillAmount() >= 1.0f;
}

void ReloadScene(const Ref<Image>& bar, const Ref<GameObject>& loadingPanel) {
    if (bar) bar->SetFillAmount(0.0f);
    AudioListener::pause = false;
    Show(loadingPanel, false);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void ShowLoadingOverPanels(const Ref<GameObject>& success, const Ref<GameObject>& failed, const Ref<GameObject>& paused,
                           const Ref<GameObject>& loading) {
    if (!Shown(success) && !Shown(failed) && !Shown(paused)) return;
    Show(success, false);
    Show(failed, false);
    Show(paused, false);
    Show(loading, true);
}

// The first control is switched on through its Canvas, while the entries from 1 on are activated
// as whole objects, so the order of the list matters.
void StartPlay(const Objects& introObjects, const Objects& controls, const Ref<GameObject>& objectivePanel) {
    for (const auto& go : introObjects) Show(go, false);
    if (!controls.empty() && controls[0])
        if (Canvas* canvas = controls[0]->GetComponent<Canvas>()) canvas->SetEnabled(true);
    for (std::size_t i = 1; i < controls.size(); ++i) Show(controls[i], true);
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    Show(objectivePanel, false);
}

// A bad slot returns before gameplay is hidden, so the mission stays visible without its intro.
void StartIntro(const Objects* list, int slot, int index, const Ref<GameObject>& gameplay, const char* who) {
    if (slot < 0 || !list || slot >= int(list->size()) || !(*list)[std::size_t(slot)]) {
        Log::Warning(std::string(who) + ": no helycopter for level " + std::to_string(index) + ", set it in the inspector !");
        return;
    }
    GameObject& intro = *(*list)[std::size_t(slot)];
    if (Animation* animation = intro.GetComponent<Animation>()) animation->SetEnabled(true);
    if (AudioSource* sound = intro.GetComponent<AudioSource>()) sound->SetEnabled(true);
    Show(gameplay, false);
}

// Compares for equality so that only the frontier level counts: with 5 stored, winning 5 writes 6
// and winning 3 writes nothing. A City value of 8 still becomes 9, which then lies over the cap.
void UnlockNext() {
    const bool forest = ForestMode();
    const char* key = forest ? PrefsKeys::Unlocked2 : PrefsKeys::Unlocked;
    const int cap = forest ? 13 : 8;
    if (const int stored = PlayerPrefs::GetInt(key); stored == GlobalScripts::CurrLevelIndex && stored <= cap)
        PlayerPrefs::SetInt(key, stored + 1);
}

void ClearFailedText(const Ref<Text>& text) {
    if (!text) return;
    text->gameObject->SetActive(true);
    text->text.clear();
}

void PayShot(const Ref<GameObject>& hitText, const Ref<GameObject>& scoreText, int coins) {
    Show(hitText, true);
    Show(scoreText, true);
    PlayerPrefs::SetInt(PrefsKeys::Coins, PlayerPrefs::GetInt(PrefsKeys::Coins) + coins);
}

// KilledAnimal is static and would carry over into the next scene, so it is cleared before
// loading.
void LeaveMission(const std::string& scene) {
    TimeHold::Clear();
    DamageManager::KilledAnimal = 0;
    SceneManager::LoadScene(scene.empty() ? SceneManager::GetActiveScene().name : scene);
}

}  // namespace CityForestUi
