#pragma once
// A free-roaming character without a navigation mesh: every 100..499 frames it picks a new
// point and either runs there or stands idle, always turning towards the point, and falls
// under its own gravity. Driven by its capsule controller and a clip player on `Myself`.
//
// The point is drawn inside `roamArea`'s collider box when one is set (the map's ground),
// else on the 400 x 400 square round the world origin.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Asset.h"

namespace engine {
class AudioClip;
class CharacterController;
}  // namespace engine

class Enemy : public engine::MonoBehaviour {
    LS_OBJECT(Enemy, engine::MonoBehaviour)
public:
    float GravityMult = 1.0f;
    float Slip = 10.0f;  // how fast the heading turns towards the point, per second
    float Speed = 3.0f;
    engine::Ref<engine::GameObject> Myself;  // own object when empty
    std::vector<engine::Asset<engine::AudioClip>> footstepSound;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float DistanceToGround = 0.1f;
    float fallvelocity = 0.0f;  // never reset on landing
    engine::Vector3 moveDirection;
    engine::Vector3 targetPosition;
    int timethink = 0;  // frames to the next decision
    int state = 0;      // 0 run to the point, 1 stand idle
    engine::Ref<engine::CharacterController> characterController;
    bool isGrounded = false;
    engine::Ref<engine::GameObject> roamArea;  // its collider's box bounds the points

    void Start() override;
    void Update() override;

    bool GroundChecking();

private:
    void Decide();
};
