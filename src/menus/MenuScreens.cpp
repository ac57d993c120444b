/*
 * Free functions that menu code calls for scene requests, notices, loading bars, marker placement
 * and button animation. They keep no state of their own and work on the objects passed in.
 * References that are not set are skipped, so a menu may leave out its loading screen, bar or
 * notice.
 */
#include "menus/MenuScreens.h"

#include <string>

#include "ads/AdsScript.h"
#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "menus/NoticePanel.h"

using namespace engine;

namespace MenuScreens {

// The build index tells whether the request can succeed. With an index of 0 or more the loading
// screen stays up until the switch; a negative one means this menu remains, so the overlay must go
// before the notice is shown.
void LoadOrStay(std::string_view scene, const Ref<GameObject>& loadingScreen, const Ref<NoticePanel>& comingSoon) {
    SceneManager::LoadScene(scene);
    if (SceneManager::GetBuildIndexByName(scene) >= 0) return;
    if (loadingScreen) loadingScreen->SetActive(false);
    SayComingSoon(scene, comingSoon);
}

namespace {

// Scene names are matched exactly, case included; others get the general sentence at the end.
std::string ComingSoonText(std::string_view scene) {
    if (scene == "Endless_Selection") return "The endless mode is still being built.";
    if (scene == "CityModeGamePlay") return "The City levels are still being built.";
    if (scene == "ForestModeGamePlay") return "The Forest levels are still being built.";
    if (scene == "Objective") return "The hunt missions are still being built.";
    if (scene == "Only_de_Training") return "The training course is still being built.";
    return "This part of the game is still being built.";
}

}  // namespace

void SayComingSoon(std::string_view scene, const Ref<NoticePanel>& notice) {
    if (notice) notice->Show(ComingSoonText(scene));
}

// Both parts are needed: progress below 1 is normal while a load is still running, and isDone
// alone is also true after a success.
bool LoadFailed(const AsyncOperation& op) { return op.isDone && op.progress < 1.0f; }

void ShowProgress(const Ref<Slider>& bar, const AsyncOperation& op) {
    if (!bar) return;
    bar->SetValue(ShownProgress(op.progress));
}

void PlaceOver(GameObject& marker, const GameObject& target, float up) {
    auto* markerRect = dynamic_cast<RectTransform*>(marker.transform());
    auto* targetRect = dynamic_cast<RectTransform*>(target.transform());
    // The screen-space path needs both objects to be UI rectangles; a mixed pair falls through to
    // world positions.
    if (markerRect && targetRect) {
        const UIFrame targetFrame = ComputeUIFrame(targetRect);
        const Vector2 goal = targetFrame.pivotOnScreen + Vector2{0.0f, up * targetFrame.scale.y};
        const Vector2 now = ComputeUIFrame(markerRect).pivotOnScreen;
        Vector2 perUnit{1.0f, 1.0f};
        // The distance is measured on screen but anchoredPosition is in the parent's units, hence
        // the division. With a gap of 30 and a parent scale of 1.5 the marker moves 20 units.
        if (Transform* parent = markerRect->parent()) perUnit = ComputeUIFrame(parent).scale;
        // A parent scaled to zero would mean dividing by zero, so the marker stays where it is.
        if (perUnit.x == 0.0f || perUnit.y == 0.0f) return;
        markerRect->anchoredPosition += Vector2{(goal.x - now.x) / perUnit.x, (goal.y - now.y) / perUnit.y};
        return;
    }
    const Vector3 p = target.transform()->position();
    marker.transform()->SetPosition(up == 0.0f ? p : Vector3{p.x, p.y + up, 0.0f});
}

void RequestInterstitial() {
    if (AdsScript::instance) AdsScript::instance->LevelComplete();
}

void SetAttention(const Ref<GameObject>& button, bool on) {
    if (!button) return;
    auto* anim = button->GetComponent<Animation>();
    if (!anim) return;
    // The two branches mirror each other: enable then play, stop then disable.
    if (on) {
        anim->SetEnabled(true);
        anim->Play();
    } else {
        anim->Stop();
        anim->SetEnabled(false);
    }
}

}  // namespace MenuScreens
