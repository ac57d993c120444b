#pragma once
// The hunt flow's map and level selection: six maps, each open or behind its lock, the chosen
// one framed; a page of fifteen level buttons for the chosen map with the next level to play
// marked; paging by fifteen; and a level press that stores the level and loads the briefing.
// The map name it settles on is shared with the briefing and the mission (loadedLevelName).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine
class NoticePanel;

class LevelSelection_Script : public engine::MonoBehaviour {
    LS_OBJECT(LevelSelection_Script, engine::MonoBehaviour)
public:
    // The chosen map's name (also its scene's name), for the briefing and the mission.
    static inline std::string loadedLevelName;
    // First level index of the page shown, a multiple of 15.
    static inline int levelno = 0;

    // The map buttons' names, indexed as "isScene_Selected" stores them; the map names are
    // PrefsKeys::HuntMapNames in the same order.
    static constexpr std::array<std::string_view, 6> kMapButtons = {"industrial", "dust", "desert",
                                                                    "city",       "snow", "aztec"};
    static constexpr int kLevelsPerPage = 15;
    // Paging forward stops at the page that starts at 1005.
    static constexpr int kLastPageStart = 1005;
    // Levels of a map to complete before the next map opens.
    static constexpr int kLevelsToNextMap = 20;

    std::vector<engine::Ref<engine::Button>> scene;
    std::vector<engine::Ref<engine::GameObject>> locked;
    std::vector<engine::Ref<engine::Image>> SelectedSprite;
    std::vector<std::string> sceneButtonSelect;
    std::vector<engine::Ref<engine::Button>> de_scene_level;
    std::vector<engine::Ref<engine::Text>> de__level_number;
    std::vector<std::string> curlevelSprite;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::AudioSource> typingSound;
    std::string currentWord = "Find and Kill all terrorist!";
    float letterPause = 0.2f;
    // Tells the player when the briefing is not in the game yet.
    engine::Ref<NoticePanel> ComingSoon;

    int curlevelno = 0;
    int unlockMax = 0;

    // The index of a map button's name, or nothing.
    static std::optional<int> MapIndex(std::string_view btnName);
    // Whether map `index` may be chosen (map 0 always).
    static bool MapOpen(int index);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void BtnController(std::string_view btnName);
    void BtnLevelController(std::string_view btnName);
    void btnNext();
    void btnPrevious();
    void btnBack();
    void ButtonClick();

    // The level page of the chosen map: numbers, which levels are open, the next one marked.
    void LevelSetting();
    // The typed objective line; the panel starts it when it opens and has a line to type on.
    engine::Routine TypeText();

    bool InTransition() const { return transition_; }

private:
    // Takes map `index` as the chosen one: its name and its page.
    void ChooseMap(int index);
    // Lock overlays, pressable map buttons and the frame on the chosen map.
    void RefreshMaps(bool framesOnly);
    // Turns to the page starting `delta` levels on, within 0..kLastPageStart.
    void TurnPage(int delta);
    engine::Routine LevelStart();

    bool transition_ = false;
};
