/*
 * Resets the world for each character test and assembles the player and soldier rigs the tests
 * drive. The static hook lists outlast a test, so they are emptied both before and after it. The
 * rig makers take a position at the feet and put the object's origin 1 above it, the same offset
 * that PlayerRig::Feet takes off again.
 */
#include "CharacterFixture.h"

#include "engine/loop/EngineState.h"
#include "kits/KitsState.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

namespace chartest {

using namespace engine;

LS_REGISTER(DamageProbe)
void DamageProbe::Reflect(TypeBuilder<DamageProbe>& t) {
    t.LS_METHOD(ApplyDamage);
}

namespace {
// Tests add lambdas that capture their local counters by reference; one left in a list would write
// to a variable that is gone.
void ClearHooks() {
    FPSPlayer::onDamaged.clear();
    CharacterDamage::onDeath.clear();
    WeaponBehavior::onShotHit.clear();
    InputControl::onZoomHeld.clear();
    PlayerWeapons::busyHooks.clear();
    WeaponBehavior::isShoot = false;
}
}  // namespace

void CharacterTest::SetUp() {
    ResetEngineState();
    ResetKitsState();
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    // The same seed for each test, so random draws don't depend on which tests ran before.
    Random::InitState(0);
    Log::ClearRing();
    ClearHooks();
}

void CharacterTest::TearDown() {
    ResetEngineState();
    ResetKitsState();
    ClearHooks();
}

GameObject* CharacterTest::Object(const std::string& name, Vector3 position, GameObject* parent) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(position);
    return go;
}

BoxCollider* CharacterTest::Box(const std::string& name, Vector3 position, Vector3 size) {
    auto* box = Object(name, position)->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

// The centre lies half the thickness of 1 below zero; a `half` of 40 gives a floor 80 by 80.
void CharacterTest::Floor(float half) { Box("Floor", {0.0f, -0.5f, 0.0f}, {2.0f * half, 1.0f, 2.0f * half}); }

PlayerRig CharacterTest::MakePlayer(Vector3 feet) {
    PlayerRig p;
    p.go = Object("Player", feet + Vector3{0.0f, 1.0f, 0.0f});
    p.go->tag = "Player";
    p.cc = p.go->AddComponent<CharacterController>();
    p.cc->radius = 0.4f;
    p.input = p.go->AddComponent<InputControl>();
    p.fps = p.go->AddComponent<FPSPlayer>();
    p.camera = Object("Main Camera");
    p.camera->tag = "MainCamera";
    p.look = p.camera->AddComponent<CameraControl>();
    // The camera is an object of its own, not a child of the player; this link ties the two.
    p.look->playerObj = p.go;
    return p;
}

SoldierRig CharacterTest::MakeSoldier(const std::string& name, Vector3 feet, float facing) {
    SoldierRig s;
    s.go = Object(name, feet + Vector3{0.0f, 1.0f, 0.0f});
    s.go->transform()->SetRotation(Quaternion::Euler(0.0f, facing, 0.0f));
    s.go->AddComponent<CapsuleCollider>()->radius = 0.4f;
    s.agent = s.go->AddComponent<NavMeshAgent>();
    // Matches the origin's height of 1 above the feet, so the agent keeps the feet on the ground
    // and not the origin.
    s.agent->baseOffset = 1.0f;
    s.agent->radius = 0.4f;
    s.agent->acceleration = 30.0f;
    s.animator = s.go->AddComponent<Animator>();
    s.damage = s.go->AddComponent<CharacterDamage>();
    s.ai = s.go->AddComponent<AI>();
    return s;
}

WaypointGroup* CharacterTest::Route(const std::vector<Vector3>& points) {
    GameObject* group = Object("Route", points.empty() ? Vector3{} : points.front());
    for (std::size_t i = 0; i < points.size(); ++i) Object("Point" + std::to_string(i), points[i], group);
    // Added last, when the points are already there as children.
    return group->AddComponent<WaypointGroup>();
}

}  // namespace chartest
