#pragma once
// The first-person player's look: turns the camera from the player's InputControl look input
// with smoothing, recoil and angle limits, and holds the game's target lock. At the start of
// some levels the mission controller asks for a lock onto a given enemy; while zoomed in far
// enough (zoom slider at 20 or less) the camera locks onto the "Flesh" body it rests on, with a
// sound and a lock marker. It also warns when the aim rests on a "Hostage".
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"

class FPSPlayer;
class GameController;
class InputControl;

class SmoothMouseLook : public engine::MonoBehaviour {
    LS_OBJECT(SmoothMouseLook, engine::MonoBehaviour)
public:
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;  // in use; the kit changes it while zoomed
    float minimumX = -360.0f, maximumX = 360.0f;  // yaw limits, degrees
    float minimumY = -85.0f, maximumY = 85.0f;    // pitch limits, degrees
    float smoothSpeed = 0.35f;
    float rotationX = 0.0f, rotationY = 0.0f;  // accumulated yaw and pitch
    float recoilX = 0.0f, recoilY = 0.0f;      // pushed by the kit's weapons
    float inputY = 0.0f;                       // pitch with recoil, read by the kit
    float horizontalDelta = 0.0f;              // yaw change of this frame, read by the kit
    float playerMovedTime = 0.0f;              // game time of a forced move: no smoothing for 0.1 s
    engine::Quaternion xQuaternion, yQuaternion, originalRotation;
    bool dzAiming = false;            // dead-zone aiming: look input does not turn the camera
    bool invertVerticalLook = false;
    bool thirdPerson = false;         // the camera's rotation is left to the kit
    engine::Ref<engine::GameObject> CamMoveUI;  // the on-screen look control
    engine::Ref<engine::Image> targetLockText;  // the lock marker
    engine::Ref<engine::AudioSource> TargetClip;
    engine::Ref<engine::AudioSource> EnemyDownClip;
    engine::Ref<engine::Text> DontShootText;    // the hostage warning
    engine::Ref<engine::GameObject> enemy;      // the level start's lock
    engine::Ref<GameController> GC;

    // A target is locked: the camera keeps looking at it.
    static inline bool EnemyLocked = false;
    static inline engine::Ref<engine::GameObject> lockedEnemy;
    // The lock display is up and comes down on the first free frame.
    static inline bool UICheck = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Plays the enemy-down sound, then 3 s of game time later frees the look.
    void LockReset();

    // The remainder of angle / 360 (keeping its sign), clamped to min..max.
    static float ClampAngle(float angle, float min, float max);

private:
    engine::Routine LockResetSequence();
    void LookAtObject(const engine::GameObject* target);

    engine::Ref<InputControl> input_;
    engine::Ref<FPSPlayer> fps_;
    bool startLockDone_ = false;
};
