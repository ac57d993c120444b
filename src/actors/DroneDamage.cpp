/*
 * Handles a hit in two phases: DamageDrone shows the explosion, stops the route and turns gravity
 * on at once, while Downed waits before it counts the kill, reports the objective and removes the
 * object.
 */
#include "actors/DroneDamage.h"

#include "core/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"
#include "kits/paths/WaypointMover.h"
#include "sniper/LevelManger.h"
#include "weapon/SmoothMouseLook.h"

using namespace engine;

LS_REGISTER(DroneDamage)
void DroneDamage::Reflect(TypeBuilder<DroneDamage>& t) {
    t.LS_FIELD(Explosion).LS_METHOD(DamageDrone);
}

void DroneDamage::DamageDrone() {
    if (Explosion) Explosion->SetActive(true);
    if (WaypointMover* route = GetComponent<WaypointMover>()) route->Stop();
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->useGravity = true;
    StartCoroutine(Downed());
}

Routine DroneDamage::Downed() {
    co_await WaitForSeconds{2.0f};
    LevelManger::EnemyLength += 1;
    // Tested after TaskComplete in case that call removes this component; the coroutine then ends
    // without touching its members.
    Ref<DroneDamage> self(this);
    GameManager::Instance()->TaskComplete();
    if (!self) co_return;
    Destroy(gameObject);
    SmoothMouseLook::EnemyLocked = false;
}
