#pragma once
// The game's own health pool, for what the rifle kit's damage receiver does not cover: the
// player of some missions, vehicles, animals. Bullets send "ApplyDamage", laser turrets send
// "Damage"; the object's tag decides what its death means ("Player" fails the mission,
// "Enemy" plays its death sound). A pool dies once: later hits change nothing.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"
#include "engine/ui/Graphic.h"

class DamageCharacter : public engine::MonoBehaviour {
    LS_OBJECT(DamageCharacter, engine::MonoBehaviour)
public:
    float TotalHealth = 100.0f;
    float currentHealth = 100.0f;
    engine::Ref<engine::GameObject> DeathObject;  // left in the object's place when it dies
    engine::Ref<engine::Image> HealthBar;         // the filled image; its parent is the whole bar
    engine::Asset<engine::AudioClip> hitsound;
    engine::Asset<engine::AudioClip> deadSound;
    engine::Ref<engine::AudioSource> audioSource;
    bool PlayerDied = false;

    void Start() override;
    void ApplyDamage(float damage);
    void Damage(float damage);
    void Death();

    bool dead() const { return dead_; }

private:
    void ShowBar(bool on);
    void Lose(float damage);
    void PlayOnce(const engine::Asset<engine::AudioClip>& clip);

    bool dead_ = false;
};
