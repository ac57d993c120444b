/*
 * Looks ahead of the bullet on each physics step and decides whether the camera stays with it. A
 * hit zone within 2000 units opens a check at 30 units, and a zone there opens the impact check.
 * Meeting anything other than a zone clears follow::followChk, which also ends these checks until
 * the flag is set again.
 */
#include "weapon/bulletRayHit.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/bulletcam/AS_BulletHiter.h"
#include "sniper/GamePlayUIManager.h"
#include "weapon/Gun.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

using namespace engine;

LS_REGISTER(bulletRayHit)
void bulletRayHit::Reflect(TypeBuilder<bulletRayHit>& t) {
    t.LS_FIELD(firstDetecte)
        .LS_FIELD(runningDetect);
}

namespace {

bool IsZone(const RaycastHit& hit) {
    return hit.collider && hit.collider->gameObject->GetComponent<AS_BulletHiter>() != nullptr;
}

// The bullet goes on alone; with `detach` the camera is also left standing where it is.
void DropCamera(bool detach) {
    if (detach) Gun::camDetachChk = true;
    follow::followChk = false;
}

}  // namespace

void bulletRayHit::FixedUpdate() {
    if (!follow::followChk) return;
    const Vector3 from = transform->position();
    const Vector3 ahead = transform->forward();
    RaycastHit hit;

    if (!firstDetecte) {
        // A ray that meets nothing decides nothing; the search repeats on the next step.
        if (Physics::Raycast(from, ahead, hit, 2000.0f, Physics::AllLayers)) {
            if (IsZone(hit)) firstDetecte = true;
            else DropCamera(false);
        }
        // DropCamera may have cleared the flag just above, so it is read again before going on.
        if (!follow::followChk) return;
    }
    // Not an else branch: a bullet that starts close to its target can pass through all the stages
    // in one step.
    if (firstDetecte) {
        if (Physics::Raycast(from, ahead, hit, 30.0f, Physics::AllLayers)) {
            if (IsZone(hit)) runningDetect = true;
            else DropCamera(true);
        }
        if (!follow::followChk) return;
    }
    if (runningDetect) ImpactCheck();
}

void bulletRayHit::ImpactCheck() {
    const Vector3 from = transform->position();
    const Vector3 ahead = transform->forward();
    RaycastHit hit;

    // This short ray only tells that something is within 1 unit; which collider counts is settled
    // by the query below.
    if (Physics::Raycast(from, ahead, hit, 1.0f, Physics::AllLayers)) {
        // The collider the bullet is about to strike: the nearest along the line. The all-hits
        // query keeps no order, and what lies behind the target (a street, a wall) is no hit.
        const auto all = Physics::RaycastAll(from, ahead, 2000.0f, Physics::AllLayers);
        const auto nearest = std::min_element(all.begin(), all.end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance < b.distance;
        });
        // An empty result leaves no collider, and the reward is skipped.
        const Collider* struck = nearest == all.end() ? nullptr : nearest->collider;
        // The flag is static, so the 2000 coins are paid once until it is reset, however many
        // steps or bullets see the target.
        if (struck && (struck->CompareTag("Head") || struck->CompareTag("Body")) && !Bullet_hitted) {
            GamePlayUIManager* ui = GamePlayUIManager::instance.get();
            if (ui && ui->hitText) ui->hitText->SetActive(true);
            if (ui && ui->ScoreText) ui->ScoreText->SetActive(true);
            PlayerPrefs::SetInt(PrefsKeys::Coins, PlayerPrefs::GetInt(PrefsKeys::Coins) + 2000);
            if (ui) ui->hitText_Off();
            Bullet_hitted = true;
        }
    }

    if (Physics::Raycast(from, ahead, hit, 10.0f, Physics::AllLayers)) {
        if (IsZone(hit)) {
            // Asked for again on every step with a zone within 10 units, which pulls the pace back
            // to 0.015 each time. After the last request, a length of 400 lets it rise by just
            // 0.0025 per real second.
            if (bulletDetector* d = bulletDetector::instance.get(); d && d->time) d->time->DoSlowotion(0.015f, 400.0f);
        } else {
            DropCamera(true);
        }
    }
}
