#pragma once
// A fresh world per test and a receiver of the kits' messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "kits/KitsState.h"

namespace kitstest {

class MessageProbe : public engine::MonoBehaviour {
    LS_OBJECT(MessageProbe, engine::MonoBehaviour)
public:
    std::vector<int> doneFrames;  // frame of every ScaleDone
    std::vector<std::string> args;
    void ScaleDone();
    void Arrived(std::string where);
};

class KitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        engine::Log::ClearRing();
        engine::Time::fixedDeltaTime = 1000.0f;
    }
    void TearDown() override { Fresh(); }
    // The engine's and the kits' parts of the game's reset.
    static void Fresh() {
        engine::ResetEngineState();
        ResetKitsState();
    }
    static void Step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(seconds);
    }
    static engine::GameObject* Make(const std::string& name, engine::Vector3 at = {}) {
        auto* go = new engine::GameObject(name);
        go->transform()->SetPosition(at);
        return go;
    }
};

}  // namespace kitstest
