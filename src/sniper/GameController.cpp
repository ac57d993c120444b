/*
 * Runs one mission from set-up to result. Start launches TypeText, which reads the mission and
 * player from GameManager, prepares the scene, starts the clock and plays the briefing; OkayBtn
 * then lets play begin. OnLevelCheck moves to the next objective or, on a win or loss, starts
 * LevelResult, which shows the end panel and saves progress after a win. GameManager's Objectives
 * count and GameStatus decide the outcome, and currentLevel picks the Level_Data entry in use. The
 * briefing, the pause and the result slow time through TimeHold, each under its own reason.
 */
#include "sniper/GameController.h"

#include <cstdio>

#include "actors/ShipTrigger.h"
#include "ads/AdsScript.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/CameraFilters.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "kits/character/AI.h"
#include "kits/character/FPSPlayer.h"
#include "sniper/SeaHooks.h"

using namespace engine;
using engine::services::EngineAnalytics;
using engine::services::MobileAnalytics;

LS_REGISTER(PlayerSpawn)
void PlayerSpawn::Reflect(TypeBuilder<PlayerSpawn>& t) {
    t.LS_FIELD(PlayerIndex).LS_FIELD(SpawnPoint);
}

LS_REGISTER(ItemSpawner)
void ItemSpawner::Reflect(TypeBuilder<ItemSpawner>& t) {
    t.LS_FIELD(Item).LS_FIELD(SpawnPoint);
}

LS_REGISTER(Objectives_Info)
void Objectives_Info::Reflect(TypeBuilder<Objectives_Info>& t) {
    t.LS_FIELD(FinishPoint).LS_FIELD(Instruction);
}

LS_REGISTER(Reward_Info)
void Reward_Info::Reflect(TypeBuilder<Reward_Info>& t) {
    TypeRegistry::AddEnum(typeid(RewardTypes), {"Coins", "Other"});
    t.LS_FIELD(RewardType).LS_FIELD(RewardAmount);
}

LS_REGISTER(Reward_Data)
void Reward_Data::Reflect(TypeBuilder<Reward_Data>& t) {
    t.LS_FIELD(MinTime)
        .LS_FIELD(MaxTime)
        .LS_FIELD(RewardInfo);
}

LS_REGISTER(Level_Data)
void Level_Data::Reflect(TypeBuilder<Level_Data>& t) {
    t.LS_FIELD(LevelObject)
        .LS_FIELD(PrimaryPlayer)
        .LS_FIELD(EnableSecondarySpawns)
        .LS_FIELD(SecondaryPlayers)
        .LS_FIELD(Items)
        .LS_FIELD(Objectives)
        .LS_FIELD(isTimeBased)
        .LS_FIELD(Minutes)
        .LS_FIELD(Seconds)
        .LS_FIELD(zooming)
        .LS_FIELD(first)
        .LS_FIELD(GiveReward)
        .LS_FIELD(RewardLevels);
}

LS_REGISTER(Player_Attributes)
void Player_Attributes::Reflect(TypeBuilder<Player_Attributes>& t) {
    t.LS_FIELD(PlayerObject)
        .LS_FIELD(PlayerControls);
}

LS_REGISTER(Game_Dialogues)
void Game_Dialogues::Reflect(TypeBuilder<Game_Dialogues>& t) {
    t.LS_FIELD(LevelComplete)
        .LS_FIELD(FinalComplete)
        .LS_FIELD(LevelFailed)
        .LS_FIELD(ReasonObject)
        .LS_FIELD(GameOverLogo)
        .LS_FIELD(GameOverText)
        .LS_FIELD(GameExit)
        .LS_FIELD(PauseMenu)
        .LS_FIELD(HelpScreen)
        .LS_FIELD(LoadingScreen)
        .LS_FIELD(Timer)
        .LS_FIELD(Timer_txt)
        .LS_FIELD(InstructionText);
}

LS_REGISTER(SFX_Objects)
void SFX_Objects::Reflect(TypeBuilder<SFX_Objects>& t) {
    t.LS_FIELD(BGMusicLoops)
        .LS_FIELD(LevelCompleteSFX)
        .LS_FIELD(LevelFailedSFX)
        .LS_FIELD(CountDown);
}

LS_REGISTER(GameOver)
void GameOver::Reflect(TypeBuilder<GameOver>& t) { t.LS_FIELD(Icon).LS_FIELD(Reason); }

// GameTimer is started and cancelled by its name as a string, so renaming it means changing
// TypeText and LevelResult as well.
LS_REGISTER(GameController)
void GameController::Reflect(TypeBuilder<GameController>& t) {
    t.LS_FIELD(Players)
        .LS_FIELD(Game_Elements)
        .LS_FIELD(SFX_Elements)
        .LS_FIELD(PlayableLevels)
        .LS_FIELD(Levels)
        .LS_FIELD(mainCamera)
        .LS_FIELD(level_3Enemy)
        .LS_FIELD(level_5Enemy)
        .LS_FIELD(ReasonBased)
        .LS_FIELD(States)
        .LS_FIELD(GameWinDelay)
        .LS_FIELD(GameLooseDelay)
        .LS_FIELD(FX_AudioSource)
        .LS_FIELD(DialogueTxt)
        .LS_FIELD(DialoguePanel)
        .LS_FIELD(Okay)
        .LS_FIELD(CurrentString)
        .LS_FIELD(Trackpad)
        .LS_FIELD(RewardPanel)
        .LS_FIELD(RewardPanelL2)
        .LS_FIELD(zoom_btn)
        .LS_FIELD(currentLevel)
        .LS_FIELD(currentPlayer)
        .LS_FIELD(PlayerMain)
        .LS_FIELD(AudioSource_Parent)
        .LS_FIELD(FinishCount)
        .LS_FIELD(LevelTime)
        .LS_FIELD(isTimerEnabled)
        .LS_FIELD(TimerPaused)
        .LS_FIELD(lockTarget)
        .LS_FIELD(value)
        .LS_FIELD(minutes)
        .LS_FIELD(seconds)
        .LS_FIELD(time)
        .LS_FIELD(TimePerct)
        .LS_FIELD(reward)
        .LS_FIELD(Rewardamount)
        .LS_METHOD(TypeText)
        .LS_METHOD(OkayBtn)
        .LS_METHOD(GameTimer)
        .LS_METHOD(OnLevelCheck)
        .LS_METHOD(ActivateFinishPoint)
        .LS_METHOD(ShowInstruction)
        .LS_METHOD(LevelResult)
        .LS_METHOD(UpdateLevel)
        .LS_METHOD(GiveRewards)
        .LS_METHOD(PauseGame)
        .LS_METHOD(ResumeGame)
        .LS_METHOD(RetryLevel)
        .LS_METHOD(NextLevel)
        .LS_METHOD(MainMenu)
        .LS_METHOD(NextMission)
        .LS_METHOD(ClosePanel);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The group's object stays active; only its look and input change. With blocksRaycasts left on, an
// invisible group would still catch touches meant for what lies beneath.
void SetControls(const Ref<CanvasGroup>& group, bool on) {
    if (!group) return;
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
}

bool Lost() { return GameManager::Instance()->GameStatus == "Loose"; }

ColorCorrection* FilterOn(const Ref<GameObject>& camera) {
    return camera ? camera->GetComponent<ColorCorrection>() : nullptr;
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// --- set-up ---

void GameController::Awake() { SeaHooks::Install(); }

// The first level's flag sets the starting zoom whatever the mission; Update can later switch
// zoomed on but not off.
void GameController::Start() {
    if (FPSPlayer* player = FPSPlayer::instance.get(); player && !Levels.empty()) player->zoomed = Levels[0].zooming;

    // A status of "Loose" left from the mission before would make Lost() true and keep the clock
    // from running down.
    GameManager::Instance()->GameStatus.reset();
    TimeHold::Clear();
    // PauseGame stops the sound, and the buttons that load a scene leave it stopped, so it is
    // turned on here.
    AudioListener::pause = false;

    // Must come before the mission 5 test below: TypeText sets currentLevel before its first wait.
    StartCoroutine(TypeText());

    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->Hide_TopLeftB();
        ads->Hide_TopRightB();
    }

    if (currentLevel == 5) {
        // The enemy stays hidden until OkayBtn closes the briefing and shows it.
        Show(level_5Enemy, false);
        if (ColorCorrection* filter = FilterOn(mainCamera)) {
            filter->SetEnabled(true);
            filter->preset = 16;  // BlueJeans
        }
    }
}

// Turns the mission number, which counts from 1, into a list entry: mission 3 is Levels[2]. Zero
// or a number past the end gives null. The pointer leads into Levels, so it holds only while that
// list keeps its size.
Level_Data* GameController::CurrentLevelData() {
    const int index = currentLevel - 1;
    if (index < 0 || index >= int(Levels.size())) return nullptr;
    return &Levels[index];
}

Routine GameController::TypeText() {
    GameManager* gm = GameManager::Instance();
    currentLevel = gm->CurrentLevel;
    currentPlayer = gm->CurrentPlayer;

    Level_Data* level = CurrentLevelData();
    if (!level) {
        Log::Error("Level->" + std::to_string(currentLevel) + " has not been defined in the inspector !");
        co_return;
    }
    isTimerEnabled = level->isTimeBased;
    Show(Game_Elements.Timer, isTimerEnabled);

    gm->LoadProgressOnce();

    // The order matters: InitLevel switches the players off before SpawnPlayers turns one on, and
    // ActivateLevel sets Objectives and LevelTime, which GameTimer reads. These steps also
    // dereference CurrentLevelData() unchecked, relying on the null test above.
    InitLevel();
    CreateFXPlayer();
    SpawnPlayers();
    ActivateLevel();
    if (!level->Objectives.empty()) ActivateFinishPoint();
    if (isTimerEnabled) {
        // The direct call fills in the clock at once instead of a second later, and already takes
        // one second off: a 1:30 level with objectives first shows 01:29.
        GameTimer();
        InvokeRepeating("GameTimer", 1.0f, 1.0f);
    }

    co_await WaitForSeconds{2.0f};
    co_await Briefing();
}

// Uses world position and rotation. If either end is missing nothing moves and nothing is logged.
void GameController::Place(GameObject* object, Transform* point) {
    if (!object || !point) return;
    object->transform()->SetPositionAndRotation(point->position(), point->rotation());
    Log::Info("Position Set");
}

// Clears the stage: panels, players and finish points go off, and items move to their spawn
// points. Gaps in the inspector data are logged and do not stop the mission.
void GameController::InitLevel() {
    TimeHold::Clear();
    for (auto* panel : {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
                        &Game_Elements.GameExit, &Game_Elements.LoadingScreen, &Game_Elements.PauseMenu,
                        &Game_Elements.HelpScreen})
        Show(*panel, false);

    if (Players.empty()) {
        Log::Error("No Players have been assigned in the inspector !");
    } else {
        for (Player_Attributes& p : Players) {
            Show(p.PlayerObject, false);
            SetControls(p.PlayerControls, false);
        }
    }

    Level_Data& level = *CurrentLevelData();
    if (!level.Objectives.empty()) {
        for (std::size_t k = 0; k < level.Objectives.size(); ++k) {
            Show(level.Objectives[k].FinishPoint, false);
            if (level.Objectives[k].Instruction.empty())
                Log::Warning("Please write insctruction for Level->" + std::to_string(currentLevel) + " Objective->" +
                             std::to_string(k + 1) + " in the inspector !");
        }
    } else {
        Log::Error("No Objectives have been defined in the inspector !");
    }

    for (ItemSpawner& item : level.Items) Place(item.Item, item.SpawnPoint);

    if (level.GiveReward && level.RewardLevels.empty()) Log::Error("No Rewards have been defined in the inspector !");
}

// Makes the one-shot source that PlayEffect uses, as a child of SFXController. The final search by
// name also finds such an object already in the scene; with neither, FX_AudioSource keeps whatever
// the inspector gave it.
void GameController::CreateFXPlayer() {
    AudioSource_Parent = GameObject::Find("SFXController");
    if (AudioSource_Parent) {
        auto* fx = new GameObject("FX_AudioSource");
        Transform* parent = AudioSource_Parent->transform();
        fx->transform()->SetPositionAndRotation(parent->position(), parent->rotation());
        fx->transform()->SetParent(parent, true);
        fx->AddComponent<AudioSource>()->priority = 128;
    }
    if (GameObject* found = GameObject::Find("FX_AudioSource")) FX_AudioSource = found;
}

void GameController::SpawnPlayers() {
    if (Players.empty()) return;
    const int count = int(Players.size());
    // Here currentPlayer still counts from 1, as GameManager gives it; SwitchPlayer below turns it
    // into an index from 0.
    if (currentPlayer - 1 < 0 || currentPlayer - 1 >= count) {
        Log::Error("Player->" + std::to_string(currentPlayer) + " has not been assigned in the inspector !");
        return;
    }

    Level_Data& level = *CurrentLevelData();
    const int p = level.PrimaryPlayer.PlayerIndex;
    if (p < 0 || p >= count) {
        Log::Error("Player at Index->" + std::to_string(p) + " has not been assigned in the inspector !");
    } else {
        // The level's PlayerIndex is range-checked, but the body comes from the player's choice
        // and only the spawn point from the level. With currentPlayer 2 and PlayerIndex 0,
        // Players[1] is placed at the primary spawn point.
        const int chosen = currentPlayer - 1;
        GameObject* character = Players[chosen].PlayerObject;
        Transform* spawn = level.PrimaryPlayer.SpawnPoint;
        Place(character, spawn);
        if (character && spawn) character->transform()->SetLocalRotation(spawn->rotation());
        SwitchPlayer(chosen, true);
    }

    if (!level.EnableSecondarySpawns) return;
    if (level.SecondaryPlayers.empty()) {
        Log::Warning("You have not specified any secondary players for Level->" + std::to_string(currentLevel));
        return;
    }
    for (PlayerSpawn& s : level.SecondaryPlayers) {
        const int i = s.PlayerIndex;
        // Compared with the level's own primary index, not with the character chosen; the
        // PlayerMain test further down covers the body in play.
        if (i == p)
            Log::Error("Secondary player at Index->" + std::to_string(i) + " already specified as primary !");
        else if (i < 0 || i >= count)
            Log::Error("Player at Index->" + std::to_string(i) + " has not been assigned in the inspector !");
        else if (PlayerMain && Players[i].PlayerObject.get() == PlayerMain.get())
            // Characters may share one body; moving it would move the one in play.
            Log::Error("Secondary player at Index->" + std::to_string(i) +
                       " shares its object with the active player in the inspector !");
        else
            Place(Players[i].PlayerObject, s.SpawnPoint);
    }
}

// Takes an index from 0. currentPlayer has to be set before UpdateControls, which reads it, and
// PlayerMain is replaced only after the previous body has been compared and switched off.
void GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
    if (PlayerIndex < 0 || PlayerIndex > int(Players.size()) - 1) {
        Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
        return;
    }
    GameObject* next = Players[PlayerIndex].PlayerObject;
    // A character sharing the active one's body stays up: switching it off would reset the
    // rifle, the cameras and every routine on it.
    if (PlayerMain && isActive && PlayerMain.get() != next) PlayerMain->SetActive(false);
    currentPlayer = PlayerIndex;
    UpdateControls();
    Show(Players[PlayerIndex].PlayerObject, true);
    PlayerMain = Players[PlayerIndex].PlayerObject;
    // The body wears this character's look (PlayerOutfit), when it has one.
    if (next) next->SendMessage("SetCharacter", PlayerIndex, SendMessageOptions::DontRequireReceiver);
}

// Needs a valid currentPlayer index. Groups are compared by pointer: if players 0 and 1 share one
// and 0 is current, a test by index alone would show it and then hide it.
void GameController::UpdateControls() {
    const CanvasGroup* mine = Players[currentPlayer].PlayerControls.get();
    for (int i = 0; i < int(Players.size()); ++i) {
        if (i == currentPlayer) {
            Show(Players[i].PlayerObject, true);
            SetControls(Players[i].PlayerControls, true);
        } else if (Players[i].PlayerControls.get() != mine) {
            // Controls shared with the current character stay as they are shown.
            SetControls(Players[i].PlayerControls, false);
        }
    }
}

// Destroys the other levels' objects and primary spawn points, but their entries stay in Levels,
// so indices remain valid. Objectives is filled from the list size, and a level of 2 minutes 30
// seconds starts at 150.
void GameController::ActivateLevel() {
    for (int i = 0; i < int(Levels.size()); ++i) {
        Level_Data& level = Levels[i];
        if (i == currentLevel - 1) {
            Show(level.LevelObject, true);
        } else {
            if (Transform* spawn = level.PrimaryPlayer.SpawnPoint) Destroy(spawn->gameObject);
            if (level.LevelObject) Destroy(level.LevelObject.get());
        }
    }
    Level_Data& level = *CurrentLevelData();
    GameManager::Instance()->Objectives = int(level.Objectives.size());
    LevelTime = float(level.Seconds + 60 * level.Minutes);
}

// Does its work once, as value becomes 1 at the end of the pass. In mission 3 the walk starts at
// Levels[2], and lockTarget ends up with the flag of the last zooming level reached.
void GameController::Update() {
    if (value != 0) return;
    // Every later level is walked too, so a later level that zooms still applies its flags.
    for (int i = currentLevel - 1 < 0 ? 0 : currentLevel - 1; i < int(Levels.size()); ++i) {
        if (!Levels[i].zooming) continue;
        if (FPSPlayer* player = FPSPlayer::instance.get()) player->zoomed = true;
        lockTarget = Levels[i].first;
        Show(zoom_btn, false);
    }
    value = 1;
}

// --- briefing ---

const char* GameController::BriefingText(int mission) {
    static const char* const texts[] = {
        "The tide is strong against us, The time has come for you to rise above the challenge. Go on and eliminate "
        "all of them.",
        "The War has Just Started, You are doing good, Keep at their tail.",
        "It is tough to fight behind enemy lines, i have my trust in you.",
        "Eliminate all targets, We are figthing an ugly war on the east coast, the city depends on your actions.",
        "The War has Just Started, You are doing good, Keep at their tail.",
        "The Enemy is fleeing, You are doing good, Make us all proud.",
        "These cowards think they can intimidate us? show them who you are.",
        "I am sending you an attack Helicopter, Eliminate all hostiles in the area.",
        "The city is safe now, but the seas are infested with Suicide Drones, Clear the skies.",
        "The war is over, we are Victorious, i have nothing to ask you, this is your last mission and then you can "
        "head back home",
    };
    return mission >= 1 && mission <= 10 ? texts[mission - 1] : nullptr;
}

Routine GameController::Briefing() {
    // Missions without a text of their own keep the CurrentString already set.
    if (const char* text = BriefingText(currentLevel)) CurrentString = text;

    Show(DialoguePanel, true);
    // Locked until the text is out. If OkayBtn could run earlier, its release would come before
    // the hold below, and the game would stay slowed with the panel gone.
    if (Okay) Okay->interactable = false;
    if (DialogueTxt) DialogueTxt->text.clear();
    co_await WaitForSeconds{0.075f};

    std::string shown;
    // One character every 0.03 s, so a text of 100 characters takes at least 3 s; the last one
    // gets an extra frame.
    for (std::size_t i = 0; i < CurrentString.size(); ++i) {
        shown += CurrentString[i];
        if (DialogueTxt) DialogueTxt->text = shown;
        if (i + 1 == CurrentString.size()) co_await NextFrame{};
        co_await WaitForSeconds{0.03f};
    }

    if (Okay) Okay->interactable = true;
    TimeHold::Hold(*this, TimeHoldReason::Briefing, 0.0001f);
}

void GameController::OkayBtn() {
    Show(DialoguePanel, false);
    TimeHold::Release(*this, TimeHoldReason::Briefing);
    // Sets off what the mission kept back until the briefing was read: the enemy of mission 3
    // starts hunting, mission 4 gets its colour filter, and mission 5 its hidden enemy.
    switch (currentLevel) {
    case 3:
        if (level_3Enemy)
            if (AI* ai = level_3Enemy->GetComponent<AI>()) ai->huntPlayer = true;
        break;
    case 4:
        if (ColorCorrection* filter = FilterOn(mainCamera)) filter->SetEnabled(true);
        break;
    case 5:
        Show(level_5Enemy, true);
        Show(Trackpad, false);
        break;
    default:
        break;
    }
}

// --- clock ---

void GameController::GameTimer() {
    if (TimerPaused) return;
    GameManager* gm = GameManager::Instance();
    // Time runs only while the mission is open, so after a win LevelTime keeps the value that
    // CalculateRewardAmount scores.
    if (LevelTime >= 0.0f && !Lost() && gm->Objectives > 0) LevelTime -= 1.0f;

    const int s = int(LevelTime);
    minutes = s / 60;
    seconds = s % 60;
    time = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;

    // The last 15 seconds turn the text red and run the countdown. At exactly 0 with objectives
    // left, the reason at index 0 is shown and the mission is lost. The equality test counts on
    // LevelTime being a whole number.
    if (LevelTime > 0.0f && LevelTime <= 15.0f) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = Color::red;
        Show(SFX_Elements.CountDown, true);
        if (gm->Objectives <= 0) Show(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0.0f && !Lost() && gm->Objectives > 0) {
        Show(SFX_Elements.CountDown, false);
        ShowGameOverReason(0);
        gm->GameLoose(0);
    }
}

// --- objectives and the mission's end ---

void GameController::ActivateFinishPoint() {
    Level_Data* level = CurrentLevelData();
    if (!level) return;
    auto& objectives = level->Objectives;
    // With two objectives, from FinishCount 0: the first call shows point 0, the second hides 0
    // and shows 1, the third hides 1 and stops. ShowInstruction does the counting.
    const int f = FinishCount;
    if (f > int(objectives.size())) return;
    if (f > 0) Show(objectives[f - 1].FinishPoint, false);
    if (f == int(objectives.size())) return;
    Show(objectives[f].FinishPoint, true);
    ShowInstruction();
}

// Also advances FinishCount, which ActivateFinishPoint reads, so a call made on its own skips a
// finish point.
void GameController::ShowInstruction() {
    Level_Data* level = CurrentLevelData();
    if (!level || FinishCount >= int(level->Objectives.size())) return;
    if (Game_Elements.InstructionText) Game_Elements.InstructionText->text = level->Objectives[FinishCount].Instruction;
    FinishCount += 1;
}

void GameController::ShowOutcomeInstruction() {
    // No objective is left to ask for: the line says how the mission ended.
    if (Game_Elements.InstructionText) Game_Elements.InstructionText->text = Lost() ? "Mission failed" : "Mission complete";
}

// Decides by Objectives and the status: some left and no loss arms the next objective, a loss with
// some left ends in failure, and exactly 0 takes the winning branch. reasonIndex is used only for
// a loss, and only when ReasonBased is set.
void GameController::OnLevelCheck(int reasonIndex) {
    GameManager* gm = GameManager::Instance();
    Level_Data* level = CurrentLevelData();
    const bool hasObjectives = level && !level->Objectives.empty();
    auto armNext = [&] {
        if (hasObjectives)
            ActivateFinishPoint();
        else
            Log::Warning("No Objectives have been defined in the inspector !");
    };

    if (gm->Objectives > 0 && !Lost()) {
        armNext();
        return;
    }
    if (gm->Objectives != 0) {
        // A count below zero without a loss ends here with nothing done.
        if (!Lost()) return;
        SwitchOffMusic();
        if (ReasonBased) {
            ShowGameOverReason(reasonIndex);
            // This second call overwrites the icon and text of the first, so reason 4 wins; with
            // fewer than five States it only logs an error and the first stays.
            if (ShipTrigger::levelCheck) ShowGameOverReason(4);
        }
        PlayEffect(SFX_Elements.LevelFailedSFX);
        StartCoroutine(LevelResult());
        return;
    }

    // Every objective is done; this holds even when a loss came in after the last one.
    armNext();
    if (level && level->GiveReward) GiveRewards();
    SwitchOffMusic();
    PlayEffect(SFX_Elements.LevelCompleteSFX);
    StartCoroutine(LevelResult());
}

void GameController::SwitchOffMusic() {
    for (auto& music : SFX_Elements.BGMusicLoops) Show(music, false);
}

void GameController::PlayEffect(const Asset<AudioClip>& clip) {
    if (!FX_AudioSource || !clip) return;
    if (auto* source = FX_AudioSource->GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

void GameController::ShowGameOverReason(int r) {
    if (States.empty() || r < 0 || r >= int(States.size())) {
        Log::Error("Game over reason for index " + std::to_string(r) + " does not exist !");
        return;
    }
    Show(Game_Elements.ReasonObject, true);
    if (Game_Elements.GameOverLogo) Game_Elements.GameOverLogo->sprite = States[r].Icon;
    if (Game_Elements.GameOverText) Game_Elements.GameOverText->text = States[r].Reason;
}

// Plays the end of the mission in timed steps. A mission 1 win with a GameWinDelay of 3 shows the
// offer at 3 s, the completed panel at 8 s and takes the time hold at 10 s, after the last wait.
Routine GameController::LevelResult() {
    Log::Info("LevelDone!!");
    ShowOutcomeInstruction();
    // Stops the repeating clock for both outcomes, so no later tick can show the countdown again
    // once it is switched off below.
    CancelInvoke("GameTimer");
    GameManager* gm = GameManager::Instance();
    gm->PauseTimer();
    Show(SFX_Elements.CountDown, false);

    const int n = gm->CurrentLevel;
    const std::string number = std::to_string(n);
    if (Lost()) {
        EngineAnalytics::CustomEvent("LevelFail" + number, {{"Level" + number, n}});
        MobileAnalytics::LogEvent("LevelFail_" + number, {{"LevelFail", number}});
        co_await WaitForSeconds{GameLooseDelay};
        Show(Game_Elements.LevelFailed, true);
        co_await WaitForSeconds{2.0f};
    } else {
        EngineAnalytics::CustomEvent("LevelCompleted" + number, {{"Level" + number, n}});
        MobileAnalytics::LogEvent("LevelCompleted_" + number, {{"LevelCompleted", number}});
        // Saved ahead of the waits, so leaving during them does not lose the unlocked level.
        UpdateLevel();
        co_await WaitForSeconds{GameWinDelay};
        if (currentLevel == 1 || currentLevel == 2) {
            const Ref<GameObject>& offer = currentLevel == 1 ? RewardPanel : RewardPanelL2;
            Show(offer, true);
            co_await WaitForSeconds{5.0f};
            Show(offer, false);
        }
        Show(currentLevel == PlayableLevels ? Game_Elements.FinalComplete : Game_Elements.LevelComplete, true);
        co_await WaitForSeconds{2.0f};
    }
    // The scene stands nearly still behind the result panel.
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.001f);
}

// Raises the saved level only when the mission played is the furthest one: saved 3 and mission 3
// gives 4, while a replay of mission 2 changes nothing. A second call for the same mission
// therefore has no effect.
void GameController::UpdateLevel() {
    if (!SaveData::Instance || currentLevel != SaveData::Instance->Level) return;
    SaveData::Instance->Level = currentLevel + 1;
    SaveLoad::SaveProgress();
}

// --- rewards ---

void GameController::GiveRewards() {
    Level_Data* level = CurrentLevelData();
    if (!level) return;
    // The band at the mission's own position is the one walked.
    const int band = currentLevel - 1;
    // Mission 3 reads RewardLevels[2], so its level needs at least three bands. That band sets how
    // many entries are walked, while the amounts come from whichever band matches the time.
    if (band < 0 || band >= int(level->RewardLevels.size()) || level->RewardLevels[band].RewardInfo.empty()) {
        Log::Error("No rewards have been defined in the inspector !");
        return;
    }
    const auto& entries = level->RewardLevels[band].RewardInfo;
    for (int i = 0; i < int(entries.size()); ++i) {
        const RewardTypes type = entries[i].RewardType;
        if (type != RewardTypes::Coins && type != RewardTypes::Other) continue;
        const int amount = CalculateRewardAmount(i);
        Rewardamount = amount;
        Log::Info("Reward # " + std::to_string(i) + "-> " + std::to_string(amount) + " " +
                  (type == RewardTypes::Coins ? "Coins" : "Other"));
    }
}

// Scores entry i by the share of time left. With 90 of 120 seconds left p is 75, and a band from
// 50 to 80 matches, both ends included. If several match, the last one counts; if none does,
// reward keeps its earlier value.
int GameController::CalculateRewardAmount(int i) {
    Level_Data* level = CurrentLevelData();
    if (!level) return reward;
    const int full = level->Seconds + 60 * level->Minutes;
    // A level without any time has nothing counted down: it scores as a full clock.
    TimePerct = full > 0 ? LevelTime / float(full) * 100.0f : 100.0f;
    const int p = int(TimePerct);
    for (const Reward_Data& band : level->RewardLevels)
        if (band.MinTime <= p && p <= band.MaxTime && i < int(band.RewardInfo.size()))
            reward = band.RewardInfo[i].RewardAmount;
    return reward;
}

// --- buttons ---

void GameController::PauseGame() {
    // The hold and the sound are separate, and ResumeGame has to undo both.
    TimeHold::Hold(*this, TimeHoldReason::Pause, 0.0001f);
    AudioListener::pause = true;
}

void GameController::ResumeGame() {
    // Back to the pace of play under the pause: a bullet ride goes on in its slow motion.
    TimeHold::Release(*this, TimeHoldReason::Pause);
    AudioListener::pause = false;
    if (AdsScript::instance) Log::Info("Banner Hide");
}

void GameController::RetryLevel() {
    TimeHold::Clear();
    Show(Game_Elements.LoadingScreen, true);
    SceneManager::LoadScene("GamePlay");
}

void GameController::NextLevel() {
    // On the last playable mission nothing is loaded and only the holds go.
    if (currentLevel != PlayableLevels) {
        GameManager::Instance()->CurrentLevel += 1;
        Show(Game_Elements.LoadingScreen, true);
        // The increment above changes GameManager's number, not currentLevel, so this still refers
        // to the mission just played. If LevelResult has already saved it, the call changes
        // nothing.
        UpdateLevel();
        SceneManager::LoadScene("CutScenes");
    }
    TimeHold::Clear();
}

void GameController::MainMenu() {
    TimeHold::Clear();
    Show(Game_Elements.LoadingScreen, true);
    SceneManager::LoadScene("MainMenu");
}

void GameController::NextMission() {
    TimeHold::Clear();
    Show(Game_Elements.LoadingScreen, true);
    SceneManager::LoadScene("LevelSelection");
}

// Both offers close whatever i is, and 0 reports a plain close. Another value reports the offer of
// mission 1 or 2; in other missions nothing is logged.
void GameController::ClosePanel(int i) {
    Show(RewardPanel, false);
    Show(RewardPanelL2, false);
    std::string event;
    if (i == 0)
        event = "PanelClosed";
    else if (currentLevel == 1)
        event = "Yes4Guns";
    else if (currentLevel == 2)
        event = "Yes4Survival";
    else
        return;
    EngineAnalytics::CustomEvent(event);
    MobileAnalytics::LogEvent(event, {{event, event}});
}
