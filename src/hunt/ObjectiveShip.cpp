/*
 * Picks the task text for the current mission number and hands it to the inherited typing routine
 * when the screen is enabled. The start button runs a coroutine that waits four seconds in all
 * behind the loading panel, then loads the one scene the missions share. Nothing about the mission
 * is passed along here; its number stays in GameManager.
 */
#include "hunt/ObjectiveShip.h"

#include <iterator>

#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(ObjectiveShip)
void ObjectiveShip::Reflect(TypeBuilder<ObjectiveShip>& t) {
    t.LS_METHOD(GameStartBtn);
}

// Position in the table is the mission number less one. Neighbouring literals without a comma join
// into one text, so a lost comma would shift the later missions.
const char* ObjectiveShip::Briefing(int mission) {
    // Written as the general dictates them, spacing and spelling included.
    static const char* const kTexts[] = {
        "Enemy has taken a  ship  hostage provide cover to the counter terrorist by killing the two enemy snipers on "
        "the ship must.",
        "Deck is almost clear ,but there are more enemy gaurds on the ship. Jump on the ship and create safe passage "
        "for the counter terrorist forces",
        "Give cover to the helicopter , killing all  Guards on Duty .Before they blow the helicopter.",
        "Kill all the Guards down in the ship.",
        "Place a bomb on the lower decks gate , blow it open and plan a counter offensive",
        "Enemy Frigate incoming, If they Reach the city, it will be doomed, Eliminate all targets.",
        "Enemy Helicopter is searching the area, Destroy the Machine gun Operators before they spot you.",
        "Mayday, We have lost control of Frigate, we are sending you on a heli mission, Eliminate all hostile targets "
        "and save friendly sailors.",
        "Enemy Drones are carrying bombs, Destroy them before they reach the Ship Radar",
    };
    // The bound follows the table's size: with nine texts, 9 gives the last and 0 or 10 gives
    // null.
    if (mission < 1 || mission > int(std::size(kTexts))) return nullptr;
    return kTexts[mission - 1];
}

void ObjectiveShip::Start() { Time::timeScale = 1.0f; }

void ObjectiveShip::OnEnable() {
    // On null the inherited currentWord stays as it was, and that is what gets typed.
    if (const char* text = Briefing(GameManager::Instance()->CurrentLevel)) currentWord = text;
    StartCoroutine(TypeText());
}

void ObjectiveShip::GameStartBtn() { StartCoroutine(StartSequence()); }

Routine ObjectiveShip::StartSequence() {
    ButtonClick();
    if (loading) loading->SetActive(true);
    co_await WaitForSeconds{3.0f};
    co_await WaitForSeconds{1.0f};
    SceneManager::LoadScene("GamePlay");
    gameObject->SetActive(false);
}
