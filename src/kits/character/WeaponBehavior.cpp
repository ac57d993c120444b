/*
 * Fires, reloads and aims a single weapon, and flies and detonates the grenades it throws. Fire
 * checks canFire, books the next allowed time and branches on the kind: shots and strikes go
 * through HitAlong to NearestHit and DamageHit, while a throw creates an object and copies the
 * weapon's values into its Grenade. Reload only notes an end time; the rounds move in Tick, so
 * Tick has to keep running for a reload to finish. From then on the grenade runs by itself, moving
 * in FixedUpdate and counting its fuse in Update.
 */
#include "kits/character/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(WeaponBehavior)
void WeaponBehavior::Reflect(TypeBuilder<WeaponBehavior>& t) {
    // The names carry no values, so their order has to match the enumerators.
    TypeRegistry::AddEnum(typeid(WeaponKind), {"HitScan", "Grenade", "Melee"});
    TypeRegistry::AddEnum(typeid(WeaponFireMode), {"Semi", "Auto"});
    t.LS_FIELD(haveWeapon)
        .LS_FIELD(weaponName)
        .LS_FIELD(kind)
        .LS_FIELD(fireMode)
        .LS_FIELD(fireModeSwitchable)
        .LS_FIELD(damage)
        .LS_FIELD(range)
        .LS_FIELD(fireRate)
        .LS_FIELD(spread)
        .LS_FIELD(force)
        .LS_FIELD(bulletsPerClip)
        .LS_FIELD(bulletsLeft)
        .LS_FIELD(ammo)
        .LS_FIELD(reloadTime)
        .LS_FIELD(hitMask)
        .LS_FIELD(projectile)
        .LS_FIELD(throwSpeed)
        .LS_FIELD(fuseTime)
        .LS_FIELD(blastRadius)
        .LS_METHOD(Reload);
}

LS_REGISTER(Grenade)
void Grenade::Reflect(TypeBuilder<Grenade>& t) {
    t.LS_FIELD(velocity)
        .LS_FIELD(damage)
        .LS_FIELD(blastRadius)
        .LS_FIELD(fuseTime)
        .LS_FIELD(bounciness)
        .LS_FIELD(gravity)
        .LS_FIELD(blastMask)
        .LS_FIELD(thrower);
}

// --- shared hit helpers ---

bool WeaponBehavior::NearestHit(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                const Transform* ignore, RaycastHit& hit) {
    bool found = false;
    // The hits are not taken to be sorted, so each distance is compared. When nothing qualifies,
    // `hit` is left as the caller passed it.
    for (const RaycastHit& h : Physics::RaycastAll(origin, direction, maxDistance, mask, QueryTriggerInteraction::Ignore)) {
        if (ignore && h.collider->transform->IsChildOf(ignore)) continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

Vector3 WeaponBehavior::Scatter(Vector3 forward, float degrees) {
    forward = forward.normalized();
    if (degrees <= 0.0f) return forward;
    // Close to straight up or down, the cross product with up shrinks towards zero and gives no
    // usable side, so a fixed axis stands in.
    const Vector3 side = std::fabs(forward.y) < 0.99f ? Vector3::Cross(Vector3::up, forward).normalized()
                                                      : Vector3::right;
    const Vector3 up = Vector3::Cross(forward, side);
    // The tangent turns the angle into a disc radius one unit ahead: 0.5 degrees gives about
    // 0.0087, or 2.6 units off at a range of 300. The cap at 89 keeps the tangent from running
    // away near 90.
    const Vector2 offset = Random::insideUnitCircle() * std::tan(Mathf::Min(degrees, 89.0f) * Mathf::Deg2Rad);
    return (forward + side * offset.x + up * offset.y).normalized();
}

void WeaponBehavior::DamageHit(const RaycastHit& hit, Vector3 direction, float damage, float force) {
    Ref<GameObject> target = hit.collider->gameObject;
    // The loop runs over a copy, so a hook may add or remove hooks meanwhile. The target is tested
    // before each hook and again afterwards, since a hook may destroy it.
    for (auto hooks = onShotHit; auto& hook : hooks) {
        if (!target) return;
        hook(target.get());
    }
    if (!target) return;
    // `direction` should have unit length, or `force` is no longer the size of the impulse. The
    // push comes before the message, whose receivers may destroy the body.
    if (force > 0.0f && hit.rigidbody) hit.rigidbody->AddForceAtPosition(direction * force, hit.point, ForceMode::Impulse);
    target->SendMessageUpwards("ApplyDamage", damage, SendMessageOptions::DontRequireReceiver);
}

// --- the weapon ---

void WeaponBehavior::SetAim(Transform* aim, Transform* ownerRoot) {
    aim_ = aim;
    ownerRoot_ = ownerRoot;
}

bool WeaponBehavior::canFire() const {
    if (!haveWeapon || reloading_ || Time::time < nextFireTime_) return false;
    switch (kind) {
        case WeaponKind::HitScan: return bulletsLeft > 0;
        case WeaponKind::Grenade: return ammo > 0;
        case WeaponKind::Melee: return true;
    }
    return false;
}

bool WeaponBehavior::Fire() {
    // This comes before canFire, which would refuse an empty magazine without starting a reload.
    // The call still returns false, as no shot was made.
    if (kind == WeaponKind::HitScan && bulletsLeft <= 0 && !reloading_) {
        Reload();
        return false;
    }
    if (!canFire()) return false;
    // A rate of 8 means 0.125 seconds until the next use; zero or less means no wait. Grenades and
    // melee weapons obey the same timer.
    nextFireTime_ = Time::time + (fireRate > 0.0f ? 1.0f / fireRate : 0.0f);
    switch (kind) {
        case WeaponKind::HitScan: return Shoot();
        case WeaponKind::Grenade: return Throw();
        case WeaponKind::Melee: return Strike();
    }
    return false;
}

bool WeaponBehavior::Shoot() {
    --bulletsLeft;
    const Transform* from = aim_ ? aim_.get() : transform;
    HitAlong(Scatter(from->forward(), spread));
    return true;
}

bool WeaponBehavior::Strike() {
    const Transform* from = aim_ ? aim_.get() : transform;
    HitAlong(from->forward());
    return true;
}

// A shot or a blow: the nearest thing along the aim within range takes the damage.
void WeaponBehavior::HitAlong(Vector3 direction) {
    const Transform* from = aim_ ? aim_.get() : transform;
    // Cleared before the ray so a miss does not keep the previous object; lastHitPoint does keep
    // its old value. Both are set before DamageHit, so hooks can read them.
    lastHitObject.reset();
    RaycastHit hit;
    if (NearestHit(from->position(), direction, range, hitMask, ownerRoot_.get(), hit)) {
        lastHitObject = hit.collider->gameObject;
        lastHitPoint = hit.point;
        DamageHit(hit, direction, damage, force);
    }
}

bool WeaponBehavior::Throw() {
    --ammo;
    const Transform* from = aim_ ? aim_.get() : transform;
    const Vector3 start = from->position() + from->forward() * 0.5f;
    GameObject* thrown = projectile ? Instantiate(projectile.get(), start, from->rotation()) : new GameObject("Grenade");
    // A bare object has not been given a position yet, so it is set here for both cases.
    thrown->transform()->SetPosition(start);
    Grenade* g = thrown->GetComponent<Grenade>();
    if (!g) g = thrown->AddComponent<Grenade>();
    // The extra upward part is 15 percent of the throw speed: 14 forward adds 2.1 up.
    g->velocity = from->forward() * throwSpeed + Vector3::up * (throwSpeed * 0.15f);
    g->damage = damage;
    g->blastRadius = blastRadius;
    g->fuseTime = fuseTime;
    // One mask decides both what the grenade bounces off and what its blast reaches.
    g->blastMask = hitMask;
    g->thrower = ownerRoot_;
    return true;
}

bool WeaponBehavior::Reload() {
    if (kind != WeaponKind::HitScan || reloading_ || bulletsLeft >= bulletsPerClip || ammo <= 0) return false;
    reloading_ = true;
    reloadEnd_ = Time::time + reloadTime;
    return true;
}

void WeaponBehavior::Tick() {
    if (!reloading_ || Time::time < reloadEnd_) return;
    reloading_ = false;
    // With 4 of 30 rounds left and 10 in reserve, min(26, 10) moves 10, leaving 14 loaded and none
    // in reserve. Nothing moves earlier, so a cancelled reload costs no rounds.
    const int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
    bulletsLeft += moved;
    ammo -= moved;
}

// --- the thrown grenade ---

void Grenade::FixedUpdate() {
    if (resting_ || exploded_) return;
    const float dt = Time::fixedDeltaTime;
    // Gravity changes the velocity first, and the step then uses the new value.
    velocity.y -= gravity * dt;
    const Vector3 step = velocity * dt;
    const float length = step.magnitude();
    if (length <= 0.0f) return;
    const Vector3 from = transform->position();
    RaycastHit hit;
    if (WeaponBehavior::NearestHit(from, step, length, blastMask, thrower.get(), hit) &&
        !hit.collider->transform->IsChildOf(transform)) {
        // Bounce off what it met, losing most of its speed; on the ground it settles once
        // the bounces are small.
        transform->SetPosition(hit.point + hit.normal * 0.05f);
        // Landing straight down at 5 leaves 1.75 upwards and the grenade hops again; at 4 it
        // leaves 1.4, below the 1.5 limit, and it settles. A normal.y above 0.7 accepts slopes up
        // to about 45 degrees as ground.
        velocity = Vector3::Reflect(velocity, hit.normal) * bounciness;
        if (velocity.magnitude() < 1.0f || (hit.normal.y > 0.7f && velocity.y < 1.5f)) {
            velocity = Vector3::zero;
            resting_ = true;
        }
        // The rest of this step is dropped; the new velocity counts from the next one.
        return;
    }
    transform->SetPosition(from + step);
}

void Grenade::Update() {
    if (exploded_) return;
    // The fuse runs on while the grenade is resting, because only FixedUpdate looks at resting_.
    age_ += Time::deltaTime;
    if (age_ >= fuseTime) Explode();
}

void Grenade::Explode() {
    if (exploded_) return;
    // Set before any message goes out, so a receiver that calls Explode again does nothing.
    exploded_ = true;
    const Vector3 centre = transform->position();
    // One message per thing hit: a character made of several colliders is hurt once, by
    // its collider nearest the blast.
    struct Target {
        Ref<GameObject> object;
        const Transform* root;
        float distance;
    };
    // Targets are gathered before any damage is sent, because receivers may destroy objects. An
    // object lost to an earlier message is skipped below.
    std::vector<Target> targets;
    for (Collider* c : Physics::OverlapSphere(centre, blastRadius, blastMask, QueryTriggerInteraction::Ignore)) {
        // Only the grenade's own colliders are left out; the thrower can be hurt by the blast.
        if (c->transform->IsChildOf(transform)) continue;
        const Bounds b = c->bounds();
        // Clamping the centre to the box gives its nearest point, and a distance of 0 when the
        // centre lies inside. The box stands in for the collider's exact shape.
        const Vector3 nearest = Vector3::Max(b.min(), Vector3::Min(centre, b.max()));
        const float distance = Vector3::Distance(centre, nearest);
        const Transform* root = c->transform->root();
        auto same = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.root == root; });
        if (same == targets.end()) targets.push_back({c->gameObject, root, distance});
        else if (distance < same->distance) *same = {c->gameObject, root, distance};
    }
    for (const Target& t : targets) {
        if (!t.object) continue;
        // Damage falls off linearly: 100 damage with radius 6 at distance 1.5 gives a factor of
        // 0.75, so 75. A radius of zero gives full damage.
        const float falloff = blastRadius > 0.0f ? 1.0f - Mathf::Clamp01(t.distance / blastRadius) : 1.0f;
        t.object->SendMessageUpwards("ApplyDamage", damage * falloff, SendMessageOptions::DontRequireReceiver);
    }
    Destroy(gameObject);
}
