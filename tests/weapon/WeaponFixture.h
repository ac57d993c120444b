#pragma once
// Shared by the rifle and shooting tests: a fresh world per test, the game's shared flags
// reset, and builders for a player rig (scope camera, bullet camera, weapon camera, crosshair,
// rifle with its clips and sound source, time manager, detector and bullet-camera preset),
// for targets made of box colliders, and for a journal the test components write into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MissionHost.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "weapon/Gun.h"
#include "weapon/SlowMoTimeManager.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace weapontest {

struct Journal {
    static inline std::vector<std::string> lines;
};

// The mission controller of a Sea mission, as far as the game manager sees it.
class RecordingController : public engine::MonoBehaviour, public MissionHost {
    LS_OBJECT(RecordingController, engine::MonoBehaviour)
public:
    void OnLevelCheck(int reason) override { Journal::lines.push_back("OnLevelCheck " + std::to_string(reason)); }
    void SetTimerPaused(bool) override {}
    void SwitchPlayer(int, bool) override {}
};

struct Rig {
    engine::GameObject* player = nullptr;
    engine::Camera* scope = nullptr;
    engine::Camera* followCam = nullptr;
    engine::Camera* gunCam = nullptr;
    engine::AudioListener* ears = nullptr;
    Gun* gun = nullptr;
    engine::Animation* anim = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::Image* aim = nullptr;
    engine::Image* crossHair = nullptr;
    engine::Slider* slider = nullptr;
    SlowMoTimeManager* time = nullptr;
    bulletDetector* detector = nullptr;
    follow* preset = nullptr;
    engine::GameObject* firstGun = nullptr;
    engine::GameObject* hidePart = nullptr;
};

class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetShared();

    // Frames of `seconds` real time each.
    static void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(seconds);
    }
    // Frames until `seconds` more game time has passed.
    static void GameSeconds(float seconds, double frame = 0.02) {
        const double until = engine::Time::timeAsDouble + seconds;
        for (int i = 0; i < 1000000 && engine::Time::timeAsDouble < until; ++i) engine::World::Get().Frame(frame);
    }

    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr,
                                    engine::Vector3 localPosition = {});
    static engine::GameObject* Box(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                                   const std::string& tag = "Untagged", engine::GameObject* parent = nullptr);
    // A UI image on a canvas of its own.
    static engine::Image* UiImage(const std::string& name);
    static engine::Text* UiText(const std::string& name);

    // A player rig looking down +z from the origin. The rifle has a bolt clip of 0.5 s, a
    // reload clip of 1 s, idle and shoot clips, and a sound source; with `bulletCamera` the
    // time manager, detector and preset are in the scene too (the time manager first).
    static Rig MakeRig(bool bulletCamera = true);
    // Makes the world live for a frame so every Start has run.
    static void Settle() { Frames(1); }
    // The next shot is allowed: the fire-rate gap has passed.
    static void PastFireRate(const Gun& gun) { GameSeconds(gun.FireRate + 0.02f); }
};

}  // namespace weapontest
