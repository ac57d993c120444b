/*
 * Decides once, on creation, whether the range stays, and if so moves the player to its start
 * point.
 */
#include "hunt/ShootingRange.h"

#include "core/PrefsKeys.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ShootingRange)
void ShootingRange::Reflect(TypeBuilder<ShootingRange>& t) {
    t.LS_FIELD(playerPostion)
        .LS_FIELD(playerPoint);
}

void ShootingRange::Awake() {
    // Any value but 0 removes the range and leaves the player where the scene put it.
    if (PlayerPrefs::GetInt(PrefsKeys::Instr) != 0) {
        gameObject->SetActive(false);
        return;
    }
    gameObject->SetActive(true);
    // With a reference missing the range still shows; only the move is skipped.
    if (!playerPostion || !playerPoint) {
        Log::Error("ShootingRange on '" + gameObject->name + "' has no playerPostion or playerPoint in the inspector !");
        return;
    }
    const Transform* point = playerPoint->transform();
    playerPostion->transform()->SetPositionAndRotation(point->position(), point->rotation());
}
