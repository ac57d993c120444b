#pragma once
// The character kit's camera: sits at the player's eye and turns with the look input of the
// player's InputControl (yaw turns the player's body too), through the player's look settings
// (LookSettings: sensitivity, invert Y, the scope's sensitivity, the unzoomed field of view). With `lookFromInput` off the
// camera's turning is left to another component and only its position and the body's yaw
// follow here.
//
// The driver's `aim` turns this view, as a drag on the look pad would.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class CameraControl : public engine::MonoBehaviour {
    LS_OBJECT(CameraControl, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> playerObj;  // carries InputControl and FPSPlayer
    bool lookFromInput = true;
    float sensitivity = 4.0f;        // degrees per unit of look input
    float zoomSensitivity = 0.35f;   // multiplier while zoomed, when no zoomed field of view is set
    float minimumPitch = -85.0f;
    float maximumPitch = 85.0f;
    float zoomFieldOfView = 0.0f;    // field of view while zoomed; 0 leaves it to the game
    float yaw = 0.0f;                // degrees, about the up axis
    float pitch = 0.0f;              // degrees, positive looks up

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Turns the view (and the body's yaw) onto `point` now; false when the eye is on it.
    bool LookAt(engine::Vector3 point);

private:
    void Pose();
    float ZoomLook() const;

    float normalFieldOfView_ = 60.0f;
};
