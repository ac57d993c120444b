#pragma once
// An aggressive animal of the Forest levels: while the mission runs it turns towards the
// player and runs at them; once close it strikes every `attackInterval` seconds by switching
// its `bite` volume (a damageGiver trigger, inactive in between) on for `strikeTime`, so each
// strike is a fresh contact.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AnimalCharge : public engine::MonoBehaviour {
    LS_OBJECT(AnimalCharge, engine::MonoBehaviour)
public:
    float runSpeed = 6.0f;         // units per second
    float turnSpeed = 240.0f;      // degrees per second
    float attackRange = 2.0f;      // stops this far from the player (ground distance)
    float attackInterval = 1.0f;   // seconds between strikes
    float strikeTime = 0.25f;      // seconds the bite volume stays on
    engine::Ref<engine::GameObject> bite;

    void Update() override;

    int strikes() const { return strikes_; }

private:
    float sinceStrike_ = 0.0f;
    float striking_ = 0.0f;
    int strikes_ = 0;
};
