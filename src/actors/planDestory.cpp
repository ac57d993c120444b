/*
 * Runs two parts of level 3 that both depend on the shared kill count, LevelManger::EnemyLength.
 * LateUpdate applies the slow pace, the hunt and the blur while the count is 1. A trigger contact
 * while it is 0 starts Crash, a timed cut-scene that ends in a lost mission. References left empty
 * in the inspector are skipped.
 */
#include "actors/planDestory.h"

#include "actors/ObjectSocut.h"
#include "actors/Roatation.h"
#include "core/GameManager.h"
#include "core/TimeHold.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"
#include "engine/render/CameraFilters.h"
#include "kits/character/AI.h"
#include "kits/paths/PathCreator.h"
#include "kits/paths/PathFollower.h"
#include "sniper/LevelManger.h"

using namespace engine;

LS_REGISTER(planDestory)
void planDestory::Reflect(TypeBuilder<planDestory>& t) {
    t.LS_FIELD(BLast)
        .LS_FIELD(path)
        .LS_FIELD(objconn)
        .LS_FIELD(rotater)
        .LS_FIELD(Fire)
        .LS_FIELD(CUtScenCamera)
        .LS_FIELD(canves)
        .LS_FIELD(enemy)
        .LS_FIELD(mainCamera);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The helicopter that falls, looked up anew after every wait: the holder may be gone by then.
GameObject* FallingHeli(const Ref<GameObject>& holder) {
    ObjectSocut* socket = holder ? holder->GetComponent<ObjectSocut>() : nullptr;
    return socket ? socket->pheli3.get() : nullptr;
}

}  // namespace

void planDestory::LateUpdate() {
    // The level test covers this method only; the trigger below does not check it.
    if (GameManager::Instance()->CurrentLevel != 3) return;
    FocusBlur* blur = mainCamera ? mainCamera->GetComponent<FocusBlur>() : nullptr;
    // These settings are applied again every frame while the count is 1, so a pace set elsewhere
    // is overwritten.
    if (LevelManger::EnemyLength == 1) {
        if (AI* hunter = enemy ? enemy->GetComponent<AI>() : nullptr) hunter->huntPlayer = true;
        // The pace of play: a pause or the result panel's freeze keeps holding over it.
        TimeHold::SetPace(0.5f);
        if (blur) blur->SetEnabled(true);
    } else if (blur) {
        // The half speed stays after the second kill; only the blur goes.
        blur->SetEnabled(false);
    }
}

void planDestory::OnTriggerEnter(Collider*) {
    if (LevelManger::EnemyLength == 0) StartCoroutine(Crash());
}

// The steps are spaced by waits of 1, 1 and 5 s, so the loss is reported about 7 s after the
// contact.
Routine planDestory::Crash() {
    Show(BLast, true);
    Show(CUtScenCamera, true);
    Show(canves, false);
    co_await WaitForSeconds{1.0f};

    // The rotor's spin is a component of its own, so it has to be stopped separately from the
    // flight.
    if (Roatation* rotor = rotater ? rotater->GetComponent<Roatation>() : nullptr) rotor->SetEnabled(false);
    if (GameObject* heli = FallingHeli(objconn))
        if (auto* body = heli->GetComponent<Rigidbody>()) body->useGravity = true;
    Show(Fire, true);
    co_await WaitForSeconds{1.0f};

    Show(Fire, true);
    if (GameObject* heli = FallingHeli(objconn))
        if (auto* follower = heli->GetComponent<PathFollower>()) {
            follower->speed = 10.0f;
            // The follower is moved onto the path of the fall; without a PathCreator on `path` it
            // gets null.
            follower->pathCreator = path ? path->GetComponent<PathCreator>() : nullptr;
        }
    co_await WaitForSeconds{5.0f};

    // The cut-scene camera goes off before the loss is reported, and the canvas hidden at the
    // start comes back after it.
    Show(CUtScenCamera, false);
    GameManager::Instance()->GameLoose(1);
    Show(canves, true);
    co_await WaitForSeconds{5.0f};
}
