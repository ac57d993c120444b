/*
 * Picks the task for the current level and types it into the object's Text while a second
 * coroutine brings up the button. Both start afresh on each enable.
 */
#include "sniper/TypeWriter.h"

#include "core/GameManager.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(TypeWriter)
void TypeWriter::Reflect(TypeBuilder<TypeWriter>& t) {
    t.LS_FIELD(letterPause)
        .LS_FIELD(message)
        .LS_FIELD(textComp)
        .LS_FIELD(button);
}

const char* TypeWriter::MissionText(int mission) {
    static const char* const texts[] = {
        "Enemy has taken a  ship  hostage provide cover to the counter terrorist by killing the two enemy snipers "
        "on the ship mast.",
        "Deck is almost clear ,but there are more enemy gaurds on the ship. Jump on the ship and create safe passage "
        "for the counter terrorist forces",
        "Give cover to the helicopter , killing all  Guards on Duty .Before they blow the helicopter.",
        "Kill all the Guards down in the ship .",
        "Place a bomb on the lower decks gate , blow it open and plan a counter offensive",
    };
    // Mission 1 reads texts[0] and mission 5 reads texts[4]. For 0 or 6 the result is null, and
    // OnEnable then keeps the message it has.
    return mission >= 1 && mission <= 5 ? texts[mission - 1] : nullptr;
}

void TypeWriter::OnEnable() {
    textComp = GetComponent<Text>();
    if (const char* text = MissionText(GameManager::Instance()->CurrentLevel)) message = text;
    // A second enable starts over rather than typing twice into the same text.
    StopAllCoroutines();
    // TypeText appends to the text, so leftovers from an earlier run must go first.
    if (textComp) textComp->text.clear();
    StartCoroutine(TypeText());
    StartCoroutine(ShowButton());
}

Routine TypeWriter::TypeText() {
    // The loop keeps its place in message across the waits, so message must not change while this
    // routine runs.
    for (char letter : message) {
        if (textComp) textComp->text += letter;
        co_await NextFrame{};
        co_await WaitForSeconds{letterPause};
    }
}

Routine TypeWriter::ShowButton() {
    // This wait does not depend on the typing, so a long message can still be growing when the
    // button appears.
    co_await WaitForSeconds{5.0f};
    if (button) button->SetActive(true);
}
