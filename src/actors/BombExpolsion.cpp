#include "actors/BombExpolsion.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(BombExpolsion)
void BombExpolsion::Reflect(TypeBuilder<BombExpolsion>& t) {
    t.base<MonoBehaviour>()
        .field<&BombExpolsion::expolsion>("expolsion")
        .field<&BombExpolsion::Door>("Door")
        .field<&BombExpolsion::CameraLevel5>("CameraLevel5")
        .field<&BombExpolsion::LookTrackPad>("LookTrackPad");
}

void BombExpolsion::OnEnable() {
    // Placed by its own offsets under the charge.
    if (expolsion) Instantiate(expolsion.get(), transform, false);
    StartCoroutine(OpenTheWay());
}

Routine BombExpolsion::OpenTheWay() {
    co_await WaitForSeconds{1.5f};
    if (Door) Door->SetActive(false);
    if (CameraLevel5) CameraLevel5->SetActive(false);
    if (LookTrackPad) LookTrackPad->SetActive(true);
}
