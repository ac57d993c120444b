#pragma once
// The pieces the two City/Forest mission UIs share (GamePlayUIManager and its older variant
// GamePlay_UI_Handler): panels shown and hidden, the restart bar, the start of play, the level
// intro, the unlock rule and the shot pop-ups.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace CityForestUi {

using Objects = std::vector<engine::Ref<engine::GameObject>>;

void Show(const engine::Ref<engine::GameObject>& go, bool on);
bool Shown(const engine::Ref<engine::GameObject>& go);
// "Mode" is Forest (anything but City's 0).
bool ForestMode();

// One frame of the restart bar, full in 4 s of game time (the sound stays off meanwhile);
// true once it is full, or when there is no bar.
bool FillRestartBar(const engine::Ref<engine::Image>& bar);
// The restart's end: the bar empty again, the sound back, the scene loaded anew.
void ReloadScene(const engine::Ref<engine::Image>& bar, const engine::Ref<engine::GameObject>& loadingPanel);
// A restart asked for from a panel: the panels go and the loading panel shows.
void ShowLoadingOverPanels(const engine::Ref<engine::GameObject>& success, const engine::Ref<engine::GameObject>& failed,
                           const engine::Ref<engine::GameObject>& paused, const engine::Ref<engine::GameObject>& loading);

// The objective panel closed: the intro objects go, the controls come and the mission runs.
void StartPlay(const Objects& introObjects, const Objects& controls, const engine::Ref<engine::GameObject>& objectivePanel);
// Starts the intro object at `slot` of `list` (its animation and sound) and hides `gameplay`
// while it plays; a missing entry is logged for `who` and level `index`.
void StartIntro(const Objects* list, int slot, int index, const engine::Ref<engine::GameObject>& gameplay, const char* who);

// Winning the frontier level opens the next: City in "Unlocked" up to 8, Forest in
// "Unlocked2" up to 13. A replay opens nothing.
void UnlockNext();
// The failure line shown, empty, ready for its reason.
void ClearFailedText(const engine::Ref<engine::Text>& text);
// The shot pop-ups shown and `coins` paid.
// Leaves the mission for `scene` ("" reloads this one) at full speed, the kill counter back at 0.
void LeaveMission(const std::string& scene);

void PayShot(const engine::Ref<engine::GameObject>& hitText, const engine::Ref<engine::GameObject>& scoreText, int coins);

}  // namespace CityForestUi
