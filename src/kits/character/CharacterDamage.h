#pragma once
// Hit points of a non-player character. "ApplyDamage" lowers them; a hit that leaves 0 or
// less kills: the character's AI, agent and animator stop, its tag becomes "Dead", it falls
// over onto its back, and no later hit counts. Its hit zones ("Head", "Body", "Enemy" tags
// below it) are tagged "Dead" too, so a corpse never lights the aim; `corpseTime` seconds
// after it has fallen the body is taken away (0 or less keeps it).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

class CharacterDamage : public engine::MonoBehaviour {
    LS_OBJECT(CharacterDamage, engine::MonoBehaviour)
public:
    float hitPoints = 100.0f;
    float fallTime = 0.6f;     // seconds to fall over
    float lieHeight = 0.3f;    // height of the origin above the feet when lying
    float corpseTime = 5.0f;   // seconds a body lies before it is taken away

    // Run once per death, after the character has been switched off.
    static inline std::vector<std::function<void(CharacterDamage&)>> onDeath;

    void ApplyDamage(float damage);
    void Update() override;

    bool dead() const { return dead_; }

private:
    void Die();
    float FeetBelowOrigin() const;

    bool dead_ = false;
    float fallen_ = 0.0f;      // 0 standing .. 1 lying
    engine::Vector3 standPosition_, liePosition_;
    engine::Quaternion standRotation_, lieRotation_;
};
