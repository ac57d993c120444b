#pragma once
// A small "GamePlay" scene built in code for the Sea mission tests: a mission controller with
// its panels, texts and sounds, two playable characters with their controls, and a few levels
// (each a level object with a spawn point outside it and objectives with markers inside it).
// Build() lays the scene out without waking it, so a test can change any field first; Go()
// makes it live. Frames are 0.02 s of real time each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "platform/TempDir.h"
#include "sniper/GameController.h"

namespace engine {
class AudioSource;
}

namespace seatest {

// Handles, so a test can ask whether the set-up destroyed them.
struct LevelRig {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::GameObject> spawn;
    std::vector<engine::Ref<engine::GameObject>> markers;  // one per objective
};

class SeaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays out the scene "GamePlay" (not live yet) with `levels` levels of `objectives`
    // objectives each, named "Objective k of level n".
    void Build(int levels = 2, int objectives = 3);
    // Makes the scene live; the controller starts in the next frame.
    void Go();
    // A fresh world and shared state, for tests that walk a table of whole missions.
    void ResetForCase();
    // Build + mission + character + Go + one frame.
    void StartMission(int mission, int player = 1, int levels = 2, int objectives = 3);

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    // Frames worth `seconds` of real time.
    static void Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }
    // Frames until the condition holds (at most `limit` frames); false if it never did.
    static bool RunUntil(const std::function<bool()>& condition, int limit = 2000);
    // Past the typed briefing, OK pressed: the mission is in play at time scale 1.
    void SkipBriefing();

    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr,
                                      bool active = true);
    static bool Alive(const engine::Ref<engine::GameObject>& go) { return bool(go) && !go->destroyPending(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return Alive(go) && go->activeSelf(); }
    static bool Logged(const std::string& line);
    // Position of `line` in the log ring (-1 when absent), for checking the order of lines.
    static int LogIndex(const std::string& line);

    engine::Scene* scene = nullptr;
    GameController* gc = nullptr;
    std::vector<LevelRig> levels;
    std::vector<engine::GameObject*> characters;
    engine::GameObject* sfxController = nullptr;
    TempDir dir;
};

}  // namespace seatest
