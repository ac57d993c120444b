/*
 * Halts the helicopter when it enters one of two stop zones, told apart by the name of the zone's
 * own object. Entering a zone disables the path follower and sets the shared flags so that just
 * one of them is true. The first zone also starts a timed routine that may set the helicopter
 * going again.
 */
#include "actors/PlanStop.h"

#include "actors/ObjectSocut.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "kits/paths/PathFollower.h"
#include "sniper/LevelManger.h"

using namespace engine;

LS_REGISTER(PlanStop)
void PlanStop::Reflect(TypeBuilder<PlanStop>& t) { t.LS_FIELD(objconn); }

PathFollower* PlanStop::HeliFollower() const {
    ObjectSocut* socket = objconn ? objconn->GetComponent<ObjectSocut>() : nullptr;
    if (!socket || !socket->Pheli) return nullptr;
    return socket->Pheli->GetComponent<PathFollower>();
}

void PlanStop::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Heli")) return;
    const std::string& own = gameObject->name;
    if (own == "Stopp1") {
        Log::Info("HeliColl");
        if (PathFollower* follower = HeliFollower()) follower->SetEnabled(false);
        Stop1 = true;
        Stop2 = false;
        StartCoroutine(WaitAtFirstStop());
    } else if (own == "Stop 2") {
        Log::Info("HeliColl2");
        if (PathFollower* follower = HeliFollower()) follower->SetEnabled(false);
        Stop1 = false;
        Stop2 = true;
    }
}

Routine PlanStop::WaitAtFirstStop() {
    // The waits add up, so the kill count is looked at 2 s and 8 s after the stop. The follower is
    // fetched anew each time, since the helicopter may be gone after a wait.
    for (float wait : {2.0f, 6.0f}) {
        co_await WaitForSeconds{wait};
        if (LevelManger::EnemyLength == 2)
            if (PathFollower* follower = HeliFollower()) follower->SetEnabled(true);
    }
    co_await WaitForSeconds{9.0f};
}
