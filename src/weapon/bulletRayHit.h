#pragma once
// On a followed bullet: look-ahead rays every physics step that drop the bullet camera when
// the bullet will miss, pay the score coins when it is about to strike a head or body, and
// slow time almost to a stop just before a hit zone.
#include "engine/core/Component.h"

class bulletRayHit : public engine::MonoBehaviour {
    LS_OBJECT(bulletRayHit, engine::MonoBehaviour)
public:
    bool firstDetecte = false;   // the long ray found a hit zone
    bool runningDetect = false;  // the short ray found one

    // The coins of the current followed shot have been paid.
    static inline bool Bullet_hitted = false;

    void FixedUpdate() override;

private:
    void ImpactCheck();
};
