// In the window too (fonts, the sound device, the GL driver open files of their own), nothing
// the game opens reaches a program it starts: everything new since start-up is close-on-exec.
// Skipped without a display; CTest runs it under xvfb-run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "app/App.h"
#include "engine/loop/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/Analytics.h"
#include "platform/TempDir.h"
#include "support/OpenFiles.h"

using namespace engine;

namespace {

TEST(WindowFiles, AWindowRunKeepsEveryFileFromProgramsItStarts) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::set<int> before = openfiles::Open();
    app::Options o;
    o.scene = "Gallery";  // texts (fonts), pictures and a radar
    o.dataDir = dir.path;
    o.seed = 1;
    app::App program(o);
    std::string error;
    if (!program.Start(error)) GTEST_SKIP() << "no window: " << error;
    services::EngineAnalytics::CustomEvent("Started");
    for (int i = 0; i < 10; ++i) program.Step();
    const std::vector<std::string> inherited = openfiles::InheritedSince(before);
    program.Shutdown();
    SDL_Quit();
    EXPECT_TRUE(inherited.empty()) << ::testing::PrintToString(inherited);
    Platform::SetDataDir("");
}

}  // namespace
