#pragma once
// Shared by the arena tests: a fresh world and scene manager per test, the shipped scenes
// loaded as the game loads them, frames at 60 a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"

namespace arenatest {

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    // A named button held for one frame, then let go.
    static void Tap(const char* button);
    static void Load(const std::string& scene);
    // Every log line above information since the last clear, one a line.
    static std::string Complaints();
    // An object by its path under a root object, active or not.
    static engine::GameObject* Part(const char* root, const char* path) {
        engine::GameObject* r = engine::GameObject::Find(root);
        engine::Transform* t = r ? r->transform()->Find(path) : nullptr;
        return t ? t->gameObject : nullptr;
    }
    template <class T> static T* Find() {
        return static_cast<T*>(engine::World::Get().FindObjectOfType(T::StaticType()));
    }
};

}  // namespace arenatest
