#pragma once
// Shared by the props tests: a fresh world and fresh shared flags per test, a stand-in mission
// controller that writes down the losses it is told of, a sound backend that writes down every
// clip started, and builders for the small scenes the props need. Frames are 0.02 s of real
// time; RunTo goes on until a point of game time, whatever the time scale. A timed sequence
// resumes in the first frame at or after the end of each wait, so each wait may end up to one
// frame late and the checks after a chain of waits leave that much room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MissionHost.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "platform/TempDir.h"

namespace engine {
class Collider;
}

namespace actorstest {

// On the object tagged "GameController": the game manager reports losses here.
class LossRecorder : public engine::MonoBehaviour, public MissionHost {
    LS_OBJECT(LossRecorder, engine::MonoBehaviour)
public:
    std::vector<int> reasons;
    std::vector<float> times;  // game time of each report
    void OnLevelCheck(int reason) override;
    void SetTimerPaused(bool) override {}
    void SwitchPlayer(int, bool) override {}
};

// Every clip a source starts, as "name@volume".
class ClipLog final : public engine::AudioBackend {
public:
    std::vector<std::string> started;
    void Play(engine::VoiceId, const engine::AudioClip& clip, const engine::VoiceStart& s) override;
    void Stop(engine::VoiceId) override {}
    void Pause(engine::VoiceId, bool) override {}
    void SetVolume(engine::VoiceId, float) override {}
    void SetPitch(engine::VoiceId, float) override {}
    void Seek(engine::VoiceId, float) override {}
    void SetMasterVolume(float) override {}
    void SetListenerPaused(bool) override {}
};

class ActorsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr,
                                      bool active = true);
    // An object with a solid box, tagged as given, to hand to a trigger callback.
    static engine::Collider* Toucher(const std::string& tag, const std::string& name = "Toucher");
    // The mission controller stand-in, on an object tagged "GameController".
    static LossRecorder* Controller();

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    // Frames until game time reaches t.
    static void RunTo(double t);
    static double Now();
    static bool Logged(const std::string& line);

    ClipLog* clips = nullptr;
    TempDir dir;
};

}  // namespace actorstest
