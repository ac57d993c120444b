/*
 * Gives each test a clean base and records what the code under test reports. SetUp sets the data
 * directory before it touches the preferences, resets the shared state and installs a ClipLog;
 * TearDown undoes this. LossRecorder and ClipLog append to vectors that the tests compare whole,
 * so order and repeats count too.
 */
#include "support/GameStatics.h"
#include "ActorsFixture.h"

#include <cstdio>
#include <memory>

#include "actors/DoorDestory.h"
#include "actors/EnemyBehaviour.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/character/WeaponBehavior.h"
#include "menus/LevelMenu.h"
#include "sniper/LevelManger.h"

namespace actorstest {

using namespace engine;

LS_REGISTER(LossRecorder)
void LossRecorder::Reflect(TypeBuilder<LossRecorder>&) {}

void LossRecorder::OnLevelCheck(int reason) {
    reasons.push_back(reason);
    times.push_back(Time::time);
}

void ClipLog::Play(VoiceId, const AudioClip& clip, const VoiceStart& s) {
    char volume[32];
    std::snprintf(volume, sizeof volume, "%g", double(s.volume));
    started.push_back(clip.name + "@" + volume);
}

namespace {

void ResetShared() { GameState::ResetAll(); }

}  // namespace

void ActorsTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    Platform::SetDataDir(dir.path);
    PlayerPrefs::DeleteAll();
    Log::ClearRing();
    ResetShared();
    auto backend = std::make_unique<ClipLog>();
    // Taken before the move, which gives the backend away. The pointer is for use during the test
    // only, as TearDown replaces the backend.
    clips = backend.get();
    AudioSystem::SetBackend(std::move(backend));
}

void ActorsTest::TearDown() {
    ResetShared();
    AudioSystem::SetBackend(nullptr);
    PlayerPrefs::DeleteAll();
    Platform::SetDataDir("");
}

GameObject* ActorsTest::Object(const std::string& name, GameObject* parent, bool active) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    if (!active) go->SetActive(false);
    return go;
}

Collider* ActorsTest::Toucher(const std::string& tag, const std::string& name) {
    GameObject* go = Object(name);
    go->tag = tag;
    return go->AddComponent<BoxCollider>();
}

LossRecorder* ActorsTest::Controller() {
    GameObject* go = Object("GameController");
    go->tag = "GameController";
    return go->AddComponent<LossRecorder>();
}

double ActorsTest::Now() { return Time::timeAsDouble; }

// The cap is on frames, not game time: 3000 frames of 0.02 s reach 60 s at normal speed but only
// 15 s at a time scale of 0.25. A longer wait returns early, and the checks after it then see the
// earlier moment.
void ActorsTest::RunTo(double t) {
    // A guard against a time scale of 0: never more than a minute of frames.
    for (int i = 0; i < 3000 && Time::timeAsDouble < t; ++i) World::Get().Frame(0.02);
}

bool ActorsTest::Logged(const std::string& line) {
    // The whole text must match; a line that merely contains the wanted words does not count.
    for (const LogLine& l : Log::Recent())
        if (l.text == line) return true;
    return false;
}

}  // namespace actorstest
