#pragma once
// Small pieces the sniper menus share: scene requests that leave the menu usable when the
// scene is not in the game yet, the loading bar, and placing a highlight over a button.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"

namespace engine {
class Slider;
}
class NoticePanel;

namespace MenuScreens {

// Asks for the scene at the end of the frame. A scene the build list lacks is logged by the
// scene manager; the loading screen then goes away again and `comingSoon` (when the menu has
// one) tells the player, so the press is not lost without a word.
void LoadOrStay(std::string_view scene, const engine::Ref<engine::GameObject>& loadingScreen,
                const engine::Ref<NoticePanel>& comingSoon);

// The player's word that `scene` is not in the game yet, on `notice` when there is one.
void SayComingSoon(std::string_view scene, const engine::Ref<NoticePanel>& notice);

// Whether a background load ended without switching scenes (it could not be done).
bool LoadFailed(const engine::AsyncOperation& op);

// What a loading bar shows for a load's progress: from 0.9 on (the load is only waiting to be
// switched in) it is full.
inline float ShownProgress(float progress) { return progress >= 0.9f ? 1.0f : progress; }

// The bar follows the load, as above.
void ShowProgress(const engine::Ref<engine::Slider>& bar, const engine::AsyncOperation& op);

// Moves `marker` so its pivot sits on `target`'s pivot, `up` units of the target higher. UI
// rectangles are matched on screen whatever their parents and anchors; other objects by world
// position (z = 0 for a raised marker, as the arrows sit on the canvas plane).
void PlaceOver(engine::GameObject& marker, const engine::GameObject& target, float up = 0.0f);

// Asks the advertising manager, when there is one, for the interstitial it shows between screens.
void RequestInterstitial();

// The attention animation of a menu button (its Animation component), running or stopped.
void SetAttention(const engine::Ref<engine::GameObject>& button, bool on);

}  // namespace MenuScreens
