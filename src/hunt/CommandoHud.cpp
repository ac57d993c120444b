/*
 * Drives three UI references from the current view and weapon, once a frame in Update. A ray from
 * the main camera finds what lies ahead, LivingTarget turns that hit into yes or no, and the
 * answer picks the reticle colour. The weapon texts come from the player's PlayerWeapons through
 * AmmoText. Player, camera and UI elements may each be absent, and the part that needs one is then
 * skipped or blanked.
 */
#include "hunt/CommandoHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(CommandoHud)
void CommandoHud::Reflect(TypeBuilder<CommandoHud>& t) {
    t.LS_FIELD(reticle)
        .LS_FIELD(weaponText)
        .LS_FIELD(ammoText)
        .LS_FIELD(onTarget)
        .LS_FIELD(offTarget)
        .LS_FIELD(range);
}

// The walk stops at the first CharacterDamage found going upwards, so a dead character answers
// false even if another sits higher up. A null `hit` also answers false.
bool CommandoHud::LivingTarget(const GameObject* hit) {
    // Hit zones sit below the character that owns the hit points.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (const CharacterDamage* d = t->gameObject->GetComponent<CharacterDamage>()) return !d->dead();
    return false;
}

std::string CommandoHud::AmmoText(const WeaponBehavior& weapon) {
    switch (weapon.kind) {
        case WeaponKind::HitScan: return std::to_string(weapon.bulletsLeft) + " / " + std::to_string(weapon.ammo);
        case WeaponKind::Grenade: return std::to_string(weapon.ammo);
        case WeaponKind::Melee: break;
    }
    return {};
}

void CommandoHud::Update() {
    const FPSPlayer* player = FPSPlayer::instance.get();
    const Camera* camera = Camera::main();
    if (reticle) {
        // Starts false so that with no camera the reticle still gets a colour, `offTarget`,
        // instead of keeping the last one.
        bool on = false;
        if (camera) {
            const Transform* eye = camera->transform;
            RaycastHit hit;
            const Transform* own = player ? player->transform : nullptr;
            on = WeaponBehavior::NearestHit(eye->position(), eye->forward(), range, Physics::DefaultRaycastLayers, own,
                                            hit) &&
                 hit.collider && LivingTarget(hit.collider->gameObject);
        }
        reticle->color = on ? onTarget : offTarget;
    }
    const PlayerWeapons* weapons = player ? player->GetComponent<PlayerWeapons>() : nullptr;
    const WeaponBehavior* inHand = weapons ? weapons->current() : nullptr;
    // An empty hand writes an empty string, so the name of a weapon put away does not linger.
    if (weaponText) weaponText->text = inHand ? inHand->weaponName : "";
    if (ammoText) ammoText->text = inHand ? AmmoText(*inHand) : "";
}
