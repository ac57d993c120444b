#include "kits/bulletcam/AS_Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"
#include "kits/bulletcam/AS_ActionPreset.h"
#include "kits/bulletcam/AS_BulletHiter.h"

using namespace engine;

namespace {

// A hit up to this far past the end of a step's segment is struck in that step, so a surface
// lying exactly where a step ends (or a rounding error beyond) is never stepped over.
constexpr float kSkin = 1e-4f;

AS_BulletHiter* ZoneOf(const RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject->GetComponentInParent<AS_BulletHiter>() : nullptr;
}

using PresetCall = void (AS_ActionPreset::*)(AS_Bullet*, AS_BulletHiter*, Vector3);

// Tells the bullet's preset, if it has one; false when the call destroyed the bullet.
bool Tell(AS_Bullet* bullet, PresetCall call, AS_BulletHiter* zone, Vector3 point) {
    Ref<AS_Bullet> self(bullet);
    if (AS_ActionPreset* p = bullet->preset()) (p->*call)(bullet, zone, point);
    return bool(self);
}

}  // namespace

LS_REGISTER(AS_Bullet)
void AS_Bullet::Reflect(TypeBuilder<AS_Bullet>& t) {
    t.LS_FIELD(Speed)
        .LS_FIELD(LifeTime)
        .LS_FIELD(GravityScale)
        .LS_FIELD(HitMask)
        .LS_FIELD(DetectRange)
        .LS_FIELD(TargetRange)
        .LS_FIELD(ActionPreset)
        .LS_FIELD(pointShoot)
        .LS_FIELD(Damage)
        .LS_FIELD(HitForce);
}

void AS_Bullet::OnEnable() {
    // Enabled again after a pause in flight, it flies on from where it was.
    if (!launched_) Launch();
}

void AS_Bullet::Launch() {
    launched_ = true;
    origin_ = transform->position();
    pointShoot = origin_;
    startVelocity_ = transform->forward() * Speed;
    gravity_ = Physics::gravity() * GravityScale;
    flight_ = 0.0;
    startedIn_.clear();
    for (Collider* c : Physics::OverlapSphere(origin_, kSkin, HitMask)) startedIn_.emplace_back(c);
    if (AS_ActionPreset* p = preset()) p->Shoot(this);
}

Vector3 AS_Bullet::velocity() const { return startVelocity_ + gravity_ * float(flight_); }

AS_ActionPreset* AS_Bullet::preset() const {
    return ActionPreset ? ActionPreset.get() : AS_ActionPreset::ScenePreset();
}

// The path is worked out from the launch in double precision rather than summed step by
// step: in deep slow motion a step moves the bullet a few hundredths of a unit, which float
// sums would round away over a long flight.
Vector3 AS_Bullet::PositionAt(double t) const {
    auto axis = [t](float o, float v, float g) { return float(double(o) + double(v) * t + 0.5 * double(g) * t * t); };
    return {axis(origin_.x, startVelocity_.x, gravity_.x), axis(origin_.y, startVelocity_.y, gravity_.y),
            axis(origin_.z, startVelocity_.z, gravity_.z)};
}

void AS_Bullet::FixedUpdate() {
    if (!launched_ || finished_ || gameObject->destroyPending()) return;
    const double dt = Time::fixedDeltaTime;
    if (dt <= 0.0) return;
    const Vector3 from = PositionAt(flight_);
    const Vector3 to = PositionAt(flight_ + dt);

    Ref<AS_Bullet> self(this);
    LookAhead(from, velocity().normalized());
    if (!self || finished_) return;

    const Vector3 travel = to - from;
    const float length = travel.magnitude();
    RaycastHit hit;
    if (flight_ > 0.0 && Inside(from, velocity().normalized(), hit)) {
        Impact(hit);
        return;
    }
    if (length > 0.0f && Nearest(from, travel / length, length + kSkin, hit)) {
        transform->SetPosition(hit.point);
        Impact(hit);
        return;
    }
    flight_ += dt;
    transform->SetPosition(to);
    if (GravityScale != 0.0f) transform->SetRotation(Quaternion::LookRotation(velocity()));
    if (flight_ >= LifeTime) Finish();
}

void AS_Bullet::LookAhead(Vector3 from, Vector3 heading) {
    RaycastHit hit;
    if (!firstDetected_) {
        if (!Nearest(from, heading, DetectRange, hit)) return;
        AS_BulletHiter* zone = ZoneOf(hit);
        if (!zone) return;  // something else is in the way; it may still move aside
        firstDetected_ = true;
        if (!Tell(this, &AS_ActionPreset::FirstDetected, zone, hit.point)) return;
    }
    if (!targetDetected_ && Nearest(from, heading, TargetRange, hit)) {
        if (AS_BulletHiter* zone = ZoneOf(hit)) {
            targetDetected_ = true;
            Tell(this, &AS_ActionPreset::TargetDetected, zone, hit.point);
        }
    }
}

void AS_Bullet::Impact(const RaycastHit& hit) {
    finished_ = true;
    Ref<AS_Bullet> self(this);
    Ref<Collider> struck(hit.collider);
    Ref<AS_BulletHiter> zone(ZoneOf(hit));
    if (zone) {
        // A bullet that covers the look-ahead ranges within one step still reports, in order,
        // the detections it flew past.
        if (!firstDetected_) {
            firstDetected_ = true;
            if (!Tell(this, &AS_ActionPreset::FirstDetected, zone, hit.point)) return;
        }
        if (!targetDetected_ && zone) {
            targetDetected_ = true;
            if (!Tell(this, &AS_ActionPreset::TargetDetected, zone, hit.point)) return;
        }
        if (zone && !Tell(this, &AS_ActionPreset::TargetHited, zone, hit.point)) return;
        if (zone && struck) zone->OnHit(hit, this);
        if (!self) return;
    }
    if (struck)
        struck->gameObject->SendMessageUpwards("ApplyDamage", Damage, SendMessageOptions::DontRequireReceiver);
    if (self) Finish();
}

void AS_Bullet::Finish() {
    finished_ = true;
    Ref<AS_Bullet> self(this);
    // Before the destroy: once it runs, everything still parented to the bullet goes with it.
    FireDestroyed();
    if (self) Destroy(gameObject);
}

void AS_Bullet::OnDestroy() { FireDestroyed(); }

void AS_Bullet::FireDestroyed() {
    if (hookFired_) return;
    hookFired_ = true;
    Ref<AS_Bullet> self(this);
    const auto listeners = onBulletDestroyed;  // a listener may subscribe or leave meanwhile
    for (const auto& listener : listeners) {
        if (!self) return;
        if (listener) listener(*this);
    }
}

bool AS_Bullet::Inside(Vector3 point, Vector3 heading, RaycastHit& out) const {
    for (Collider* c : Physics::OverlapSphere(point, kSkin, HitMask)) {
        if (c->transform->IsChildOf(transform)) continue;
        bool own = false;
        for (const Ref<Collider>& s : startedIn_) own = own || s.get() == c;
        if (own) continue;
        out = RaycastHit{};
        out.collider = c;
        out.point = point;
        out.normal = -heading;
        out.rigidbody = c->attachedRigidbody();
        out.transform = out.rigidbody ? out.rigidbody->transform : c->transform;
        return true;
    }
    return false;
}

bool AS_Bullet::Nearest(Vector3 from, Vector3 direction, float length, RaycastHit& out) const {
    bool found = false;
    for (const RaycastHit& h : Physics::RaycastAll(from, direction, length, HitMask)) {
        if (h.collider->transform->IsChildOf(transform)) continue;
        if (!found || h.distance < out.distance) {
            out = h;
            found = true;
        }
    }
    return found;
}
