#pragma once
// Each progress test gets its own data directory and starts without a current record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/SaveLoad.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Platform.h"
#include "platform/TempDir.h"

inline constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";

class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        engine::Platform::SetDataDir(dir.path);
        engine::Log::ClearRing();
        engine::Notice::Clear();
        SaveData::Instance.reset();
    }
    void TearDown() override {
        engine::Files::SetFaultHook({});
        engine::Notice::Clear();
        SaveData::Instance.reset();
        engine::Platform::SetDataDir("");
    }

    std::string path() const { return dir.File("SavedGame.json"); }
    std::string fileText() const { return engine::Files::ReadAll(path()).value_or("<missing>"); }
    // The file's bytes past any fault the test set in the file layer.
    std::string rawText() const {
        std::ifstream in(path(), std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    // Loads with a fresh record, as the menus do at the start of a run.
    void freshLoad() {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveLoad::LoadProgress();
    }

    TempDir dir;
};
