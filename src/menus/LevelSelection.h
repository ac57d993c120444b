#pragma once
// The sniper flow's level selection: three modes (Sea, City, Forest), each with its panel of
// level buttons, opened by the stored progress; the furthest level of each panel carries a
// highlight and an arrow. A Sea level goes through the cut-scenes, Sea level 11 to the endless
// selection, City and Forest levels to their own mission scenes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine
class NoticePanel;

class LevelSelection : public engine::MonoBehaviour {
    LS_OBJECT(LevelSelection, engine::MonoBehaviour)
public:
    // False: the first PlayableLevels Sea buttons open; true: the progress decides.
    bool Locked = false;
    int PlayableLevels = 1;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    // Mode buttons; the first child of each is its lock overlay.
    engine::Ref<engine::Button> cityModeBtn;
    engine::Ref<engine::Button> forestModeBtn;
    engine::Ref<engine::GameObject> seaPanel;
    engine::Ref<engine::GameObject> cityPanel;
    engine::Ref<engine::GameObject> forestPanel;
    // Sea buttons in level order (button i starts level i + 1; the one for 11 the endless mode).
    std::vector<engine::Ref<engine::Button>> LevelButtons;
    // Ten each, in level order.
    std::vector<engine::Ref<engine::Button>> cityLevels;
    std::vector<engine::Ref<engine::Button>> forestLevels;
    engine::Ref<engine::GameObject> SpinEffect;
    engine::Ref<engine::GameObject> SpinEffect1;
    engine::Ref<engine::GameObject> SpinEffect2;
    engine::Ref<engine::GameObject> ArrowIndicator;
    engine::Ref<engine::GameObject> CityMapArrowIndicator;
    engine::Ref<engine::GameObject> ForestMapArrowIndicator;
    // Says so when a button asks for a part of the game that is not built yet.
    engine::Ref<NoticePanel> ComingSoon;
    // The cut-scene load in progress, shown on FillBar while set.
    std::shared_ptr<engine::AsyncOperation> async;

    void Awake() override;
    void Update() override;

    void ModeSelection(std::string Mode);
    void PlayLevel(int level);
    void PlayCityLevel(int level);
    void PlayForestLevel(int level);
    void BackBtn();

    // Which buttons may be pressed and where the markers sit, from the stored progress.
    void RefreshButtons();

private:
    // The Sea buttons and markers; false when the progress or the list does not fit, which
    // leaves the rest of this part undone.
    bool RefreshSea();
    // City or Forest buttons 0..highest open, and the markers on the highest.
    void RefreshLevels(const std::vector<engine::Ref<engine::Button>>& buttons, int highest,
                       const engine::Ref<engine::GameObject>& spin, const engine::Ref<engine::GameObject>& arrow,
                       const char* listName);
    engine::Routine LevelStart();
};
