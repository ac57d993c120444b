#pragma once
// Shared by the character kit tests: a fresh world per test with physics steps of 0.02 s, a
// player (controller, input, player, camera, weapon holder), soldiers on agents, routes, and
// a receiver that writes down the damage it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "kits/character/AI.h"
#include "kits/character/CameraControl.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/InputControl.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"

namespace chartest {

// Writes down every "ApplyDamage" it receives.
class DamageProbe : public engine::MonoBehaviour {
    LS_OBJECT(DamageProbe, engine::MonoBehaviour)
public:
    std::vector<float> hits;
    void ApplyDamage(float damage) { hits.push_back(damage); }
    float total() const {
        float sum = 0.0f;
        for (float h : hits) sum += h;
        return sum;
    }
};

struct PlayerRig {
    engine::GameObject* go = nullptr;
    engine::CharacterController* cc = nullptr;
    InputControl* input = nullptr;
    FPSPlayer* fps = nullptr;
    engine::GameObject* camera = nullptr;
    CameraControl* look = nullptr;
    float Feet() const { return go->transform()->position().y - 1.0f; }
};

struct SoldierRig {
    engine::GameObject* go = nullptr;
    AI* ai = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    CharacterDamage* damage = nullptr;
};

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(seconds);
    }
    // A button held for one frame, then let go, then `after` more frames.
    static void Tap(const char* button, int after = 0) {
        engine::TouchControls::SetButton(button, true);
        Frames(1);
        engine::TouchControls::SetButton(button, false);
        Frames(1 + after);
    }

    static engine::GameObject* Object(const std::string& name, engine::Vector3 position = {},
                                      engine::GameObject* parent = nullptr);
    static engine::BoxCollider* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size);
    // A wide floor whose top is at y = 0.
    static void Floor(float half = 40.0f);
    // A 2 high player standing with its feet at `feet`, facing +z, its camera following.
    static PlayerRig MakePlayer(engine::Vector3 feet = {});
    // A 2 high soldier on an agent, feet at `feet`, facing `facing` degrees about up.
    static SoldierRig MakeSoldier(const std::string& name, engine::Vector3 feet, float facing = 0.0f);
    // A route whose points are its children.
    static WaypointGroup* Route(const std::vector<engine::Vector3>& points);
};

}  // namespace chartest
