// Engine systems run in their slots, whatever order they were added in (static initialisation
// and first use decide that), and the order holds while a hook adds or removes systems.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/input/Input.h"
#include "engine/services/ServiceLoop.h"

using namespace engine;
using namespace coretest;
using engine::services::ServiceLoop;
using Lines = std::vector<std::string>;

namespace {

// Logs "<name>.<hook>"; `onBeginFrame` runs after the log line.
struct NamedSystem : EngineSystem {
    explicit NamedSystem(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onBeginFrame;
    void BeginFrame() override {
        CallLog::Add(name + ".BeginFrame");
        if (onBeginFrame) onBeginFrame();
    }
    void FixedStep() override { CallLog::Add(name + ".FixedStep"); }
    void Animate() override { CallLog::Add(name + ".Animate"); }
    void Render() override { CallLog::Add(name + ".Render"); }
    void EndOfFrame() override { CallLog::Add(name + ".EndOfFrame"); }
    void SceneUnloading(Scene&) override { CallLog::Add(name + ".SceneUnloading"); }
};

// Systems added for one test, taken out again even when it fails.
class SystemOrderTest : public CoreTest {
protected:
    void TearDown() override {
        for (auto& s : systems_) World::Get().RemoveSystem(s.get());
        CoreTest::TearDown();
    }
    NamedSystem* Add(const std::string& name, SystemSlot slot) {
        NamedSystem* s = Make(name);
        World::Get().AddSystem(s, slot);
        return s;
    }
    NamedSystem* Make(const std::string& name) {
        systems_.push_back(std::make_unique<NamedSystem>(name));
        return systems_.back().get();
    }
    static Lines Hook(const char* hook) { return Only(CallLog::Take(), {hook}); }

private:
    std::vector<std::unique_ptr<NamedSystem>> systems_;
};

TEST_F(SystemOrderTest, EveryHookCallsTheSystemsInSlotOrderThenInTheOrderAdded) {
    Time::fixedDeltaTime = 1.0f / 60;  // one fixed step a frame
    Add("scenes", SystemSlot::Scenes);
    Add("game", SystemSlot::Game);
    Add("physics", SystemSlot::Physics);
    Add("input", SystemSlot::Input);
    Add("secondInput", SystemSlot::Input);
    Add("animation", SystemSlot::Animation);
    NamedSystem* program = Add("program", SystemSlot::Program);
    World::Get().AddSystem(program, SystemSlot::Game);  // already there: stays in its slot
    const Lines order = {"input", "secondInput", "program", "physics", "animation", "scenes", "game"};
    auto with = [&order](const char* hook) {
        Lines out;
        for (const std::string& name : order) out.push_back(name + "." + hook);
        return out;
    };
    for (const char* hook : {"BeginFrame", "FixedStep", "Animate", "Render", "EndOfFrame"}) {
        SCOPED_TRACE(hook);
        World::Get().Frame(1.0 / 60);
        EXPECT_EQ(Hook(hook), with(hook));
    }
    World::Get().UnloadScene(World::Get().activeScene());
    EXPECT_EQ(Hook("SceneUnloading"), with("SceneUnloading"));
}

TEST_F(SystemOrderTest, SystemsAddedOrRemovedDuringAHookKeepTheOrderForTheRest) {
    NoFixedSteps();
    NamedSystem* early = Make("early");  // added by a later slot's hook: waits for the next frame
    NamedSystem* late = Make("late");    // added by an earlier slot's hook: runs in the same round
    NamedSystem* audio = Add("audio", SystemSlot::Audio);
    Add("physics", SystemSlot::Physics);
    NamedSystem* scenes = Add("scenes", SystemSlot::Scenes);
    audio->onBeginFrame = [&] {
        World::Get().AddSystem(late, SystemSlot::Game);
        World::Get().RemoveSystem(audio);  // itself: the one after it still runs
    };
    scenes->onBeginFrame = [&] { World::Get().AddSystem(early, SystemSlot::Input); };
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Hook("BeginFrame"),
              (Lines{"audio.BeginFrame", "physics.BeginFrame", "scenes.BeginFrame", "late.BeginFrame"}));
    scenes->onBeginFrame = nullptr;
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Hook("BeginFrame"),
              (Lines{"early.BeginFrame", "physics.BeginFrame", "scenes.BeginFrame", "late.BeginFrame"}));
}

// The engine's own systems in their slots: a service callback that comes due in a frame
// already sees that frame's key edges, whichever system registered first.
TEST_F(SystemOrderTest, AServiceCallbackSeesTheKeyEdgesOfItsFrame) {
    ServiceLoop::Install();
    Input::InstallSystem();
    std::vector<bool> seen;
    ServiceLoop::Post(0.0, [&seen] { seen.push_back(Input::GetKeyDown(KeyCode::Space)); });
    Input::SetKey(KeyCode::Space, true);
    World::Get().Frame(1.0 / 60);
    ServiceLoop::Post(0.0, [&seen] { seen.push_back(Input::GetKeyDown(KeyCode::Space)); });
    World::Get().Frame(1.0 / 60);  // held, no longer pressed this frame
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
