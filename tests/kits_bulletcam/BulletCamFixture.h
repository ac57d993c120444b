#pragma once
// Shared by the bullet-camera kit tests: a fresh world per test with one physics step per
// frame, a journal the test components write into (preset calls, zone hits, damage messages,
// the destruction hook), and builders for bullets and targets made in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/bulletcam/AS_ActionCamera.h"
#include "kits/bulletcam/AS_ActionPreset.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/bulletcam/AS_BulletHiter.h"

namespace bctest {

struct Entry {
    std::string text;     // "FirstDetected Head", "ApplyDamage Soldier 35", "destroyed" ...
    float bulletZ = 0.0f; // where the bullet was at that moment
    float pointZ = 0.0f;  // the point passed along, if any
};

struct Journal {
    static inline std::vector<Entry> entries;
    static void Add(std::string text, float bulletZ, float pointZ = 0.0f) {
        entries.push_back({std::move(text), bulletZ, pointZ});
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.text);
        return out;
    }
};

// A preset as the game writes them: note the call, then the kit's default handling.
class RecordingPreset : public AS_ActionPreset {
    LS_OBJECT(RecordingPreset, AS_ActionPreset)
public:
    std::string label;  // prefixed to the entries when several presets are in a scene
    void Shoot(AS_Bullet* bullet) override;
    void FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    void TargetHited(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;

private:
    void Note(const char* what, AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
};

// A zone as the game writes them: its own effect, then AddAudio and the base OnHit.
class RecordingZone : public AS_BulletHiter {
    LS_OBJECT(RecordingZone, AS_BulletHiter)
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;
};

// Receives "ApplyDamage" as the game's damage handlers do.
class DamageProbe : public engine::MonoBehaviour {
    LS_OBJECT(DamageProbe, engine::MonoBehaviour)
public:
    void ApplyDamage(int damage);
};

// Stands in for the game's slow-motion detector, which the presets look up by type name.
class BulletCamTestDetector : public engine::MonoBehaviour {
    LS_OBJECT(BulletCamTestDetector, engine::MonoBehaviour)
};

class BulletCamTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of `seconds` real time; with the default step each frame is one physics step.
    static void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(seconds);
    }

    static engine::GameObject* Object(const std::string& name, engine::Vector3 at = {},
                                      engine::GameObject* parent = nullptr);
    // A box collider; with `zone` it carries a RecordingZone and a DamageProbe.
    static engine::GameObject* Box(const std::string& name, engine::Vector3 at, engine::Vector3 size, bool zone,
                                   engine::GameObject* parent = nullptr);
    // A bullet at `at` facing `direction`, its flight component configured but not yet live.
    // Launch() makes it live, which launches it (or Enable() later when `startDisabled`).
    static AS_Bullet* MakeBullet(engine::Vector3 at, engine::Vector3 direction, float speed,
                                 bool startDisabled = false);
    static void Launch(AS_Bullet* bullet) { bullet->gameObject->SetActive(true); }
    static AS_Bullet* Fire(engine::Vector3 at, engine::Vector3 direction, float speed) {
        AS_Bullet* b = MakeBullet(at, direction, speed);
        Launch(b);
        return b;
    }
    // Writes "destroyed" into the journal from the destruction hook.
    static void ListenForDestruction();
};

}  // namespace bctest
