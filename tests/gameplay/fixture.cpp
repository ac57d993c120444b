/*
 * Gives each gameplay test a clean game and its own data directory, and puts both back afterwards.
 * Tests then either load a mission with Load or run a recorded script with Play, and read logged
 * problems through Complaints.
 */
#include "support/GameStatics.h"
#include "GamePlayFixture.h"

#include <fstream>
#include <sstream>

#include "actors/DoorDestory.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/driver/Executor.h"
#include "engine/driver/Script.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "kits/rifle/DamageManager.h"
#include "menus/LevelMenu.h"
#include "sniper/LevelManger.h"
#include "weapon/Gun.h"
#include "weapon/Hit_Civilian.h"
#include "weapon/SmoothMouseLook.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace gameplaytest {

using namespace engine;

namespace {

void ResetGame() { GameState::ResetAll(); }

}  // namespace

void GamePlayTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    ResetGame();
    SceneManager::Install();
    // The directory is set before the prefs are touched, and TearDown deletes them before letting
    // go of it.
    Platform::SetDataDir(dir.path);
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    // A fixed seed makes the random choices repeat from run to run.
    Random::InitState(1);
    Log::ClearRing();
}

void GamePlayTest::TearDown() {
    ResetGame();
    PlayerPrefs::DeleteAll();
    Platform::SetDataDir("");
}

void GamePlayTest::Load(int mission) {
    // Set before loading, so scripts that start with the scene already see the mission.
    GameManager::Instance()->CurrentLevel = mission;
    ASSERT_TRUE(SceneManager::LoadSceneNow("GamePlay")) << Complaints();
}

int GamePlayTest::Play(const std::string& name, std::string& failure) {
    std::ifstream in(std::string(LONGSHOT_TEST_DIR) + "/e2e/" + name);
    std::stringstream text;
    text << in.rdbuf();
    const driver::ParseResult parsed = driver::ParseScript(text.str());
    // A file that cannot be opened and one with errors both end here, with status 1.
    if (!in || !parsed.ok()) {
        failure = name + " does not parse";
        return 1;
    }
    driver::Host host;
    // Each step advances a fixed 1/60 s, so a script's outcome does not depend on the machine's
    // speed.
    host.step = [] { World::Get().Frame(1.0 / 60.0); };
    std::ostringstream out, err;
    driver::Executor executor(host, name, out, err);
    const int status = executor.Run(parsed.commands);
    failure = err.str();
    return status;
}

std::string GamePlayTest::Complaints() {
    std::string out;
    for (const LogLine& line : Log::Recent())
        if (line.level != LogLevel::Info) out += line.text + "\n";
    return out;
}

}  // namespace gameplaytest
