#pragma once
// The scene "CutScenes" between the menus (or the previous mission) and a Sea mission. It
// starts loading the mission scene in the background at once; missions 1, 2 and 4 play their
// cut-scene and let the mission in only when the cut-scene has run its course, the others
// show a loading screen and switch as soon as the load is ready.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/reflect/Asset.h"

class CutSceneManager : public engine::MonoBehaviour {
    LS_OBJECT(CutSceneManager, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> shipEnv;        // ship scenery of missions 1 and 2
    engine::Ref<engine::GameObject> fadein;         // fade-in overlay of the cut-scenes
    engine::Ref<engine::GameObject> loadingCanvas;  // shown when the mission has no cut-scene
    std::string levelName;                          // the scene the cut-scene leads to
    std::vector<engine::Ref<engine::GameObject>> cutscenes;  // mission i + 1 at entry i
    // The sequence played by mission i + 1 at entry i; only its length is read.
    std::vector<engine::Asset<engine::AnimationClip>> timelines;

    std::shared_ptr<engine::AsyncOperation> async;

    void Start() override;

    // True for the missions that have a cut-scene.
    static bool HasCutScene(int mission) { return mission == 1 || mission == 2 || mission == 4; }
    // How long after the start of its cut-scene the mission takes over, for a sequence of
    // `duration` seconds.
    static float HoldTime(int mission, float duration);

private:
    engine::Routine GameStart(int mission, engine::GameObject* cutscene, float duration);
    void ShowLoading();
};
