/*
 * Enabling the object spawns the blast at once and starts a coroutine that switches the other
 * objects 1.5 seconds later.
 */
#include "actors/BombExpolsion.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(BombExpolsion)
void BombExpolsion::Reflect(TypeBuilder<BombExpolsion>& t) {
    t.LS_FIELD(expolsion)
        .LS_FIELD(Door)
        .LS_FIELD(CameraLevel5)
        .LS_FIELD(LookTrackPad);
}

void BombExpolsion::OnEnable() {
    // Placed by its own offsets under the charge.
    if (expolsion) Instantiate(expolsion.get(), transform, false);
    StartCoroutine(OpenTheWay());
}

Routine BombExpolsion::OpenTheWay() {
    co_await WaitForSeconds{1.5f};
    // Each reference is optional; an empty one skips only its own step.
    if (Door) Door->SetActive(false);
    if (CameraLevel5) CameraLevel5->SetActive(false);
    if (LookTrackPad) LookTrackPad->SetActive(true);
}
