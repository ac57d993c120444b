/*
 * Sets up the process-wide state the menu tests share, builds small scenes in code and reads back
 * what the menus logged. SetUp points the platform, assets, input and scene manager at test
 * versions and empties the stores; TearDown undoes the shared parts, since statics outlive a test.
 * NewScene comes before any helper that hangs objects on canvas, the test then fills in its menu,
 * and Go comes last to make the scene live. Journal, Logged and LogIndex work on text lines, so
 * tests compare plain strings.
 */
#include "MenuFixture.h"

#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/MainMenu2.h"
#include "menus/NoticePanel.h"
#include "sniper/GlobalScripts.h"
#include "support/GameStatics.h"

namespace menutest {

using namespace engine;

namespace {

void ResetShared() {
    GameState::ResetAll();
    GlobalScripts::CurrLevelIndex = 0;
}

}  // namespace

// A failed assertion returns from here at once, so the platform is not pointed at an empty path.
void MenuTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    Platform::SetDataDir(dir.path);
    Platform::SetExternalLinksEnabled(false);
    Assets::SetRoot(LONGSHOT_TEST_DIR "/menus/fixtures");
    SceneManager::Install();
    Input::InstallSystem();
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Log::ClearRing();
    ResetShared();
}

// scene and canvas go back to null, so each case has to call NewScene before it uses a helper that
// needs canvas.
void MenuTest::ResetForCase() {
    ResetShared();
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Log::ClearRing();
    dir.Clear();
    scene = nullptr;
    canvas = nullptr;
}

// The static menu instance is dropped because it would refer to a menu of the old world. This
// function is static too, so the fixture's scene and canvas keep their old values until NewScene
// is called.
void MenuTest::FreshWorld() {
    SceneManager::Reset();
    World::Reset();
    SceneManager::Install();
    Input::InstallSystem();
    MainMenu2::ins.reset();
}

void MenuTest::TearDown() {
    ResetShared();
    PlayerPrefs::DeleteAll();
    Assets::SetRoot("");
    SceneManager::Reset();
    Platform::SetDataDir("");
}

// The target is set before the canvas is created, so the canvas and whatever is built up to Go
// land in this scene.
void MenuTest::NewScene(const std::string& name) {
    scene = World::Get().CreateScene(name);
    World::Get().SetTargetScene(scene);
    canvas = new GameObject("Canvas", &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
}

void MenuTest::Go() {
    World::Get().SetTargetScene(nullptr);
    World::Get().ActivateScene(scene, true);
}

GameObject* MenuTest::Object(const std::string& name, GameObject* parent, bool active) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    if (!active) go->SetActive(false);
    return go;
}

// The parent must not be null here, unlike in Object. With anchors and pivot all at (0, 0), the
// position is the offset of the lower-left corner and sizeDelta is the full size: 300, 10, 600,
// 120 covers x 300 to 900 and y 10 to 130.
GameObject* MenuTest::Rect(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    auto* go = new GameObject(name, &RectTransform::StaticType());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return go;
}

Button* MenuTest::MakeButton(const std::string& name, GameObject* parent, float x, float y, bool interactable) {
    GameObject* go = Rect(name, parent, x, y);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->interactable = interactable;
    return b;
}

// Makes its own scene but leaves Go to the caller, so a test can still change fields before the
// menu runs.
MainMenu2* MenuTest::MakeMainMenu() {
    NewScene("MainMenu");
    auto* menu = Object("Menu")->AddComponent<MainMenu2>();
    menu->HelpScreen = Rect("HelpScreen", canvas, 0, 0);
    menu->ExitDialogue = Rect("ExitDialogue", canvas, 0, 0);
    menu->LoadingScreen = Rect("LoadingScreen", canvas, 0, 0);
    menu->LoadingScreen->SetActive(false);
    menu->FillBar = Rect("FillBar", menu->LoadingScreen.get(), 0, 0)->AddComponent<Slider>();
    menu->IntroPanel = Rect("IntroPanel", canvas, 0, 0);
    menu->IntroPanel->SetActive(false);
    menu->introTxt = Rect("IntroText", menu->IntroPanel.get(), 0, 0)->AddComponent<Text>();
    menu->OkayBtn = MakeButton("Okay", menu->IntroPanel.get(), 0, 0, false);
    menu->campaign1 = MakeButton("Campaign1", canvas, 0, 100)->gameObject;
    menu->campaign2 = MakeButton("Campaign2", canvas, 0, 200)->gameObject;
    menu->ComingSoon = MakeNotice();
    return menu;
}

// Needs the canvas from NewScene. The text starts as "Soon.", so a test that finds another message
// knows it was replaced.
NoticePanel* MenuTest::MakeNotice() {
    GameObject* go = Rect("ComingSoon", canvas, 300, 10, 600, 120);
    go->SetActive(false);
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto* notice = go->AddComponent<NoticePanel>();
    notice->message = Rect("Message", go, 0, 0, 600, 60)->AddComponent<Text>();
    notice->message->text = "Soon.";
    return notice;
}

std::string MenuTest::ActiveScene() { return SceneManager::GetActiveScene().name; }

void MenuTest::StoreProgress(int level) {
    SaveData::Replace(SaveData(level, 0));
    SaveLoad::SaveProgress();
    // Dropping the copy in memory makes the next reader depend on the saved file.
    SaveData::Instance.reset();
}

std::vector<std::string> MenuTest::Journal() {
    std::vector<std::string> lines;
    for (const auto& e : services::AnalyticsJournal::Events()) {
        std::string line = e.service + " " + e.event;
        for (const auto& [k, v] : e.params) line += " " + k + "=" + v;
        lines.push_back(line);
    }
    return lines;
}

bool MenuTest::Logged(const std::string& line) {
    for (const auto& l : Log::Recent())
        if (l.text == line) return true;
    return false;
}

// Gives the position of the first match, or -1. Two positions can be compared for order as long as
// the log is not cleared between the calls.
int MenuTest::LogIndex(const std::string& substring) {
    const auto lines = Log::Recent();
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[i].text.find(substring) != std::string::npos) return i;
    return -1;
}

}  // namespace menutest
