#pragma once
// The shipped scene "GamePlay" as the game loads it: a fresh world, scene manager, store and
// game state per test, the mission chosen as the level selection would, frames at 60 a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "platform/TempDir.h"

namespace gameplaytest {

class GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "GamePlay" for Sea mission `mission`; the controller starts in the next frame.
    void Load(int mission);
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    // Plays tests/e2e/NAME in this process, as the game's driver would; 0 when the script ran
    // to its end, else 1 with the failure in `failure`.
    static int Play(const std::string& name, std::string& failure);
    // Every log line above information since the last clear, one a line.
    static std::string Complaints();
    // A live object by name, or null.
    static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
    template <class T>
    static T* Find() {
        return static_cast<T*>(engine::World::Get().FindObjectOfType(T::StaticType()));
    }

    TempDir dir;
};

}  // namespace gameplaytest
