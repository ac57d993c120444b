/*
 * Swaps the player out for a death camera on enable and, through a delayed call by method name,
 * brings the player back and switches the camera object off.
 */
#include "sniper/DeathAnimCall.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(DeathAnimCall)
void DeathAnimCall::Reflect(TypeBuilder<DeathAnimCall>& t) {
    t.LS_FIELD(Deathcam)
        .LS_FIELD(player)
        .LS_METHOD(DeathCameraOff);
}

void DeathAnimCall::OnEnable() {
    if (!player) player = GameObject::FindWithTag("Player");
    if (player) player->SetActive(false);
    Invoke("DeathCameraOff", 2.2f);
}

void DeathAnimCall::DeathCameraOff() {
    if (player) player->SetActive(true);
    if (Deathcam) Deathcam->SetActive(false);
}
