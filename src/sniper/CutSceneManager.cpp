/*
 * Loads the next scene in the background while a cut-scene or a loading screen covers the wait.
 * Start begins the load with activation barred, then either GameStart or ShowLoading lifts the bar
 * through the shared async handle. A missing film or timeline takes the loading-screen path, so
 * the mission is still reached.
 */
#include "sniper/CutSceneManager.h"

#include "ads/AdsScript.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

LS_REGISTER(CutSceneManager)
void CutSceneManager::Reflect(TypeBuilder<CutSceneManager>& t) {
    t.LS_FIELD(shipEnv)
        .LS_FIELD(fadein)
        .LS_FIELD(loadingCanvas)
        .LS_FIELD(levelName)
        .LS_FIELD(cutscenes)
        .LS_FIELD(timelines);
}

// For a 10 s sequence mission 2 waits 17 s, while missions 1 and 4 wait 9 s.
float CutSceneManager::HoldTime(int mission, float duration) {
    // Mission 2's cut-scene ends on a shot the player should see out; the others cut in early.
    return mission == 2 ? duration + 7.0f : duration - 1.0f;
}

void CutSceneManager::Start() {
    if (AdsScript::instance) {
        AdsScript::instance->Hide_TopLeftB();
        AdsScript::instance->Hide_TopRightB();
    }

    Log::Warning("Async load started: " + levelName);
    async = SceneManager::LoadSceneAsync(levelName);
    // Barred right after the load starts; otherwise the scene could switch in before the cut-scene
    // has played.
    async->allowSceneActivation = false;

    const int mission = GameManager::Instance()->CurrentLevel;
    // Missions count from 1, list entries from 0; a list that is too short gives null below rather
    // than a read past its end.
    const int entry = mission - 1;
    if (HasCutScene(mission)) {
        GameObject* cutscene = entry < int(cutscenes.size()) && cutscenes[entry] ? cutscenes[entry].get() : nullptr;
        AnimationClip* timeline = entry < int(timelines.size()) ? timelines[entry].get() : nullptr;
        if (!cutscene || !timeline) {
            // Without its film the mission still has to start: fall back to the loading screen.
            Log::Error("Cut-scene or timeline of mission " + std::to_string(mission) + " is missing in the inspector !");
            ShowLoading();
        } else {
            if (fadein) fadein->SetActive(true);
            cutscene->SetActive(true);
            StartCoroutine(GameStart(mission, cutscene, timeline->length));
        }
    } else {
        ShowLoading();
    }

    if (shipEnv) shipEnv->SetActive(mission == 1 || mission == 2);
}

void CutSceneManager::ShowLoading() {
    if (loadingCanvas) loadingCanvas->SetActive(true);
    async->allowSceneActivation = true;
}

Routine CutSceneManager::GameStart(int mission, GameObject* cutscene, float duration) {
    // Held as a Ref across the wait and tested again afterwards, since the object may be gone by
    // then.
    Ref<GameObject> film = cutscene;
    co_await WaitForSeconds{HoldTime(mission, duration)};
    if (film) film->SetActive(false);
    if (async) async->allowSceneActivation = true;
}
