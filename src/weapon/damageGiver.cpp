/*
 * Reacts to the tagged player entering the trigger while GameStarted is set: the flash image goes
 * up, HideImage is scheduled to take it down, and the damage goes to the DamageCharacter found on
 * the same object.
 */
#include "weapon/damageGiver.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"
#include "sniper/GlobalScripts.h"
#include "weapon/DamageCharacter.h"

using namespace engine;

LS_REGISTER(damageGiver)
void damageGiver::Reflect(TypeBuilder<damageGiver>& t) {
    t.LS_FIELD(DamageHealth)
        .LS_FIELD(DamageImage)
        .LS_METHOD(HideImage);
}

void damageGiver::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Player") || !GlobalScripts::GameStarted) return;
    if (DamageImage) DamageImage->SetActive(true);
    // Scheduled by name, so renaming HideImage means changing this string as well.
    Invoke("HideImage", 1.0f);
    if (DamageCharacter* pool = other->gameObject->GetComponent<DamageCharacter>()) pool->ApplyDamage(float(DamageHealth));
}

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->SetActive(false);
}
