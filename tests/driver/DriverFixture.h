#pragma once
// Shared by the executor tests: a fresh world and store per test, and a driver that steps
// the world at 1/60 s, writing dumps and failures into strings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/driver/Executor.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::PlayerPrefs::Close();
        engine::Log::ClearRing();
        engine::services::AnalyticsJournal::Clear();
    }
    void TearDown() override {
        engine::ResetEngineState();
        engine::PlayerPrefs::Close();
    }

    engine::driver::Host MakeHost() {
        engine::driver::Host host;
        host.step = [this] {
            engine::World::Get().Frame(1.0 / 60.0);
            ++steps;
        };
        host.frameSeconds = 1.0 / 60.0;
        return host;
    }

    // Parses and runs a script; returns its exit status.
    int Play(const std::string& script) {
        const engine::driver::ParseResult parsed = engine::driver::ParseScript(script);
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
        engine::driver::Executor ex(MakeHost(), "t.play", out, err);
        return ex.Run(parsed.commands);
    }

    // Runs one command line; returns what it found on failure, empty on success.
    std::string Do(const std::string& line) {
        const engine::driver::ParseResult parsed = engine::driver::ParseScript(line);
        EXPECT_TRUE(parsed.ok() && parsed.commands.size() == 1) << line;
        if (parsed.commands.empty()) return "(did not parse)";
        engine::driver::Executor ex(MakeHost(), "t.play", out, err);
        return ex.Execute(parsed.commands.front());
    }

    int steps = 0;
    std::ostringstream out;
    std::ostringstream err;
};
