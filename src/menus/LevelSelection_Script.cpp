/*
 * Lets the player pick a hunt map and one of its levels, with the progress, the chosen map and
 * each map's page held in PlayerPrefs. Opening the panel unlocks the maps that were earned,
 * settles on an open one and draws its page. ChooseMap sets the static loadedLevelName and
 * levelno, and LevelSetting draws from both, so the first has to run before the second. Buttons
 * report themselves by name: a map name changes the map, a position on the page picks a level. A
 * level press stores its number and starts LevelStart, and from then on transition_ holds off map,
 * page and further level presses.
 */
#include "menus/LevelSelection_Script.h"

#include "ads/CustomAnalytics.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/HuntPanels.h"
#include "menus/MenuScreens.h"
#include "menus/NoticePanel.h"

using namespace engine;
using HuntPanels::Show;

LS_REGISTER(LevelSelection_Script)
void LevelSelection_Script::Reflect(TypeBuilder<LevelSelection_Script>& t) {
    t.LS_FIELD(scene)
        .LS_FIELD(locked)
        .LS_FIELD(SelectedSprite)
        .LS_FIELD(sceneButtonSelect)
        .LS_FIELD(de_scene_level)
        .LS_FIELD(de__level_number)
        .LS_FIELD(curlevelSprite)
        .LS_FIELD(loading)
        .LS_FIELD(btnSound)
        .LS_FIELD(objectiveText)
        .LS_FIELD(typingSound)
        .LS_FIELD(currentWord)
        .LS_FIELD(letterPause)
        .LS_FIELD(ComingSoon)
        .LS_FIELD(curlevelno)
        .LS_FIELD(unlockMax)
        .LS_METHOD(BtnController)
        .LS_METHOD(BtnLevelController)
        .LS_METHOD(btnNext)
        .LS_METHOD(btnPrevious)
        .LS_METHOD(btnBack)
        .LS_METHOD(ButtonClick)
        .LS_METHOD(TypeText);
}

namespace {

constexpr const char* kWho = "LevelSelection_Script";

// Gives null for an index outside the list, so inspector lists of different lengths can be walked
// with one counter and the caller tests a single pointer.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)].get() : nullptr;
}

// Leaves the image as it is when the sprite list is too short. Just the upper bound is tested, so
// which must not be negative; the callers here pass 0 or 1.
void SetSprite(Image* image, const std::vector<std::string>& sprites, int which) {
    if (image && which < int(sprites.size())) image->sprite = sprites[std::size_t(which)];
}

}  // namespace

// The position found is the number stored as isScene_Selected: "snow" gives 4. A name that is no
// map gives nothing, which lets BtnController go on to "Play" and "Back".
std::optional<int> LevelSelection_Script::MapIndex(std::string_view btnName) {
    for (int i = 0; i < int(kMapButtons.size()); ++i)
        if (kMapButtons[std::size_t(i)] == btnName) return i;
    return std::nullopt;
}

// Takes any number, a damaged stored one included, because the range is tested before a key is
// built from it. Map 0 counts as open whatever its flag says.
bool LevelSelection_Script::MapOpen(int index) {
    if (index < 0 || index >= int(kMapButtons.size())) return false;
    return index == 0 || PlayerPrefs::GetInt(PrefsKeys::SceneUnlock(index)) == 1;
}

// Time may arrive slowed from another scene; MainMenu2::IntroShow, for one, leaves timeScale at
// 0.0001 until its button is pressed.
void LevelSelection_Script::Start() { Time::timeScale = 1.0f; }

void LevelSelection_Script::OnEnable() {
    PlayerPrefs::SetInt(PrefsKeys::SceneUnlock(0), 1);
    // Twenty levels of a map open the map after it. The map is found by its own name's
    // progress, so the map opened is always the one after the map completed.
    for (int q = 0; q + 1 < int(kMapButtons.size()); ++q) {
        const std::string_view name = PrefsKeys::HuntMapNames[std::size_t(q)];
        // With 20 stored as the last level of map 1, the flag of map 2 is set. The loop sets flags
        // and clears none, so an opened map stays open. It ends one short of the last map, which
        // has no map after it.
        if (PlayerPrefs::GetInt(PrefsKeys::MapLastLevel(name)) >= kLevelsToNextMap)
            PlayerPrefs::SetInt(PrefsKeys::SceneUnlock(q + 1), 1);
    }
    int selected = PlayerPrefs::GetInt(PrefsKeys::isScene_Selected);
    // A stored choice that names no map, or a map still locked, would start or open the wrong
    // map: the first map stands in.
    if (!MapOpen(selected)) {
        Log::Warning(std::string(kWho) + ": stored map " + std::to_string(selected) +
                     " is not an open map; the first map is chosen");
        selected = 0;
        PlayerPrefs::SetInt(PrefsKeys::isScene_Selected, 0);
    }
    // Comes after the correction above, because RefreshMaps reads the stored choice again to place
    // the frame.
    RefreshMaps(false);
    curlevelno = 0;
    ChooseMap(selected);
    LevelSetting();
    if (objectiveText) StartCoroutine(TypeText());
}

// LevelStart cannot be counted on to finish once the panel is hidden, and a flag left set would
// block the map, page and level buttons when it opens again.
void LevelSelection_Script::OnDisable() { transition_ = false; }

// The index is not checked here and must name a map; both callers pass it through MapOpen first or
// fall back to 0.
void LevelSelection_Script::ChooseMap(int index) {
    loadedLevelName = std::string(PrefsKeys::HuntMapNames[std::size_t(index)]);
    levelno = PlayerPrefs::GetInt(PrefsKeys::MapLevelNo(loadedLevelName));
    // Page starts run 0, 15, 30 and so on up to 1005. A stored 20 leaves 5 when divided by 15, so
    // the page shown becomes 0.
    if (levelno < 0 || levelno > kLastPageStart || levelno % kLevelsPerPage != 0) {
        Log::Warning(std::string(kWho) + ": stored page " + std::to_string(levelno) + " of " + loadedLevelName +
                     " is not a page start; the first page is shown");
        levelno = 0;
    }
}

// After a map press the locks are unchanged and just the frame moves, so framesOnly skips the
// buttons and overlays. Opening the panel passes false, since OnEnable may have unlocked a map.
// Entries of scene beyond the known maps come out as locked.
void LevelSelection_Script::RefreshMaps(bool framesOnly) {
    const int selected = PlayerPrefs::GetInt(PrefsKeys::isScene_Selected);
    for (int q = 0; q < int(scene.size()); ++q) {
        const int flag = PlayerPrefs::GetInt(PrefsKeys::SceneUnlock(q));
        const bool open = MapOpen(q);
        if (open) {
            SetSprite(At(SelectedSprite, q), sceneButtonSelect, q == selected ? 1 : 0);
            Log::Info("selected" + std::to_string(q) + std::to_string(flag));
        } else {
            SetSprite(At(SelectedSprite, q), sceneButtonSelect, 0);
        }
        if (framesOnly) continue;
        HuntPanels::SetPressable(scene[std::size_t(q)], open);
        if (GameObject* lock = At(locked, q)) lock->SetActive(!open);
    }
}

// Button i stands for the zero-based level i + levelno and its label shows one more: on the page
// starting at 15, button 2 is index 17 with label 18. The open flags use the index, the labels and
// SelectLevel the number.
void LevelSelection_Script::LevelSetting() {
    const std::string& m = loadedLevelName;
    if (m.empty()) {
        Log::Error(std::string(kWho) + ": no map is chosen; the level page stays as it is");
        return;
    }
    // The first level of the chosen map is opened here, so a map without progress still has
    // something to play.
    PlayerPrefs::SetInt(PrefsKeys::MapLevel(m, 0), 1);
    const int last = PlayerPrefs::GetInt(PrefsKeys::MapLastLevel(m));
    if (de__level_number.size() < de_scene_level.size())
        Log::Warning(std::string(kWho) + " needs a number label for every level button in the inspector !");
    for (int i = 0; i < int(de_scene_level.size()); ++i) {
        Button* button = de_scene_level[std::size_t(i)].get();
        Text* label = At(de__level_number, i);
        if (label) label->text = std::to_string(i + levelno + 1);
        if (!button) continue;
        auto* image = button->gameObject->GetComponent<Image>();
        const bool open = PlayerPrefs::GetInt(PrefsKeys::MapLevel(m, i + levelno)) == 1;
        button->interactable = open;
        // A locked level never carries the next-level mark left from another page.
        SetSprite(image, curlevelSprite, 0);
        // The mark is worked out from the label's text, so a button without a label gets its open
        // state but no mark.
        if (!open || !label) continue;
        const std::optional<int> number = HuntPanels::ReadInt(label->text, kWho, "level label");
        if (!number) continue;
        Log::Info("curlevelno " + std::to_string(*number - 1) + " " + std::to_string(last));
        // The last level counts from 1 and the index from 0, so they meet on the level after it: a
        // last level of 17 marks label 18, and 0 marks label 1.
        if (*number - 1 == last) SetSprite(image, curlevelSprite, 1);
    }
}

// Map names are tried first, then the two fixed names; anything else is just logged. "Play" does
// no more than click, as a level starts through BtnLevelController.
void LevelSelection_Script::BtnController(std::string_view btnName) {
    if (const std::optional<int> index = MapIndex(btnName)) {
        // The level about to load belongs to the map shown; it cannot change under it.
        if (transition_) return;
        if (!MapOpen(*index)) {
            Log::Info(std::string(kWho) + ": map " + std::string(btnName) + " is locked");
            return;
        }
        // Has to be stored before RefreshMaps, which takes the framed map from this key, while
        // ChooseMap has to precede LevelSetting.
        PlayerPrefs::SetInt(PrefsKeys::isScene_Selected, *index);
        ChooseMap(*index);
        RefreshMaps(true);
        LevelSetting();
    } else if (btnName == "Play") {
        ButtonClick();
    } else if (btnName == "Back") {
        ButtonClick();
        SceneManager::LoadScene("MainMenu");
        PlayerPrefs::SetInt(PrefsKeys::FromLevel, 1);
    } else {
        Log::Info("ddd");
    }
}

// Each map keeps its own page under its own key. From 990 a step forward gives 1005, the last
// page; from 1005 forward or from 0 back the page stays. It is redrawn either way, and the click
// sounds even when a level is already loading.
void LevelSelection_Script::TurnPage(int delta) {
    ButtonClick();
    if (transition_ || loadedLevelName.empty()) return;
    const bool turns = delta > 0 ? levelno < 1000 : levelno > 1;
    if (turns) {
        const std::string key = PrefsKeys::MapLevelNo(loadedLevelName);
        const int next = PlayerPrefs::GetInt(key) + delta;
        if (next >= 0 && next <= kLastPageStart) {
            levelno = next;
            PlayerPrefs::SetInt(key, levelno);
        }
    }
    Log::Info("page " + std::to_string(levelno) + " " +
              std::to_string(PlayerPrefs::GetInt(PrefsKeys::LevelPage(loadedLevelName, levelno))));
    LevelSetting();
}

void LevelSelection_Script::btnNext() { TurnPage(kLevelsPerPage); }

void LevelSelection_Script::btnPrevious() { TurnPage(-kLevelsPerPage); }

// The name is a position on the page, not a level. "2" on the page starting at 15 finds the label
// "18", checks flag 17 and stores 18, so the labels must have been filled by LevelSetting before.
void LevelSelection_Script::BtnLevelController(std::string_view btnName) {
    if (transition_) return;
    const std::optional<int> position = HuntPanels::ReadInt(btnName, kWho, "level button");
    if (!position) return;
    Text* label = At(de__level_number, *position);
    if (!label) {
        Log::Error(std::string(kWho) + ": no level button at position " + std::to_string(*position) + " in the inspector !");
        return;
    }
    const std::optional<int> number = HuntPanels::ReadInt(label->text, kWho, "level label");
    if (!number || loadedLevelName.empty()) return;
    // The lower bound comes first so that number - 1 cannot turn into a negative level index.
    if (*number < 1 || PlayerPrefs::GetInt(PrefsKeys::MapLevel(loadedLevelName, *number - 1)) != 1) {
        Log::Info(std::string(kWho) + ": level " + std::to_string(*number) + " of " + loadedLevelName + " is locked");
        return;
    }
    PlayerPrefs::SetInt(PrefsKeys::SelectLevel, *number);
    Log::Info("level: " + std::to_string(*number));
    CustomAnalytics::logDesignEvent(loadedLevelName + "_" + std::to_string(*number) + "_Level_Objective_Loading!");
    // Set before the routine starts, so a second press during its five and a half seconds of
    // waiting finds it and returns.
    transition_ = true;
    StartCoroutine(LevelStart());
}

Routine LevelSelection_Script::LevelStart() {
    ButtonClick();
    Show(loading, true);
    co_await WaitForSeconds{5.0f};
    co_await WaitForSeconds{0.5f};
    // A briefing not in the build yet is logged; the overlay goes and the choice stays open.
    MenuScreens::LoadOrStay("Objective", loading, ComingSoon);
    // A negative build index means the scene cannot be loaded and the panel stays, so presses are
    // let through again. Otherwise the flag stays set while the scene changes.
    if (SceneManager::GetBuildIndexByName("Objective") < 0) transition_ = false;
}

// Goes to the same scene as the "Back" name in BtnController, but leaves FromLevel untouched.
void LevelSelection_Script::btnBack() {
    ButtonClick();
    SceneManager::LoadScene("MainMenu");
}

void LevelSelection_Script::ButtonClick() { HuntPanels::Click(btnSound); }

// Clears the line first, so reopening the panel does not append to the old text. It adds one char
// per letterPause: the default 28 characters at 0.2 seconds take about 5.6 seconds. An empty
// currentWord leaves the line blank.
Routine LevelSelection_Script::TypeText() {
    if (objectiveText) objectiveText->text.clear();
    for (std::size_t i = 0; i < currentWord.size(); ++i) {
        if (objectiveText) objectiveText->text += currentWord[i];
        HuntPanels::Click(typingSound);
        if (i + 1 == currentWord.size()) co_await NextFrame{};
        co_await WaitForSeconds{letterPause};
    }
}
