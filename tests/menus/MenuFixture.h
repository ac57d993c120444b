#pragma once
// Small menu scenes built in code, made the active scene so the menus' scene requests switch
// away from them. The scene files the buttons load are empty stand-ins from fixtures/ (the
// endless and the City and Forest mission scenes are not among them). Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "platform/TempDir.h"

namespace engine {
class Button;
class Toggle;
class AudioSource;
}  // namespace engine
class MainMenu2;
class NoticePanel;
class SoundController;

namespace menutest {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh world, store, journal and log, for tests that walk a table of cases.
    void ResetForCase();
    // A new world for the next visit of a menu; the store, progress and statics stay.
    static void FreshWorld();

    // A scene named `name`, made the target of new objects; Go() makes it live and active.
    void NewScene(const std::string& name);
    void Go();

    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr,
                                      bool active = true);
    // A UI rectangle with its lower-left corner at (x, y) of its parent's.
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, float x, float y,
                                    float w = 80, float h = 60);
    static engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, float x = 0, float y = 0,
                                      bool interactable = true);

    // The menu with every field set (all panels shown, as an author might leave them).
    MainMenu2* MakeMainMenu();
    // A hidden notice ("ComingSoon") with its "Message" text, on the canvas.
    NoticePanel* MakeNotice();

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    static void Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }
    static std::string ActiveScene();
    // The progress file as a player would have it after reaching Sea mission `level`.
    static void StoreProgress(int level);

    // The journal since the last clear, one "service event k=v k=v" line each.
    static std::vector<std::string> Journal();
    static bool Logged(const std::string& line);
    static int LogIndex(const std::string& substring);

    engine::Scene* scene = nullptr;
    engine::GameObject* canvas = nullptr;
    TempDir dir;
};

}  // namespace menutest
