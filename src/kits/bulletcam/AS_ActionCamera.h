#pragma once
// The cinematic camera of the bullet-camera kit. While enabled it either rides a target (the
// bullet) at `Offset`, given in the target's own axes, easing round to that place and looking
// at the target or at a chosen point, or circles a point (the impact) for a while and then switches itself off.
// Enabling and disabling it switches its view camera with it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

class AS_ActionCamera : public engine::MonoBehaviour {
    LS_OBJECT(AS_ActionCamera, engine::MonoBehaviour)
public:
    engine::Vector3 Offset{0.0f, 0.3f, -1.5f};
    float FollowDamping = 12.0f;  // per second of game time; higher keeps closer
    float OrbitDistance = 3.0f;
    float OrbitHeight = 0.8f;
    float OrbitSpeed = 40.0f;     // degrees per real second: the impact is often frozen in time
    engine::Ref<engine::Camera> ViewCamera;  // the camera on this object when empty

    enum class Mode { Idle, Following, Orbiting };

    // Rides the target; switches the camera on (placed at the offset at once) if it was off.
    void Follow(engine::Transform* target);
    // While following, look at this point instead of the target.
    void LookAtPoint(engine::Vector3 point);
    // Circles the point for `seconds` of real time, then switches off.
    void Orbit(engine::Vector3 point, float seconds);
    void Activate() { SetEnabled(true); }
    void Deactivate() { SetEnabled(false); }

    Mode mode() const { return mode_; }
    engine::Transform* target() const { return target_.get(); }
    engine::Vector3 orbitPoint() const { return point_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Vector3 WantedOffset() const;
    engine::Camera* View();

    engine::Ref<engine::Transform> target_;
    Mode mode_ = Mode::Idle;
    engine::Vector3 relative_;  // camera position minus the target's, while following
    engine::Vector3 point_;
    bool lookAtPoint_ = false;
    float angle_ = 0.0f;      // degrees round the orbit point
    float orbitLeft_ = 0.0f;  // real seconds
};
