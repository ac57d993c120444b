#pragma once
// Shared by the rifle kit's tests: a fresh world per test with frames of one physics step,
// controls pressed through the touch-controls kit, and a rifle that writes down its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "kits/KitsState.h"
#include "kits/rifle/DamageManager.h"
#include "kits/rifle/KitRifle.h"

namespace rifletest {

// Lines read "Shoot", "SetActive(1)", "ZoomDelta(-1)", "OffsetAdjust(0,1)".
class TestRifle : public engine::MonoBehaviour, public KitRifle {
    LS_OBJECT(TestRifle, engine::MonoBehaviour)
public:
    std::vector<std::string> calls;
    bool busy = false;

    bool Busy() const override { return busy; }
    void SetActive(bool active) override { calls.push_back(std::string("SetActive(") + (active ? "1" : "0") + ")"); }
    void Shoot() override { calls.push_back("Shoot"); }
    void ZoomToggle() override { calls.push_back("ZoomToggle"); }
    void ZoomDelta(int plus) override { calls.push_back("ZoomDelta(" + std::to_string(plus) + ")"); }
    void Reload() override { calls.push_back("Reload"); }
    void OffsetAdjust(engine::Vector2 adj) override {
        calls.push_back("OffsetAdjust(" + Num(adj.x) + "," + Num(adj.y) + ")");
    }

private:
    static std::string Num(float v) { return std::to_string(int(v)); }
};

class RifleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::Input::InstallSystem();
        engine::Log::ClearRing();
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }
    void TearDown() override { ResetStatics(); }
    // The engine's and the kits' parts of the game's reset (the kits know nothing of the game),
    // and the hooks these tests add.
    static void ResetStatics() {
        engine::ResetEngineState();
        ResetKitsState();
        DamageManager::onKilled.clear();
        DamageManager::onMarkedDead.clear();
    }

    // Frames of one physics step each.
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(0.02);
    }
    // A button held for `frames` frames, then let go.
    static void Press(const std::string& button, int frames = 1) {
        engine::TouchControls::SetButton(button, true);
        Frames(frames);
        engine::TouchControls::SetButton(button, false);
        Frames(1);
    }

    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr,
                                    engine::Vector3 localPosition = {}) {
        auto* go = new engine::GameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(localPosition);
        return go;
    }
};

}  // namespace rifletest
