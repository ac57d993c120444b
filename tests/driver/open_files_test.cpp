// Every file the game opens is close-on-exec, so a program it starts (the link opener, and
// through it the browser) inherits none of them: not the log, the journal or the store.
#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "app/App.h"
#include "engine/loop/EngineState.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "support/OpenFiles.h"

using namespace engine;

namespace {

TEST(OpenFiles, AHeadlessRunKeepsEveryFileFromProgramsItStarts) {
    ResetEngineState();
    PlayerPrefs::Close();
    TempDir dir;
    const std::set<int> before = openfiles::Open();
    {
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path;
        o.scene = "MainMenu";
        app::App program(o);
        std::string error;
        ASSERT_TRUE(program.Start(error)) << error;
        PlayerPrefs::SetInt("Touched", 1);
        services::EngineAnalytics::CustomEvent("Started");
        for (int i = 0; i < 30; ++i) program.Step();
        const std::vector<std::string> inherited = openfiles::InheritedSince(before);
        EXPECT_TRUE(inherited.empty()) << ::testing::PrintToString(inherited);
        program.Shutdown();
    }
    ResetEngineState();
    Platform::SetDataDir("");
}

}  // namespace
