#pragma once
// The scene's bullet-camera preset. Whenever a flying bullet finds a hit zone on its path the
// aim lock comes on, so the rifle keeps riding that bullet.
#include "kits/bulletcam/AS_ActionPreset.h"

class follow : public AS_ActionPreset {
    LS_OBJECT(follow, AS_ActionPreset)
public:
    // The aim lock: the crosshair was on a target at the shot, or the bullet found one since.
    static inline bool followChk = false;

    void FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
};
