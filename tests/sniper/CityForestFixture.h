#pragma once
// A small City or Forest mission scene built in code for the UI tests: the mission UI with its
// panels, rifles, controls and counters, the clock, a task line, a "Player" and a helicopter
// list for the intro. Build() lays it out without waking it; Go() makes it live. Frames are
// 0.02 s of real time each; the scene buttons' target scenes are empty stand-ins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "platform/TempDir.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/Timer.h"

class TypingText1;

namespace cftest {

class CityForestTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Mode 0 City ("CityModeGamePlay"), 1 Forest ("ForestModeGamePlay").
    void Build(int mode, int levelIndex);
    void Go();
    // Build + Go + the first frame + past the typed task line.
    void Start(int mode, int levelIndex);
    // Start, then OK on the objective panel: the mission runs.
    void Play(int mode, int levelIndex);
    void ResetForCase();

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    static void Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }
    static bool RunUntil(const std::function<bool()>& condition, int limit = 2000);
    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr,
                                      bool active = true);
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static std::string ActiveScene();
    // Events of that name in the analytics journal.
    static int Sent(const std::string& event);
    // Lines of the log ring that contain `part`.
    static int LogCount(const std::string& part);

    // A kill as the target damage handler reports it.
    void Kill();

    engine::Scene* scene = nullptr;
    GamePlayUIManager* ui = nullptr;
    Timer* timer = nullptr;
    TypingText1* task = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* controlsCanvas = nullptr;
    static inline GamePlayUIManager::Objects helicopters;
    TempDir dir;
};

}  // namespace cftest
