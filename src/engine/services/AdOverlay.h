#pragma once
// What a shown ad looks like on screen: a full-screen card for interstitial and rewarded
// videos, a labelled strip for a banner in its slot. The objects live on a canvas in the
// DontDestroyOnLoad scene above the game's UI; headless runs build the same objects, so driver
// scripts can see and click them:
//   "Ad Card"                       the card, a canvas of its own above the strips;
//                                   "Ad Card/Ad Label", "Ad Card/Ad Close" (a button that
//                                   becomes interactable after the configured seconds)
//   "Ad Overlay/Banner Top Left"    ... one strip per banner kind and position (StripName),
//                                   its text in "Strip Label"
// Every name starts with "Ad" or ends in "Banner ...", so the game's own "Close" or "Label"
// stay unique names for the driver.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::services {

enum class StripKind { Standard, MediumRectangle, Smart };
enum class StripPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

class AdOverlay {
public:
    // Shows the card unless one is up already (then false and nothing happens). `onClosed`
    // runs when the player presses Close.
    static bool ShowCard(std::string_view label, std::function<void()> onClosed);
    static bool CardShowing();
    // Presses Close when it is available (what a player's tap does); false when it is not.
    static bool CloseCard();

    // A banner strip is shown while at least one owner wants it; the label is the last one's.
    static void ShowStrip(StripKind kind, StripPosition position, const void* owner, std::string_view label);
    static void HideStrip(StripKind kind, StripPosition position, const void* owner);
    static bool StripShowing(StripKind kind, StripPosition position);
    static std::string StripName(StripKind kind, StripPosition position);

    static GameObject* Root();  // the strips' canvas (and the card's), built when needed
    // Forgets the card and strips (the objects themselves go with the world).
    static void Reset();
};

}  // namespace engine::services
