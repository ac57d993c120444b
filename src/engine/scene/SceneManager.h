#pragma once
// Scene switching as the game calls it:
//
//     SceneManager::LoadScene("MainMenu");             // at the end of this frame
//     auto op = SceneManager::LoadSceneAsync("GamePlay");
//     op->allowSceneActivation = false;                // holds at progress 0.9
//     ...  op->allowSceneActivation = true;  co_await op;
//
// Switching unloads the active scene (OnDisable, OnDestroy; objects kept with
// DontDestroyOnLoad stay), then the new scene goes live (Awake, OnEnable) and becomes the
// active one; the time scale goes back to 1 and the level time to 0. A scene whose file does
// not load logs its errors and the current scene stays.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/AsyncOperation.h"
#include "engine/loop/World.h"

namespace engine {

class SceneManager {
public:
    // Hooks the scene switching into the frame (the app at start-up, test fixtures). Calling it
    // again changes nothing.
    static void Install();
    // Forgets pending switches and background loads (their scenes are unloaded) and the
    // templates and lists read so far. For tests and world resets.
    static void Reset();

    // Switches at the end of the current frame. A later request in the same frame wins. A
    // scene outside the build list loads this way only as the active scene loading itself
    // again (started with --scene, it can be retried).
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Like LoadScene, and it also reaches a scene kept out of the build list (a test bench, a
    // gallery), which loads from its file with build index -1. A name with no scene file logs
    // why and the current scene stays.
    static void LoadSceneByName(std::string_view name);
    // Switches now, for the app's start-up and for tests; never from a script, whose own object
    // would go away under it (scripts use LoadScene). A scene outside the build list loads
    // from its file with build index -1. False when there is no such scene or its file does
    // not load; the current scene then stays.
    static bool LoadSceneNow(std::string_view name);
    static void ReloadActiveScene();

    // Loads over several frames on the main thread: the file is read and parsed in one frame,
    // then the objects are built a slice per frame (not live). `progress` rises to 0.9 and
    // stays there while `allowSceneActivation` is false; once allowed, the switch happens at
    // the end of that frame and the operation completes (progress 1, isDone, `completed`).
    // Loads run one after the other in the order asked for. A load that cannot be done ends
    // with isDone set and progress below 1, the reason logged.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Objects built per frame by background loads (fields of a component count as one).
    static inline std::size_t asyncObjectsPerFrame = 200;

    // The active scene (an empty one named "" with build index -1 when there is none).
    static const Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    static int GetBuildIndexByName(std::string_view name);

    // Called after each switch, once the new scene is live and active.
    using SceneLoaded = std::function<void(Scene&)>;
    static int AddSceneLoaded(SceneLoaded callback);
    static void RemoveSceneLoaded(int token);

    // True while a switch or a background load is waiting.
    static bool Busy();
};

}  // namespace engine
