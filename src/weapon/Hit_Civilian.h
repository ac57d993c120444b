#pragma once
// The hit zone of a civilian. Shooting one stops it where it stands, stops every civilian
// from walking, and fails the mission 2.8 s of game time later.
#include "kits/bulletcam/AS_BulletHiter.h"

class Hit_Civilian : public AS_BulletHiter {
    LS_OBJECT(Hit_Civilian, AS_BulletHiter)
public:
    // A civilian has been shot in this mission.
    static inline bool CivilianDead = false;

    void Start() override;
    void Update() override;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;

    // The delayed end of the mission after the shot.
    void CivilianKilled();

private:
    engine::GameObject* Root() const;
};
