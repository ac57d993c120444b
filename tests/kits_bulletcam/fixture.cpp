/*
 * Builds the bullet scenes and writes what happens in them to one shared journal, in the order it
 * happens. The recording preset and zone add an entry first and then hand the call to their base
 * class, so the normal handling still runs, while the damage probe just records. SetUp empties the
 * journal and the static destruction list, so entries from an earlier test can't be taken for this
 * one's.
 */
#include "BulletCamFixture.h"

#include "engine/loop/EngineState.h"
#include "kits/KitsState.h"
#include "engine/reflect/Register.h"

namespace bctest {

using namespace engine;

LS_REGISTER(RecordingPreset)
void RecordingPreset::Reflect(TypeBuilder<RecordingPreset>&) {}

// With the label "A", TargetHited on a zone named "Crate" becomes "A TargetHited Crate"; without a
// label there is no leading space. A null bullet is written down at z 0.
void RecordingPreset::Note(const char* what, AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    std::string text = label.empty() ? std::string(what) : label + " " + what;
    if (target) text += " " + target->name();
    Journal::Add(text, bullet ? bullet->transform->position().z : 0.0f, point.z);
}

void RecordingPreset::Shoot(AS_Bullet* bullet) {
    Note("Shoot", bullet, nullptr, {});
    AS_ActionPreset::Shoot(bullet);
}
void RecordingPreset::FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    Note("FirstDetected", bullet, target, point);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}
void RecordingPreset::TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    Note("TargetDetected", bullet, target, point);
    AS_ActionPreset::TargetDetected(bullet, target, point);
}
void RecordingPreset::TargetHited(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    Note("TargetHited", bullet, target, point);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

LS_REGISTER(RecordingZone)
void RecordingZone::Reflect(TypeBuilder<RecordingZone>&) {}

void RecordingZone::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    // Added before the base handling, so this entry comes ahead of any that handling leads to.
    Journal::Add("OnHit " + name(), bullet ? bullet->transform->position().z : 0.0f, hit.point.z);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

LS_REGISTER(DamageProbe)
void DamageProbe::Reflect(TypeBuilder<DamageProbe>& t) {
    t.LS_METHOD(ApplyDamage);
}
void DamageProbe::ApplyDamage(int damage) {
    Journal::Add("ApplyDamage " + name() + " " + std::to_string(damage), 0.0f);
}

LS_REGISTER(BulletCamTestDetector)
void BulletCamTestDetector::Reflect(TypeBuilder<BulletCamTestDetector>&) {}

void BulletCamTest::SetUp() {
    ResetEngineState();
    ResetKitsState();
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Journal::entries.clear();
    AS_Bullet::onBulletDestroyed.clear();
}

void BulletCamTest::TearDown() {
    ResetEngineState();
    ResetKitsState();
    AS_Bullet::onBulletDestroyed.clear();
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
}

GameObject* BulletCamTest::Object(const std::string& name, Vector3 at, GameObject* parent) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    // Set after parenting, so a parent's own placement doesn't shift `at`.
    go->transform()->SetPosition(at);
    return go;
}

GameObject* BulletCamTest::Box(const std::string& name, Vector3 at, Vector3 size, bool zone, GameObject* parent) {
    GameObject* go = Object(name, at, parent);
    go->AddComponent<BoxCollider>()->size = size;
    if (zone) {
        go->AddComponent<RecordingZone>();
        go->AddComponent<DamageProbe>();
    }
    return go;
}

AS_Bullet* BulletCamTest::MakeBullet(Vector3 at, Vector3 direction, float speed, bool startDisabled) {
    GameObject* go = Object("Bullet", at);
    // Inactive before the component is added, and still inactive when returned, so the caller can
    // set fields such as HitForce before launching it.
    go->SetActive(false);
    go->transform()->SetRotation(Quaternion::LookRotation(direction));
    auto* bullet = go->AddComponent<AS_Bullet>();
    bullet->Speed = speed;
    // Activating the object later leaves the component itself disabled.
    if (startDisabled) bullet->SetEnabled(false);
    return bullet;
}

void BulletCamTest::ListenForDestruction() {
    AS_Bullet::onBulletDestroyed.push_back(
        [](AS_Bullet& b) { Journal::Add("destroyed", b.transform->position().z); });
}

}  // namespace bctest
