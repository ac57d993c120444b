/*
 * Builds a Sea mission scene in code and steps it through its briefing for tests. SetUp resets the
 * shared state, Build creates the controller, characters and levels without waking them, and Go
 * makes the scene live. StartMission does this in one call, and SkipBriefing then runs frames
 * until the OK button can be pressed. Tests that need extra objects or changed fields call Build
 * themselves, make the changes and then call Go. The controller pointer, level handles and
 * character list describe the scene of the latest Build.
 */
#include "support/GameStatics.h"
#include "SeaFixture.h"

#include "actors/DoorDestory.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "core/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "menus/LevelMenu.h"
#include "sniper/LevelManger.h"
#include "sniper/SeaHooks.h"

namespace seatest {

using namespace engine;

namespace {

void ResetShared() {
    GameState::ResetAll();
    // These listener lists are static; a callback left by one test would otherwise still be called
    // during the next, when the objects it refers to may be gone.
    CharacterDamage::onDeath.clear();
    FPSPlayer::onDamaged.clear();
}

}  // namespace

void SeaTest::SetUp() {
    ASSERT_FALSE(dir.path.empty());
    Platform::SetDataDir(dir.path);
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Random::InitState(0);
    Log::ClearRing();
    ResetShared();
    SeaHooks::Install();
}

// Unlike TearDown, this also empties the temporary directory and keeps it as the data directory.
// The scene and gc pointers are not cleared, so call Build or StartMission before using them
// again.
void SeaTest::ResetForCase() {
    ResetShared();
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Log::ClearRing();
    dir.Clear();
}

void SeaTest::TearDown() {
    ResetShared();
    PlayerPrefs::DeleteAll();
    Platform::SetDataDir("");
}

GameObject* SeaTest::Object(const std::string& name, GameObject* parent, bool active) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    if (!active) go->SetActive(false);
    return go;
}

bool SeaTest::Logged(const std::string& line) { return LogIndex(line) >= 0; }

// The whole text has to match, not a part of it. If a line occurs more than once, the lowest index
// is returned.
int SeaTest::LogIndex(const std::string& line) {
    const auto lines = Log::Recent();
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[i].text == line) return i;
    return -1;
}

// Tests the condition before each frame and a last time after the limit is reached, so a change
// made by the final frame still counts.
bool SeaTest::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Frames(1);
    }
    return condition();
}

void SeaTest::Build(int levelCount, int objectives) {
    World& world = World::Get();
    scene = world.CreateScene("GamePlay");
    world.SetTargetScene(scene);

    auto* controller = Object("GameController");
    controller->tag = "GameController";
    gc = controller->AddComponent<GameController>();

    sfxController = Object("SFXController");
    // A position away from the origin makes it possible to tell a place taken from this object
    // from a default one.
    sfxController->transform()->SetPosition({1.0f, 2.0f, 3.0f});

    GameObject* canvas = Object("Canvas");
    // Panels are hidden unless the call says otherwise.
    auto panel = [&](const char* name, bool active = false) { return Object(name, canvas, active); };
    Game_Dialogues& ui = gc->Game_Elements;
    ui.LevelComplete = panel("LevelComplete");
    ui.FinalComplete = panel("FinalComplete");
    ui.LevelFailed = panel("LevelFailed");
    ui.ReasonObject = panel("ReasonObject");
    ui.GameOverLogo = panel("GameOverLogo", true)->AddComponent<Image>();
    ui.GameOverText = panel("GameOverText", true)->AddComponent<Text>();
    // Shown as the scene author left them; the set-up hides them.
    ui.GameExit = panel("GameExit", true);
    ui.PauseMenu = panel("PauseMenu", true);
    ui.HelpScreen = panel("HelpScreen", true);
    ui.LoadingScreen = panel("LoadingScreen", true);
    ui.Timer = panel("Timer", true);
    // A child of the Timer panel, so it disappears from view with it while its own active flag
    // stays set.
    ui.Timer_txt = Object("Timer_txt", ui.Timer)->AddComponent<Text>();
    ui.InstructionText = panel("InstructionText", true)->AddComponent<Text>();

    gc->DialoguePanel = panel("DialoguePanel");
    gc->DialogueTxt = Object("DialogueTxt", gc->DialoguePanel)->AddComponent<Text>();
    gc->Okay = Object("Okay", gc->DialoguePanel)->AddComponent<Button>();
    gc->RewardPanel = panel("RewardPanel");
    gc->RewardPanelL2 = panel("RewardPanelL2");
    gc->zoom_btn = panel("zoom_btn", true);
    gc->Trackpad = panel("Trackpad", true);

    SFX_Objects& sfx = gc->SFX_Elements;
    sfx.CountDown = panel("CountDown");
    sfx.BGMusicLoops = {Object("Music A"), Object("Music B")};
    sfx.LevelCompleteSFX = AudioClip::Create("complete", 1.0f);
    sfx.LevelFailedSFX = AudioClip::Create("failed", 1.0f);

    // The number in each icon and reason text equals its index, so a test can tell from the text
    // which entry was used.
    for (int r = 0; r < 5; ++r) gc->States.push_back({"icon" + std::to_string(r), "reason " + std::to_string(r)});

    characters.clear();
    for (int i = 0; i < 2; ++i) {
        GameObject* character = Object("Character " + std::to_string(i));
        GameObject* controls = Object("Controls " + std::to_string(i), canvas);
        gc->Players.push_back({character, controls->AddComponent<CanvasGroup>()});
        characters.push_back(character);
    }

    // Build may run many times in one test; without this clearing, and that of characters above,
    // handles from the previous scene would stay in front of the new ones.
    levels.clear();
    for (int n = 1; n <= levelCount; ++n) {
        LevelRig rig;
        rig.object = Object("Level " + std::to_string(n), nullptr, false);
        // Has no parent, so hiding or destroying the level object leaves the spawn point in place.
        rig.spawn = Object("Spawn " + std::to_string(n));
        // Each level gets its own place and heading: level 2 spawns at (20, 0, 5) turned 60
        // degrees, level 3 at (30, 0, 5) turned 90.
        rig.spawn->transform()->SetPositionAndRotation({10.0f * n, 0.0f, 5.0f}, Quaternion::Euler(0.0f, 30.0f * n, 0.0f));
        Level_Data data;
        data.LevelObject = rig.object;
        data.PrimaryPlayer = {0, rig.spawn->transform()};
        for (int k = 1; k <= objectives; ++k) {
            // Markers are children of the inactive level object, so they stay out of play until it
            // is shown, although their own flag is active.
            GameObject* marker =
                Object("Objective " + std::to_string(k) + " of level " + std::to_string(n), rig.object);
            rig.markers.push_back(marker);
            data.Objectives.push_back({marker, "Do task " + std::to_string(k)});
        }
        // The time limit is 1:30, which is 90 s.
        data.isTimeBased = true;
        data.Minutes = 1;
        data.Seconds = 30;
        // The controller stores a copy; to change a level after Build, edit gc->Levels and not the
        // rig.
        gc->Levels.push_back(data);
        levels.push_back(rig);
    }

    world.SetTargetScene(nullptr);
}

void SeaTest::Go() { World::Get().ActivateScene(scene, true); }

void SeaTest::StartMission(int mission, int player, int levelCount, int objectives) {
    Build(levelCount, objectives);
    // Mission and character are set before Go, so the controller finds them when it starts in the
    // next frame.
    GameManager::Instance()->CurrentLevel = mission;
    GameManager::Instance()->CurrentPlayer = player;
    Go();
    Frames(1);
}

void SeaTest::SkipBriefing() {
    // The button must be pressable and its panel visible at the same time. If that does not happen
    // within the limit, the assertion returns before OkayBtn is called.
    ASSERT_TRUE(RunUntil([&] { return gc->Okay && gc->Okay->interactable && gc->DialoguePanel->activeSelf(); }));
    gc->OkayBtn();
}

}  // namespace seatest
