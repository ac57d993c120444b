#pragma once
// Shared by the physics tests: a fresh world per test, frames of one physics step each, small
// builders for scenes made in code, and a script that writes down its physics messages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace phystest {

// Lines read "<own object>.<callback>.<other object>", in the order they came.
class ContactLog : public engine::MonoBehaviour {
    LS_OBJECT(ContactLog, engine::MonoBehaviour)
public:
    static inline std::vector<std::string> lines;
    static inline std::map<std::string, engine::Collision> lastCollisions;  // by own object name
    void OnTriggerEnter(engine::Collider* other) override { Add("enter", other); }
    void OnTriggerExit(engine::Collider* other) override { Add("exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("collision", c.collider);
        lastCollisions[name()] = c;
    }

private:
    void Add(const char* what, engine::Collider* other) {
        lines.push_back(name() + "." + what + "." + (other ? other->name() : std::string("null")));
    }
};

// Destroys, at once, the object of whatever enters its trigger.
class Eater : public engine::MonoBehaviour {
    LS_OBJECT(Eater, engine::MonoBehaviour)
public:
    void OnTriggerEnter(engine::Collider* other) override { DestroyImmediate(other->gameObject); }
};

// Counts the "Damage" messages it receives.
class DamageTaker : public engine::MonoBehaviour {
    LS_OBJECT(DamageTaker, engine::MonoBehaviour)
public:
    int hits = 0;
    float total = 0.0f;
    std::vector<float> times;
    void Damage(float amount) {
        ++hits;
        total += amount;
        times.push_back(engine::Time::time);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        ContactLog::lines.clear();
        ContactLog::lastCollisions.clear();
    }
    void TearDown() override { engine::ResetEngineState(); }

    // Frames of one physics step (0.02 s) each, unless the test changes the step.
    static void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(seconds);
    }

    static engine::GameObject* Object(const std::string& name, engine::Vector3 position = {},
                                      engine::GameObject* parent = nullptr) {
        auto* go = new engine::GameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(position);
        return go;
    }
    static engine::BoxCollider* Box(const std::string& name, engine::Vector3 position,
                                    engine::Vector3 size = engine::Vector3::one, int layer = 0) {
        engine::GameObject* go = Object(name, position);
        go->layer = layer;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }
    // A wide floor whose top is at y = 0.
    static engine::BoxCollider* Floor(float half = 50.0f) {
        return Box("Floor", {0.0f, -0.5f, 0.0f}, {2.0f * half, 1.0f, 2.0f * half});
    }
};

}  // namespace phystest
