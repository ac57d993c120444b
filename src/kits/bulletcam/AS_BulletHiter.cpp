/*
 * Turns a bullet's impact into effect copies at the hit point and an impulse on the struck body.
 * OnHit runs after the bullet's preset has been told and before the damage message goes out. The
 * base OnHit plays no sound, so a derived zone calls AddAudio itself.
 */
#include "kits/bulletcam/AS_BulletHiter.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"
#include "kits/bulletcam/AS_Bullet.h"

using namespace engine;

LS_REGISTER(AS_BulletHiter)
void AS_BulletHiter::Reflect(TypeBuilder<AS_BulletHiter>& t) {
    t.LS_FIELD(RootObject)
        .LS_FIELD(HitSounds)
        .LS_FIELD(SoundVolume)
        .LS_FIELD(HitEffects)
        .LS_FIELD(EffectLifeTime)
        .LS_FIELD(AttachEffects);
}

void AS_BulletHiter::Awake() {
    if (!RootObject) RootObject = transform->root()->gameObject;
}

void AS_BulletHiter::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    const Quaternion facing = Quaternion::LookRotation(hit.normal);
    // Null when attaching is off or the hit has no collider; the copies then stay unparented.
    Transform* holder = AttachEffects && hit.collider ? hit.collider->transform : nullptr;
    for (const Ref<GameObject>& effect : HitEffects) {
        if (!effect) continue;
        GameObject* copy = Instantiate(effect.get(), hit.point, facing);
        if (!copy) continue;
        if (holder) copy->transform()->SetParent(holder, true);
        if (EffectLifeTime > 0.0f) Destroy(copy, EffectLifeTime);
    }
    Rigidbody* body = hit.rigidbody;
    // A null bullet, a kinematic body or zero HitForce skips only the push, since the effects are
    // already placed.
    if (bullet && body && !body->isKinematic && bullet->HitForce != 0) {
        const Vector3 push = bullet->transform->forward() * float(bullet->HitForce);
        body->AddForceAtPosition(push, hit.point, ForceMode::Impulse);
    }
}

void AS_BulletHiter::AddAudio(Vector3 point) {
    // Empty slots are dropped before the draw, so they never cost a silent hit.
    std::vector<const Asset<AudioClip>*> usable;
    for (const Asset<AudioClip>& clip : HitSounds)
        if (clip) usable.push_back(&clip);
    if (usable.empty()) return;
    const int pick = usable.size() == 1 ? 0 : Random::Range(0, int(usable.size()));
    AudioSource::PlayClipAtPoint(*usable[pick], point, SoundVolume);
}
