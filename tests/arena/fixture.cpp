/*
 * Resets the game state around each arena test, installs the scene manager, seeds the random
 * numbers and clears the log last, so that Complaints returns only what came after the setup.
 */
#include "ArenaFixture.h"

#include "core/GameState.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "kits/rifle/DamageManager.h"

namespace arenatest {

using namespace engine;

void ArenaTest::SetUp() {
    GameState::ResetAll();
    SceneManager::Install();
    Random::InitState(1);
    Log::ClearRing();
}

void ArenaTest::TearDown() { GameState::ResetAll(); }

void ArenaTest::Tap(const char* button) {
    TouchControls::SetButton(button, true);
    Frames(1);
    TouchControls::SetButton(button, false);
    // This frame lets the game see the button released, so that a second Tap counts as a new
    // press.
    Frames(1);
}

void ArenaTest::Load(const std::string& scene) { ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << Complaints(); }

std::string ArenaTest::Complaints() {
    std::string out;
    for (const LogLine& line : Log::Recent())
        if (line.level != LogLevel::Info) out += line.text + "\n";
    return out;
}

}  // namespace arenatest
