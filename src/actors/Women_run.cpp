/*
 * Watches the partner's walker each frame and, once it is enabled, schedules this character's own
 * run. Running then enables this character's walker through RunSwitch, and that ends the polling.
 */
#include "actors/Women_run.h"

#include "actors/Nav_Move.h"
#include "actors/RunSwitch.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(Women_run)
void Women_run::Reflect(TypeBuilder<Women_run>& t) {
    t.LS_FIELD(Enemy).LS_METHOD(Running);
}

void Women_run::Update() {
    GameObject* partner = Enemy.get();
    if (!partner) return;
    const Nav_Move* theirs = partner->GetComponent<Nav_Move>();
    if (!theirs || !theirs->enabled()) return;
    const Nav_Move* mine = GetComponent<Nav_Move>();
    if (mine && mine->enabled()) return;
    // One pending call does what several would.
    if (IsInvoking("Running")) return;
    Invoke("Running", 0.2f);
}

void Women_run::Running() {
    Animator* animator = GetComponent<Animator>();
    // The animator may sit on a child model instead of on the character itself.
    if (!animator) animator = GetComponentInChildren<Animator>();
    RunSwitch::On(*gameObject, animator);
}
