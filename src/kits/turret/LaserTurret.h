#pragma once
// The turret kit's laser: a beam along the turret's forward (drawn with a LineRenderer) that
// sends "Damage" with `damage` to whatever it hits, `rate` times a second while it stays on
// the target. The first hit of a new contact is damaged at once.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/LayerMask.h"

class LaserTurret : public engine::MonoBehaviour {
    LS_OBJECT(LaserTurret, engine::MonoBehaviour)
public:
    float damage = 10.0f;
    float rate = 2.0f;        // damage messages per second
    float range = 100.0f;
    bool firing = true;
    engine::LayerMask layerMask = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::Transform> muzzle;      // the beam's start; the turret itself if unset
    engine::Ref<engine::LineRenderer> beam;     // the own LineRenderer if unset

    void Start() override;
    void Update() override;

    // What the beam touched in the last frame (null: nothing).
    engine::Collider* target() const { return target_.get(); }
    engine::Vector3 beamEnd() const { return beamEnd_; }

private:
    engine::Ref<engine::Collider> target_;
    engine::Vector3 beamEnd_;
    float nextDamage_ = 0.0f;  // scaled time of the next damage to the same target
};
