#pragma once
// A fresh world for the flow's components: the scene manager reads scenes, clips and the build
// list from a temporary assets folder the test writes into, the progress file and store live
// in a temporary data folder, and frames are 0.02 s of real time each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/TempDir.h"
#include "support/GameStatics.h"

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(assets.path.empty());
        ASSERT_FALSE(data.path.empty());
        ResetGame();
        engine::SceneManager::Install();
        engine::Assets::SetRoot(assets.path);
        engine::Platform::SetDataDir(data.path);
        engine::PlayerPrefs::DeleteAll();
        engine::Log::ClearRing();
    }

    // The whole game back to its start; the pointers are left to the test, not the devices.
    static void ResetGame() {
        GameState::ResetAll();
        engine::EventSystem::readDeviceInput = false;
    }

    void TearDown() override {
        GameState::ResetAll();
        engine::Assets::SetRoot("");
        engine::PlayerPrefs::DeleteAll();
        engine::Platform::SetDataDir("");
    }

    void Write(const std::string& relative, const std::string& text) const {
        const std::string path = assets.path + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        engine::Assets::SetRoot(assets.path);  // lists and templates are read again
    }
    // A scene of a few empty objects, enough to take a few frames to load in the background.
    void WriteSmallScene(const std::string& name) const {
        std::string objects;
        for (int i = 0; i < 6; ++i) objects += std::string(i ? "," : "") + "{\"name\": \"" + name + " part\"}";
        Write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    static void Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        auto* go = new engine::GameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        if (!active) go->SetActive(false);
        return go;
    }

    TempDir assets;
    TempDir data;
};
