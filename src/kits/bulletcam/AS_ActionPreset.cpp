/*
 * Turns a bullet's progress into camera orders: ride it when fired or when a target is first
 * detected, look at the strike point when close, circle the impact on a hit. Each order first
 * checks that both a camera and a detector are present, searching the scene for whichever is
 * missing. Without both, the shot goes unfilmed.
 */
#include "kits/bulletcam/AS_ActionPreset.h"

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/reflect/Register.h"
#include "kits/bulletcam/AS_ActionCamera.h"
#include "kits/bulletcam/AS_Bullet.h"

using namespace engine;

LS_REGISTER(AS_ActionPreset)
void AS_ActionPreset::Reflect(TypeBuilder<AS_ActionPreset>& t) {
    t.LS_FIELD(ActionCamera)
        .LS_FIELD(Detector)
        .LS_FIELD(DetectorType)
        .LS_FIELD(FollowEveryShot)
        .LS_FIELD(HitViewTime)
        .LS_METHOD(Initialize);
}

void AS_ActionPreset::Initialize() {
    current_ = this;
    FindMissing();
}

// Only empty references are filled, so inspector choices win. The detector is looked up by type
// name; an empty, unknown or non-component name leaves it unset.
void AS_ActionPreset::FindMissing() {
    World& world = World::Get();
    if (!ActionCamera)
        ActionCamera = static_cast<AS_ActionCamera*>(world.FindObjectOfType(AS_ActionCamera::StaticType()));
    if (!Detector && !DetectorType.empty())
        if (const TypeInfo* type = TypeRegistry::Find(DetectorType); type && type->isComponent)
            Detector = world.FindObjectOfType(*type);
}

bool AS_ActionPreset::CameraReady() {
    if (!ActionCamera || !Detector) FindMissing();
    return ActionCamera && Detector;
}

AS_ActionPreset* AS_ActionPreset::ScenePreset() {
    // An object awaiting destruction can still be referenced, so it is passed over for a scene
    // search.
    if (AS_ActionPreset* p = current_.get(); p && !p->destroyPending()) return p;
    return static_cast<AS_ActionPreset*>(World::Get().FindObjectOfType(StaticType()));
}

void AS_ActionPreset::Shoot(AS_Bullet* bullet) {
    if (FollowEveryShot && bullet && CameraReady()) ActionCamera->Follow(bullet->transform);
}

// Unlike Shoot, this does not depend on FollowEveryShot.
void AS_ActionPreset::FirstDetected(AS_Bullet* bullet, AS_BulletHiter*, Vector3) {
    if (bullet && CameraReady()) ActionCamera->Follow(bullet->transform);
}

void AS_ActionPreset::TargetDetected(AS_Bullet* bullet, AS_BulletHiter*, Vector3 point) {
    if (!bullet || !CameraReady()) return;
    // Close in: keep riding the bullet but look where it is going to strike.
    ActionCamera->Follow(bullet->transform);
    // Must come after Follow, which drops the look-at point when the target changes.
    ActionCamera->LookAtPoint(point);
}

void AS_ActionPreset::TargetHited(AS_Bullet*, AS_BulletHiter*, Vector3 point) {
    if (CameraReady()) ActionCamera->Orbit(point, HitViewTime);
}
