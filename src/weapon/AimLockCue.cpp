/*
 * Reads a lock state from the reticle's colour each LateUpdate and mirrors it in a sprite and a
 * label.
 */
#include "weapon/AimLockCue.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(AimLockCue)
void AimLockCue::Reflect(TypeBuilder<AimLockCue>& t) {
    t.LS_FIELD(reticle)
        .LS_FIELD(lockedSprite)
        .LS_FIELD(lockedText);
}

void AimLockCue::Start() {
    // The sprite set at this moment is the one restored whenever there is no lock.
    if (reticle) freeSprite_ = reticle->sprite;
}

bool AimLockCue::Locked() const {
    const Image* aim = reticle.get();
    // The same test the rifle makes before following a shot.
    if (!aim || !aim->gameObject->activeInHierarchy()) return false;
    const Color c = aim->color;
    // The comparison is exact: green at 0.99 or a half-faded reticle is no lock.
    return c.r == 0.0f && c.g == 1.0f && c.b == 0.0f && c.a == 1.0f;
}

void AimLockCue::LateUpdate() {
    const bool locked = Locked();
    if (Image* aim = reticle.get()) aim->sprite = locked && !lockedSprite.empty() ? lockedSprite : freeSprite_;
    if (lockedText) lockedText->SetActive(locked);
}
