#include "actors/Charactor_Run_AI.h"

#include "actors/RunSwitch.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "weapon/Gun.h"

using namespace engine;

LS_REGISTER(Charactor_Run_AI)
void Charactor_Run_AI::Reflect(TypeBuilder<Charactor_Run_AI>& t) {
    t.LS_FIELD(_charactor);
}

void Charactor_Run_AI::Start() {
    _charactor = GetComponent<Animator>();
    if (!_charactor) _charactor = GetComponentInChildren<Animator>();
    target_ = GetComponentInParent<DamageManager>();
}

bool Charactor_Run_AI::Dead() const {
    const DamageManager* target = target_.get();
    return target && target->dead();
}

void Charactor_Run_AI::Update() {
    if (stopped_ || !Dead()) return;
    // A dead target runs no further: its body stays where the shot found it.
    stopped_ = true;
    RunSwitch::Off(*gameObject, _charactor.get());
}

void Charactor_Run_AI::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Player") || Dead()) return;
    RunSwitch::On(*gameObject, _charactor.get());
    if (Gun* gun = Gun::instance.get()) gun->Zooming = false;
}

void Charactor_Run_AI::OnTriggerExit(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Fail")) return;
    // A dead target hidden inside the volume leaves it too: it has not got away. Nor does a
    // level already won or lost take another reason.
    if (Dead()) return;
    GamePlayUIManager* ui = GamePlayUIManager::instance.get();
    if (!ui || ui->decided()) return;
    ui->Level_Failed();
    if (ui->failedText) ui->failedText->text = "Target Got away\u2026";
}
