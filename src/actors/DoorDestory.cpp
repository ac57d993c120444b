/*
 * Runs the breach as timed coroutines. Start resets the shared flag and has the partner's first
 * line spoken two seconds later; a collider tagged "box" entering the trigger starts the sequence
 * that frees the partner, raises the flag, shows the bomb and speaks the other two lines.
 */
#include "actors/DoorDestory.h"

#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"
#include "kits/character/AI.h"
#include "menus/LevelMenu.h"

using namespace engine;

LS_REGISTER(DoorDestory)
void DoorDestory::Reflect(TypeBuilder<DoorDestory>& t) {
    t.LS_FIELD(NPCGOOD)
        .LS_FIELD(bomb)
        .LS_FIELD(follow)
        .LS_FIELD(lead)
        .LS_FIELD(letsgo)
        .LS_FIELD(otherfx);
}

void DoorDestory::Start() {
    // A new door scene starts with the partner waiting and the controls held back.
    play = false;
    // A found object replaces the scene's reference; otherwise that reference stays.
    if (GameObject* soldier = GameObject::Find("SoldierGoodNPC")) NPCGOOD = soldier;
    otherfx = static_cast<AudioSource*>(World::Get().FindObjectOfType(AudioSource::StaticType()));
    StartCoroutine(CallPartner());
}

void DoorDestory::Say(const Asset<AudioClip>& line) {
    if (otherfx) otherfx->PlayOneShot(line, 1.0f);
}

Routine DoorDestory::CallPartner() {
    co_await WaitForSeconds{2.0f};
    Say(follow);
}

void DoorDestory::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject->CompareTag("box")) StartCoroutine(Breach());
}

// Counted from the contact, the partner follows and play is set at 3 s, the bomb, the menu call
// and letsgo come at 4 s, and lead at 6 s.
Routine DoorDestory::Breach() {
    co_await WaitForSeconds{3.0f};
    if (AI* partner = NPCGOOD ? NPCGOOD->GetComponentInChildren<AI>(true) : nullptr) {
        partner->patrolOnce = false;
        partner->followPlayer = true;
    }
    play = true;
    co_await WaitForSeconds{1.0f};
    if (bomb) bomb->SetActive(true);
    if (LevelMenu::levelMenu) LevelMenu::levelMenu->active();
    Say(letsgo);
    co_await WaitForSeconds{2.0f};
    Say(lead);
}
