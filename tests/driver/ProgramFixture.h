#pragma once
// The whole program run in the test process, as main() runs it: a fresh world and store
// around each test, arguments and standard input in, stdout and stderr caught.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "app/App.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::PlayerPrefs::Close();
        engine::services::AnalyticsJournal::Clear();
    }
    void TearDown() override {
        engine::ResetEngineState();
        engine::PlayerPrefs::Close();
        engine::Platform::SetDataDir("");
    }
    int Run(std::vector<std::string> args, const std::string& stdinText = "") {
        std::istringstream in(stdinText);
        out.str("");
        err.str("");
        return app::RunProgram(args, in, out, err);
    }
    TempDir dir;
    std::ostringstream out, err;
};
