#pragma once
// Shared by the engine core tests: a fresh world per test, frames of 1/60 s, and a probe
// component that writes every callback it receives into one call log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"

namespace coretest {

// Entries read "<who>.<callback>", in the order they happened.
struct CallLog {
    static inline std::vector<std::string> lines;
    static void Add(const std::string& line) { lines.push_back(line); }
    // Everything logged since the last Take.
    static std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Logs every lifecycle callback as "<label>.<callback>" (label defaults to the object name).
// The hooks run after the log line, so a test can make one probe act on the others.
class LifecycleProbe : public engine::MonoBehaviour {
    LS_OBJECT(LifecycleProbe, engine::MonoBehaviour)
public:
    std::string label;
    int hits = 0;
    float lastDamage = 0.0f;
    std::vector<int> pingFrames;  // frames in which Ping ran

    std::function<void(LifecycleProbe&)> onStart, onFixedUpdate, onUpdate, onLateUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); if (onStart) onStart(*this); }
    void FixedUpdate() override { Note("FixedUpdate"); if (onFixedUpdate) onFixedUpdate(*this); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Note("LateUpdate"); if (onLateUpdate) onLateUpdate(*this); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Named methods, for delayed calls and messages.
    void Ping();
    void ApplyDamage(float amount);
    engine::Routine Flash(int times);

    std::string who() const { return label.empty() ? name() : label; }
    void Note(const std::string& callback) const { CallLog::Add(who() + "." + callback); }
};

using Probe = LifecycleProbe;

// Keeps the entries whose callback is one of `callbacks`.
inline std::vector<std::string> Only(const std::vector<std::string>& lines,
                                     std::initializer_list<const char*> callbacks) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        for (const char* c : callbacks)
            if (line.ends_with(std::string(".") + c)) {
                out.push_back(line);
                break;
            }
    return out;
}

// Logs the engine-system hooks of the frame, to place them among the component callbacks.
struct SystemProbe : engine::EngineSystem {
    void BeginFrame() override { CallLog::Add("sys.BeginFrame"); }
    void FixedStep() override { CallLog::Add("sys.FixedStep"); }
    void Animate() override { CallLog::Add("sys.Animate"); }
    void Render() override { CallLog::Add("sys.Render"); }
    void EndOfFrame() override { CallLog::Add("sys.EndOfFrame"); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::Log::ClearRing();
        CallLog::lines.clear();
    }
    void TearDown() override {
        engine::ResetEngineState();
        CallLog::lines.clear();
    }

    // For tests about other callbacks: a fixed step far longer than any test runs.
    static void NoFixedSteps() { engine::Time::fixedDeltaTime = 1000.0f; }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(1.0 / 60);
    }
    // Steps until `done` holds or `limit` frames have passed; returns the frame count reached.
    static int StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return engine::Time::frameCount;
    }

    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* go = new engine::GameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static LifecycleProbe* MakeProbe(const std::string& name, engine::GameObject* parent = nullptr) {
        return Make(name, parent)->AddComponent<LifecycleProbe>();
    }
};

}  // namespace coretest
