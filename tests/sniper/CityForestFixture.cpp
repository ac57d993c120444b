/*
 * Builds City and Forest mission scenes in code and drives them frame by frame for UI tests. SetUp
 * brings shared engine and game state to a known start, Build lays out the objects in a scene that
 * is not yet live, and Go activates it. Start and Play chain these steps and run frames until the
 * task line is typed and the objective is confirmed. The scene pointers are filled by Build, so it
 * has to run before Go or any use of them. The helicopter list is static and reaches the mission
 * UI through a callback, so it is cleared by hand.
 */
#include "support/GameStatics.h"
#include "CityForestFixture.h"

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GlobalScripts.h"
#include "sniper/TypingText1.h"

namespace cftest {

using namespace engine;

namespace {

// Statics outlive a single test, so the level index and the helicopter callback are put back here
// before and after each one.
void ResetShared() {
    GameState::ResetAll();
    GlobalScripts::CurrLevelIndex = 0;
    GamePlayUIManager::helycopters = nullptr;
}

}  // namespace

void CityForestTest::SetUp() {
    // A fatal assertion in SetUp returns at once and keeps the test body from running, so no test
    // works with an empty data directory.
    ASSERT_FALSE(dir.path.empty());
    Platform::SetDataDir(dir.path);
    Assets::SetRoot(LONGSHOT_TEST_DIR "/sniper/fixtures");
    SceneManager::Install();
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Random::InitState(0);
    Log::ClearRing();
    ResetShared();
}

// Lets one test walk several cases. The random seed, asset root and data directory stay as SetUp
// left them, so random draws carry on from the previous case.
void CityForestTest::ResetForCase() {
    ResetShared();
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Log::ClearRing();
}

void CityForestTest::TearDown() {
    // Drops the callback before the list it points to is emptied.
    ResetShared();
    helicopters.clear();
    PlayerPrefs::DeleteAll();
    Assets::SetRoot("");
    SceneManager::Reset();
    Platform::SetDataDir("");
}

GameObject* CityForestTest::Object(const std::string& name, GameObject* parent, bool active) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    if (!active) go->SetActive(false);
    return go;
}

// The condition is tested before each frame and once more after the last, so a limit of 0 still
// tests it once. The default of 2000 frames is 40 s at 0.02 s each.
bool CityForestTest::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Frames(1);
    }
    return condition();
}

std::string CityForestTest::ActiveScene() { return SceneManager::GetActiveScene().name; }

int CityForestTest::Sent(const std::string& event) {
    int n = 0;
    for (const auto& e : services::AnalyticsJournal::Events()) n += e.event == event;
    return n;
}

int CityForestTest::LogCount(const std::string& part) {
    int n = 0;
    // A line counts once, however often the part occurs in it.
    for (const auto& line : Log::Recent()) n += line.text.find(part) != std::string::npos;
    return n;
}

void CityForestTest::Build(int mode, int levelIndex) {
    PlayerPrefs::SetInt(PrefsKeys::Mode, mode);
    GlobalScripts::CurrLevelIndex = levelIndex;
    // City levels are numbered from 10 and Forest levels from 20: index 4 gives 14 in City and 24
    // in Forest.
    GameManager::Instance()->CurrentLevel = levelIndex + (mode == 1 ? 20 : 10);

    World& world = World::Get();
    scene = world.CreateScene(mode == 1 ? "ForestModeGamePlay" : "CityModeGamePlay");
    // New objects go to the target scene until it is set back to null at the end of Build.
    world.SetTargetScene(scene);

    auto* manager = Object("UIManager");
    ui = manager->AddComponent<GamePlayUIManager>();
    GameObject* canvas = Object("Canvas");
    auto panel = [&](const char* name, bool active = false) { return Object(name, canvas, active); };
    ui->successPanel = panel("successPanel");
    ui->missionCompletePanel = panel("missionCompletePanel");
    ui->failedPanel = panel("failedPanel");
    ui->pausedPanel = panel("pausedPanel");
    ui->loadingPanel = panel("loadingPanel");
    ui->ObjectivePanel = panel("ObjectivePanel");
    ui->hitText = panel("hitText");
    ui->ScoreText = panel("ScoreText");
    ui->HuntedAnimal = panel("HuntedAnimal", true)->AddComponent<Text>();
    ui->loadingimage = Object("loadingimage", ui->loadingPanel)->AddComponent<Image>();
    ui->loadingimage->SetFillAmount(0.0f);
    // Hidden in its own right, so showing failedPanel alone does not bring the text up.
    ui->failedText = Object("failedText", ui->failedPanel, false)->AddComponent<Text>();
    ui->CrossHair_Image = panel("CrossHair_Image", true);
    ui->gameplay = panel("gameplay", true);
    for (int i = 0; i < 3; ++i) {
        // Gun 0 starts hidden and guns 1 and 2 shown; the dummy guns below follow the same
        // pattern.
        ui->GunsModel.push_back(Object("Gun " + std::to_string(i), nullptr, i != 0));
        ui->GunsBolt.push_back(Object("Bolt " + std::to_string(i)));
    }
    for (int i = 0; i < 2; ++i) ui->DummyGuns.push_back(Object("Dummy " + std::to_string(i), nullptr, i != 0));
    ui->IntialObjects = {panel("Intro A"), panel("Intro B")};
    controlsCanvas = panel("Controls", true);
    // The object is active but its Canvas component is off, so the two states have to be checked
    // separately.
    controlsCanvas->AddComponent<Canvas>()->SetEnabled(false);
    ui->controllerObjects = {controlsCanvas, panel("Fire", true), panel("Zoom", true)};
    // Targets per level: 1, 2, 3, ... for the fifteen indices.
    for (int i = 0; i < 15; ++i) ui->kills.push_back(i + 1);

    auto* clock = Object("Timer");
    timer = clock->AddComponent<Timer>();
    timer->timerText = Object("timerText", canvas)->AddComponent<Text>();
    timer->Timeup = panel("Timeup");
    // Index 0 gets 60 s and index 14 gets 130 s.
    for (int i = 0; i < 15; ++i) timer->timelevel_wise.push_back(60.0f + 5.0f * i);

    task = Object("DlgBar")->AddComponent<TypingText1>();
    task->DlgBar_Text = Object("DlgBar_Text", task->gameObject)->AddComponent<Text>();

    player = Object("Player");
    player->tag = "Player";

    helicopters.clear();
    for (int i = 0; i < 15; ++i) {
        GameObject* heli = Object("Helycopter " + std::to_string(i));
        heli->AddComponent<Animation>()->SetEnabled(false);
        heli->AddComponent<AudioSource>()->SetEnabled(false);
        helicopters.push_back(heli);
    }
    // The lambda needs no capture because the list is static; it returns the list's address, so
    // later changes to the list are seen too.
    GamePlayUIManager::helycopters = [] { return &helicopters; };

    world.SetTargetScene(nullptr);
}

void CityForestTest::Go() { World::Get().ActivateScene(scene, true); }

void CityForestTest::Start(int mode, int levelIndex) {
    Build(mode, levelIndex);
    Go();
    Frames(1);
    // Two empty strings would compare equal before typing begins, so CharText must also be
    // non-empty. A failed assertion here leaves only Start, and the caller carries on.
    ASSERT_TRUE(RunUntil([&] { return Time::timeScale == 1.0f && !task->CharText.empty() &&
                                      task->Complete_Text == task->CharText; }));
    Frames(1);
}

void CityForestTest::Play(int mode, int levelIndex) {
    Start(mode, levelIndex);
    ui->OnObjectiveOk();
}

void CityForestTest::Kill() {
    // Both counters change before Complete_level runs, so whatever it reads already includes this
    // kill.
    ++DamageManager::KilledAnimal;
    --GlobalScripts::totalEnemy;
    ui->Complete_level();
}

}  // namespace cftest
