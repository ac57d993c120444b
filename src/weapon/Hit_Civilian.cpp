/*
 * Turns a shot at a civilian into a halted body and a delayed mission failure. OnHit raises the
 * static CivilianDead flag, which all instances share, and stops the struck civilian; the others
 * see the flag in Update and switch off their own agents. Invoke reaches CivilianKilled by its
 * name as a string, so a rename must change both.
 */
#include "weapon/Hit_Civilian.h"

#include "actors/Civilian_run_AI.h"
#include "actors/Nav_Move.h"
#include "engine/anim/Animator.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/reflect/Register.h"
#include "kits/paths/WaypointMover.h"
#include "sniper/GamePlayUIManager.h"

using namespace engine;

LS_REGISTER(Hit_Civilian)
void Hit_Civilian::Reflect(TypeBuilder<Hit_Civilian>& t) {
    t.LS_METHOD(CivilianKilled);
}

GameObject* Hit_Civilian::Root() const { return RootObject ? RootObject.get() : transform->root()->gameObject; }

// The flag is static and outlasts the objects, so it is cleared here or a shot in one mission
// would stop the civilians of the next.
void Hit_Civilian::Start() { CivilianDead = false; }

void Hit_Civilian::Update() {
    if (!CivilianDead) return;
    if (NavMeshAgent* agent = Root()->GetComponent<NavMeshAgent>(); agent && agent->enabled()) agent->SetEnabled(false);
}

void Hit_Civilian::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    CivilianDead = true;
    GameObject* root = Root();
    if (NavMeshAgent* agent = root->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    if (Nav_Move* walker = root->GetComponent<Nav_Move>()) walker->SetEnabled(false);
    if (Civilian_run_AI* runner = root->GetComponent<Civilian_run_AI>()) runner->SetEnabled(false);
    if (Animator* body = root->GetComponentInChildren<Animator>()) {
        body->SetBool("Died", true);
        body->SetBool("Run", false);
    }
    if (WaypointMover* route = root->GetComponent<WaypointMover>()) route->Stop();
    Invoke("CivilianKilled", 2.8f);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Civilian::CivilianKilled() {
    GamePlayUIManager* ui = GamePlayUIManager::instance.get();
    // A level won before the shot's delayed end is not lost afterwards.
    if (!ui || ui->decided()) return;
    ui->Level_Failed();
    if (ui->failedText) ui->failedText->text = "You Killed the Civilian\u2026!";
}
