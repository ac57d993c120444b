#pragma once
// The bullet camera's director. A flying bullet calls the scene's preset as it goes: Shoot at
// launch, FirstDetected when its long look-ahead first finds a hit zone on its path,
// TargetDetected when the short look-ahead finds the zone it is about to strike, TargetHited
// at impact (then the zone's OnHit). Game presets override these and call the base for the
// default handling: the scene's action camera rides the bullet and then circles the hit
// point, but only while the scene has a slow-motion detector, which tells the kit that the
// bullet camera is wanted.
//
// The detector is a game component; the kit finds it by its registered type name
// (`DetectorType`), so it never needs the game's headers.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::MonoBehaviour {
    LS_OBJECT(AS_ActionPreset, engine::MonoBehaviour)
public:
    engine::Ref<AS_ActionCamera> ActionCamera;  // found in the scene when empty
    engine::Ref<engine::Component> Detector;    // found by DetectorType when empty
    std::string DetectorType = "bulletDetector";
    bool FollowEveryShot = false;  // ride every bullet from its launch, not only those on a target
    float HitViewTime = 1.5f;      // real seconds the camera circles the hit point

    // Makes this the scene's preset and finds the camera and the detector.
    virtual void Initialize();
    virtual void Shoot(AS_Bullet* bullet);
    virtual void FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void TargetHited(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);

    // True when the camera is there to drive: an action camera and a live detector.
    bool CameraReady();

    // The preset bullets report to when they name none: the one initialized last while it
    // lives, else the first in the scene.
    static AS_ActionPreset* ScenePreset();

private:
    void FindMissing();
    static inline engine::Ref<AS_ActionPreset> current_;
};
