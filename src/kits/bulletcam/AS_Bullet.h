#pragma once
// The bullet-camera kit's bullet. It sits disabled on the bullet template; enabling it launches
// the bullet from where it is along its forward direction. Every physics step it looks ahead
// for hit zones (telling the scene's camera preset what it sees) and casts the segment it
// travels, so nothing is skipped however short or long the step. On impact it tells the preset
// and the zone, sends "ApplyDamage" with `Damage` up the hit object's parents and removes
// itself; a bullet that meets nothing is removed after `LifeTime` seconds of flight.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/LayerMask.h"

class AS_ActionPreset;
class AS_BulletHiter;

class AS_Bullet : public engine::MonoBehaviour {
    LS_OBJECT(AS_Bullet, engine::MonoBehaviour)
public:
    float Speed = 300.0f;         // units per second of game time
    float LifeTime = 5.0f;        // seconds of flight before a bullet that hit nothing goes
    float GravityScale = 0.0f;    // times the physics gravity; 0 flies straight
    engine::LayerMask HitMask = engine::Physics::DefaultRaycastLayers;
    float DetectRange = 2000.0f;  // look-ahead that first finds a zone on the path
    float TargetRange = 30.0f;    // look-ahead that finds the zone about to be struck
    // The preset to tell; when empty, the scene's (see AS_ActionPreset::ScenePreset).
    engine::Ref<AS_ActionPreset> ActionPreset;

    engine::Vector3 pointShoot;   // where the flight started
    int Damage = 35;
    int HitForce = 10;

    // Called once for every bullet as it goes away: at the end of its own flight (impact or
    // time-out) just before its object is destroyed, or from OnDestroy when something else
    // destroys it first. At the end of a flight the object is still whole, so a listener can
    // take back anything it parented to the bullet.
    static inline std::vector<std::function<void(AS_Bullet&)>> onBulletDestroyed;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    bool launched() const { return launched_; }
    bool finished() const { return finished_; }
    double flightTime() const { return flight_; }
    engine::Vector3 velocity() const;
    // The preset this bullet reports to right now (null: none in the scene).
    AS_ActionPreset* preset() const;

private:
    void Launch();
    void LookAhead(engine::Vector3 from, engine::Vector3 heading);
    void Impact(const engine::RaycastHit& hit);
    void Finish();
    void FireDestroyed();
    // The nearest hit along the ray that is not part of the bullet itself.
    bool Nearest(engine::Vector3 from, engine::Vector3 direction, float length, engine::RaycastHit& out) const;
    // Something that has moved onto the bullet since the last step holds the point it flies
    // on from, where a ray finds nothing (rays do not see a surface they start behind).
    bool Inside(engine::Vector3 point, engine::Vector3 heading, engine::RaycastHit& out) const;
    engine::Vector3 PositionAt(double t) const;

    engine::Vector3 origin_;
    engine::Vector3 startVelocity_;
    engine::Vector3 gravity_;
    // What the bullet was launched inside (the shooter's own body): never struck.
    std::vector<engine::Ref<engine::Collider>> startedIn_;
    double flight_ = 0.0;  // seconds since launch, summed in double so tiny steps add up exactly
    bool launched_ = false;
    bool firstDetected_ = false;
    bool targetDetected_ = false;
    bool finished_ = false;
    bool hookFired_ = false;
};
