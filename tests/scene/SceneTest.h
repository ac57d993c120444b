#pragma once
// Shared by the scene tests: small component types, and a fixture with a fresh world and a
// private assets folder the test writes its scene and prefab files into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Event.h"
#include "engine/scene/Assets.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneManager.h"
#include "platform/TempDir.h"

namespace scenetest {

enum class Mode { Idle, Patrol, Hunt };

struct TestWaypoint {
    LS_RECORD(TestWaypoint)
    engine::Vector3 pos;
    float wait = 0.0f;
    engine::Ref<engine::GameObject> marker;
};

// A script with one field of every kind a scene file can set.
class TestMover : public engine::MonoBehaviour {
    LS_OBJECT(TestMover, engine::MonoBehaviour)
public:
    float speed = 1.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    Mode mode = Mode::Idle;
    engine::LayerMask mask;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestMover> buddy;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> list;
    std::vector<TestWaypoint> waypoints;
    engine::EventList onHit;

    int hits = 0;
    void Hit() { ++hits; }
};

// Writes its lifecycle calls into one shared log, "name:Call".
class TestRecorder : public engine::MonoBehaviour {
    LS_OBJECT(TestRecorder, engine::MonoBehaviour)
public:
    static inline std::vector<std::string> calls;
    std::string who;
    void Awake() override { calls.push_back(who + ":Awake"); }
    void OnEnable() override { calls.push_back(who + ":OnEnable"); }
    void Start() override { calls.push_back(who + ":Start"); }
    void OnDisable() override { calls.push_back(who + ":OnDisable"); }
    void OnDestroy() override { calls.push_back(who + ":OnDestroy"); }
};

// A component that is not a Behaviour.
class TestMarker : public engine::Component {
    LS_OBJECT(TestMarker, engine::Component)
public:
    int value = 0;
};

// Cannot be added to an object.
class TestAbstract : public engine::MonoBehaviour {
    LS_OBJECT(TestAbstract, engine::MonoBehaviour)
public:
    virtual void Use() = 0;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::SceneManager::Install();
        engine::Assets::SetRoot(dir.path);
        engine::Log::ClearRing();
        TestRecorder::calls.clear();
    }

    void TearDown() override {
        engine::ResetEngineState();
        engine::Assets::SetRoot("");
    }

    void Write(const std::string& relative, const std::string& text) const {
        const std::string path = dir.path + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        // Lists and templates read before are read again.
        engine::Assets::SetRoot(dir.path);
    }
    void WriteScene(const std::string& name, const std::string& text) const { Write("scenes/" + name + ".json", text); }
    void WritePrefab(const std::string& name, const std::string& text) const { Write("prefabs/" + name + ".json", text); }
    void WriteBuildList(const std::vector<std::string>& names) const {
        std::string text = "{\"scenes\": [";
        for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
        Write("scenes/build.json", text + "]}");
    }

    // Every error line logged since the test started.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Recent())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    static std::string ErrorText() {
        std::string all;
        for (const auto& e : Errors()) all += e + "\n";
        return all;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }

    TempDir dir;
};

}  // namespace scenetest
