/*
 * Keeps a health pool that two entry points, ApplyDamage and Damage, drain through Lose. Lose
 * updates the bar and calls Death when the pool is empty. The dead_ flag guards all three public
 * calls, so one object dies once.
 */
#include "weapon/DamageCharacter.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Register.h"
#include "sniper/GamePlayUIManager.h"

using namespace engine;

LS_REGISTER(DamageCharacter)
void DamageCharacter::Reflect(TypeBuilder<DamageCharacter>& t) {
    t.LS_FIELD(TotalHealth)
        .LS_FIELD(currentHealth)
        .LS_FIELD(DeathObject)
        .LS_FIELD(HealthBar)
        .LS_FIELD(hitsound)
        .LS_FIELD(deadSound)
        .LS_FIELD(audioSource)
        .LS_FIELD(PlayerDied)
        .LS_METHOD(ApplyDamage)
        .LS_METHOD(Damage)
        .LS_METHOD(Death);
}

void DamageCharacter::Start() {
    PlayerDied = false;
    currentHealth = TotalHealth;
    // The test avoids dividing by zero: a pool with no total shows an empty bar.
    if (HealthBar) HealthBar->SetFillAmount(TotalHealth > 0.0f ? currentHealth / TotalHealth : 0.0f);
}

void DamageCharacter::PlayOnce(const Asset<AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// Switches the image's parent so that the whole bar goes with it, or the image alone when it has
// no parent.
void DamageCharacter::ShowBar(bool on) {
    if (!HealthBar) return;
    Transform* parent = HealthBar->transform->parent();
    GameObject* bar = parent ? parent->gameObject : HealthBar->gameObject;
    bar->SetActive(on);
}

void DamageCharacter::ApplyDamage(float damage) {
    if (dead_) return;
    // Here the hit sound is for the player alone, while Damage plays it for any tag.
    if (CompareTag("Player")) PlayOnce(hitsound);
    Lose(damage);
}

void DamageCharacter::Damage(float damage) {
    if (dead_) return;
    PlayOnce(hitsound);
    // Matches "Lion" anywhere in the object's name, with that capital.
    if (gameObject->name.find("Lion") != std::string::npos)
        if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Hit");
    Lose(damage);
}

void DamageCharacter::Lose(float damage) {
    ShowBar(true);
    // The pool stops at empty, so the bar never shows less than nothing.
    currentHealth = std::max(0.0f, currentHealth - damage);
    // With a total of 100, a hit of 30 leaves a fill of 0.7 and a hit of 130 leaves 0.
    if (HealthBar) HealthBar->SetFillAmount(TotalHealth > 0.0f ? currentHealth / TotalHealth : 0.0f);
    if (currentHealth <= 0.0f && !PlayerDied) Death();
}

void DamageCharacter::Death() {
    if (dead_) return;
    // Set before anything else, so a call arriving during the steps below returns at once.
    dead_ = true;
    ShowBar(false);
    // This does not replace the tag handling below: a "Player" with a DeathObject is swapped for
    // it and also fails the mission.
    if (DeathObject) {
        Instantiate(DeathObject.get(), transform->position(), transform->rotation());
        Destroy(gameObject);
    }
    if (CompareTag("Player")) {
        PlayOnce(deadSound);
        if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Level_Failed();
        PlayerDied = true;
    } else if (CompareTag("Enemy")) {
        PlayOnce(deadSound);
    }
}
