#pragma once
// A fresh world per test with the sample clips of tests/anim/fixtures as the assets folder,
// frames of a fixed length, and a receiver that notes every animation event it gets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace animtest {

// Named methods the clips' events call.
class EventReceiver : public engine::MonoBehaviour {
    LS_OBJECT(EventReceiver, engine::MonoBehaviour)
public:
    std::map<int, int> marks;         // event id -> times called
    std::vector<int> markFrames;      // frame of every Mark call
    int cutsceneEnds = 0;
    std::function<void(EventReceiver&, int)> onMark;

    void Mark(int id);
    void CutsceneEnd();
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::Assets::SetRoot(std::string(LONGSHOT_TEST_DIR) + "/anim/fixtures");
        engine::Log::ClearRing();
        engine::Time::fixedDeltaTime = 1000.0f;  // no physics steps needed here
    }
    void TearDown() override {
        engine::ResetEngineState();
        engine::Assets::SetRoot("");
    }

    static void Step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(seconds);
    }

    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, const std::string& text) {
        std::vector<std::string> errors;
        auto clip = engine::AnimationClip::FromText(text, name, name + ".json", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return clip;
    }
    // A clip that moves the object itself along x from `x0` to `x1` over `length` seconds.
    static std::shared_ptr<engine::AnimationClip> Slide(const std::string& name, float x0, float x1, float length,
                                                        const std::string& wrap = "Once") {
        return Clip(name, "{\"wrapMode\": \"" + wrap + "\", \"tracks\": [{\"property\": \"position\", \"keys\": ["
                              "{\"time\": 0, \"value\": [" + std::to_string(x0) + ", 0, 0]}, {\"time\": " +
                              std::to_string(length) + ", \"value\": [" + std::to_string(x1) + ", 0, 0]}]}]}");
    }

    static std::vector<std::string> Lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& l : engine::Log::Recent())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
};

}  // namespace animtest
