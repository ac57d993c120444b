// Mission set-up: the selected level kept and the others destroyed, the character placed and
// switched to, the first objective armed, and the configuration mistakes reported.
#include <functional>

#include "SeaFixture.h"
#include "core/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Files.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kits/character/FPSPlayer.h"
#include "sniper/PlayerOutfit.h"

// Counts how often its object is switched off.
class OffCounter : public engine::MonoBehaviour {
    LS_OBJECT(OffCounter, engine::MonoBehaviour)
public:
    // Read before and after a switch and compared, so that a switch-off during start-up does not
    // count against it.
    int disables = 0;
    void OnDisable() override { ++disables; }
};

LS_REGISTER(OffCounter)
void OffCounter::Reflect(engine::TypeBuilder<OffCounter>&) {}

namespace seatest {
namespace {

using namespace engine;

// Missions and characters are counted from 1 while the controller's lists start at 0: mission 2 is
// Levels[1] and character 1 is Players[0].
TEST_F(SeaTest, MissionTwoKeepsItsLevelAndPlacesTheSelectedCharacter) {
    StartMission(2, 1);
    Frames(1);  // destroys are applied at the end of a frame

    EXPECT_TRUE(Shown(gc->Levels[1].LevelObject));
    EXPECT_FALSE(Alive(gc->Levels[0].LevelObject));
    EXPECT_FALSE(Alive(levels[0].spawn));
    EXPECT_TRUE(Alive(levels[1].spawn));

    // Character 0 (the manager's character 1) stands at level 2's spawn point and is in play.
    EXPECT_EQ(gc->currentPlayer, 0);
    // The character must be the same object as the one placed, not a copy, hence the pointer
    // comparison.
    EXPECT_EQ(gc->PlayerMain.get(), characters[0]);
    EXPECT_TRUE(characters[0]->activeSelf());
    EXPECT_FALSE(characters[1]->activeSelf());
    EXPECT_EQ(characters[0]->transform()->position(), levels[1].spawn->transform()->position());
    EXPECT_TRUE(Logged("Position Set"));
    CanvasGroup* mine = gc->Players[0].PlayerControls;
    CanvasGroup* other = gc->Players[1].PlayerControls;
    // Showing and hiding go through the CanvasGroup: alpha decides what is seen, and the two flags
    // decide whether touches are taken. All three must change together, or hidden controls could
    // still catch input.
    EXPECT_EQ(mine->alpha, 1.0f);
    EXPECT_TRUE(mine->interactable && mine->blocksRaycasts);
    EXPECT_EQ(other->alpha, 0.0f);
    EXPECT_FALSE(other->interactable || other->blocksRaycasts);

    // Objective 1 of three armed: its marker alone shows and its instruction is up.
    EXPECT_EQ(GameManager::Instance()->Objectives, 3);
    EXPECT_EQ(gc->FinishCount, 1);
    EXPECT_TRUE(levels[1].markers[0]->activeSelf());
    EXPECT_FALSE(levels[1].markers[1]->activeSelf());
    EXPECT_FALSE(levels[1].markers[2]->activeSelf());
    EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Do task 1");
    EXPECT_EQ(gc->LevelTime, 89.0f) << "the first clock tick runs at start-up";

    // Panels left open in the scene are closed; the progress file exists now.
    for (auto* panel : {&gc->Game_Elements.GameExit, &gc->Game_Elements.PauseMenu, &gc->Game_Elements.HelpScreen,
                        &gc->Game_Elements.LoadingScreen})
        EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name;
    EXPECT_TRUE(GameManager::Instance()->Initialized);
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_TRUE(Files::Exists(dir.File("SavedGame.json")));

    // The effects player hangs under "SFXController", at its place.
    ASSERT_TRUE(gc->FX_AudioSource);
    EXPECT_EQ(gc->FX_AudioSource->name, "FX_AudioSource");
    // Parent and position are checked separately, since being parented does not by itself put an
    // object at its parent's place.
    EXPECT_EQ(gc->FX_AudioSource->transform()->parent(), sfxController->transform());
    EXPECT_EQ(gc->FX_AudioSource->transform()->position(), sfxController->transform()->position());
    ASSERT_NE(gc->FX_AudioSource->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(gc->FX_AudioSource->GetComponent<AudioSource>()->priority, 128);
}

TEST_F(SeaTest, SecondarySpawnsPlaceTheOtherCharactersWithoutWakingThem) {
    Build();
    GameObject* spot = Object("Second spot");
    spot->transform()->SetPosition({-4.0f, 1.0f, 2.0f});
    gc->Levels[0].EnableSecondarySpawns = true;
    // Each entry pairs a zero-based index into Players with the place to stand. Index 1 is the
    // second character, which has to be moved while it stays switched off.
    gc->Levels[0].SecondaryPlayers = {{1, spot->transform()}};
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    EXPECT_EQ(characters[1]->transform()->position(), Vector3(-4.0f, 1.0f, 2.0f));
    EXPECT_FALSE(characters[1]->activeSelf());
    EXPECT_TRUE(characters[0]->activeSelf());
}

// One deliberate error in the set-up and the report it must cause. `mistake` runs after the scene
// is built and before it starts, so the controller meets the error during its own start-up.
struct MistakeCase {
    const char* name;
    std::function<void(GameController&, SeaTest&)> mistake;
    LogLevel level;
    const char* line;
};

// Each case breaks one setting in a freshly built scene and plays mission 1. The report alone is
// not enough: the level must still come up, so an error in one setting does not stop the rest of
// the set-up.
TEST_F(SeaTest, ConfigurationMistakesAreReportedAndTheSetUpGoesOn) {
    const MistakeCase cases[] = {
        {"empty instruction", [](GameController& c, SeaTest&) { c.Levels[0].Objectives[1].Instruction.clear(); },
         LogLevel::Warning, "Please write insctruction for Level->1 Objective->2 in the inspector !"},
        {"no objectives", [](GameController& c, SeaTest&) { c.Levels[0].Objectives.clear(); }, LogLevel::Error,
         "No Objectives have been defined in the inspector !"},
        {"no players", [](GameController& c, SeaTest&) { c.Players.clear(); }, LogLevel::Error,
         "No Players have been assigned in the inspector !"},
        {"selected character missing", [](GameController&, SeaTest&) { GameManager::Instance()->CurrentPlayer = 3; },
         LogLevel::Error, "Player->3 has not been assigned in the inspector !"},
        {"primary index outside", [](GameController& c, SeaTest&) { c.Levels[0].PrimaryPlayer.PlayerIndex = 2; },
         LogLevel::Error, "Player at Index->2 has not been assigned in the inspector !"},
        {"secondary list empty", [](GameController& c, SeaTest&) { c.Levels[0].EnableSecondarySpawns = true; },
         LogLevel::Warning, "You have not specified any secondary players for Level->1"},
        {"secondary is the primary",
         [](GameController& c, SeaTest&) {
             // The list is only looked at when the flag is on. Index 0 is already level 1's
             // primary, so the entry must be refused whatever place it names.
             c.Levels[0].EnableSecondarySpawns = true;
             c.Levels[0].SecondaryPlayers = {{0, c.Levels[1].PrimaryPlayer.SpawnPoint}};
         },
         LogLevel::Error, "Secondary player at Index->0 already specified as primary !"},
        {"secondary index outside",
         [](GameController& c, SeaTest&) {
             c.Levels[0].EnableSecondarySpawns = true;
             // The lower bound: -1 must be caught before it is used as an index. The upper bound
             // is covered by the primary index 2, one past the two players.
             c.Levels[0].SecondaryPlayers = {{-1, c.Levels[1].PrimaryPlayer.SpawnPoint}};
         },
         LogLevel::Error, "Player at Index->-1 has not been assigned in the inspector !"},
        {"reward without bands", [](GameController& c, SeaTest&) { c.Levels[0].GiveReward = true; }, LogLevel::Error,
         "No Rewards have been defined in the inspector !"},
    };
    for (const MistakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetForCase();
        Build();
        // Selects Levels[0], the entry that the level mistakes change. It comes before the
        // mistake, so a case can still alter the GameManager's own values afterwards.
        GameManager::Instance()->CurrentLevel = 1;
        c.mistake(*gc, *this);
        Go();
        Frames(2);
        // Text and severity must match on the same line. Logged() is given the text alone, so it
        // would also accept a warning where an error is due.
        bool found = false;
        for (const LogLine& line : Log::Recent())
            if (line.text == c.line) found = found || line.level == c.level;
        EXPECT_TRUE(found) << c.line;
        // The level is still activated and the clock still set.
        EXPECT_TRUE(Shown(gc->Levels[0].LevelObject));
        // Compared with the list as the mistake left it, so the "no objectives" case expects 0.
        EXPECT_EQ(GameManager::Instance()->Objectives, int(gc->Levels[0].Objectives.size()));
    }
}

TEST_F(SeaTest, SecondarySpawnNamingThePrimaryPlacesNothing) {
    Build();
    gc->Levels[0].EnableSecondarySpawns = true;
    // The refused entry points at level 2's spawn, a different place from the primary's own. If it
    // were applied after the error was logged, the character would end up there and the position
    // check would fail.
    gc->Levels[0].SecondaryPlayers = {{0, levels[1].spawn->transform()}};
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    EXPECT_EQ(characters[0]->transform()->position(), levels[0].spawn->transform()->position());
}

TEST_F(SeaTest, SwitchingPlayersMovesTheControlsAndRefusesUnknownIndices) {
    StartMission(1);
    // Goes through the GameManager, while the calls further down go straight to the controller;
    // the first must end in the same change to currentPlayer and the controls.
    GameManager::Instance()->SwitchPlayer(1, true);
    EXPECT_EQ(gc->currentPlayer, 1);
    EXPECT_FALSE(characters[0]->activeSelf());
    EXPECT_TRUE(characters[1]->activeSelf());
    EXPECT_EQ(gc->Players[1].PlayerControls->alpha, 1.0f);
    EXPECT_EQ(gc->Players[0].PlayerControls->alpha, 0.0f);

    // Without isActive the previous character keeps its state.
    gc->SwitchPlayer(0, false);
    EXPECT_TRUE(characters[1]->activeSelf());
    // Both characters are on now: `isActive` decides only whether the previous one is switched
    // off, and the new one is switched on either way.
    EXPECT_TRUE(characters[0]->activeSelf());

    // With two players the valid indices are 0 and 1. The request is logged and dropped, so
    // currentPlayer keeps its last valid value of 0.
    gc->SwitchPlayer(2, true);
    EXPECT_TRUE(Logged("Player at index-> 2 does not exist !"));
    EXPECT_EQ(gc->currentPlayer, 0);
}

// One body and one set of controls for every character (the shipped rig): whichever is
// chosen stands at the spawn point with its controls shown and wears its own colours, and
// switching among them never switches the body off.
TEST_F(SeaTest, CharactersSharingOneBodyEachPlayWithTheControlsShownAndTheirOwnLook) {
    // Three different colours, so the sleeve alone tells which outfit is worn.
    const Color sleeves[] = {Color(0.3f, 0.4f, 0.2f, 1.0f), Color(0.2f, 0.3f, 0.4f, 1.0f), Color(0.7f, 0.6f, 0.4f, 1.0f)};
    for (int player = 1; player <= 3; ++player) {
        SCOPED_TRACE(player);
        ResetForCase();
        Build();
        GameObject* body = characters[0];
        CanvasGroup* controls = gc->Players[0].PlayerControls;
        // All three entries name the same body and the same controls. Hiding the previous entry's
        // controls and showing the new one's therefore act on one CanvasGroup, and the showing
        // must have the last word for alpha to end at 1.
        gc->Players = {{body, controls}, {body, controls}, {body, controls}};
        auto* outfit = body->AddComponent<PlayerOutfit>();
        // Outfits follow the order of Players, so character 2 wears entry 1. The gloves are black
        // in each entry.
        for (int i = 0; i < 3; ++i) outfit->Outfits.push_back({"C" + std::to_string(i), sleeves[i], Color::black});
        MeshRenderer* sleeve = Object("Sleeve", body)->AddComponent<MeshRenderer>();
        MeshRenderer* glove = Object("Glove", body)->AddComponent<MeshRenderer>();
        outfit->Sleeves = {sleeve};
        outfit->Gloves = {glove};
        auto* offs = body->AddComponent<OffCounter>();
        // A secondary spawn on the same body must not carry the player away.
        const int secondary = player % 2 + 1;  // never the primary index 0
        GameObject* spot = Object("Second spot");
        spot->transform()->SetPosition({-4.0f, 1.0f, 2.0f});
        gc->Levels[0].EnableSecondarySpawns = true;
        // Players 1, 2 and 3 give the secondary indices 2, 1 and 2. For players 2 and 3 that is
        // the active entry itself; for player 1 it is another entry with the same body. In each
        // case the placement must be refused.
        gc->Levels[0].SecondaryPlayers = {{secondary, spot->transform()}};
        GameManager::Instance()->CurrentLevel = 1;
        GameManager::Instance()->CurrentPlayer = player;
        Go();
        Frames(1);

        // Character 3 is valid here because Players now has three entries; with the fixture's
        // usual two it is reported as missing.
        EXPECT_FALSE(Logged("Player->" + std::to_string(player) + " has not been assigned in the inspector !"));
        EXPECT_EQ(gc->currentPlayer, player - 1);
        EXPECT_EQ(gc->PlayerMain.get(), body);
        EXPECT_TRUE(body->activeSelf());
        // The body must stand at level 1's spawn and not at `spot`, because moving the secondary
        // would move the player as well.
        EXPECT_EQ(body->transform()->position(), levels[0].spawn->transform()->position());
        EXPECT_TRUE(Logged("Secondary player at Index->" + std::to_string(secondary) +
                           " shares its object with the active player in the inspector !"));
        EXPECT_EQ(controls->alpha, 1.0f);
        EXPECT_TRUE(controls->interactable && controls->blocksRaycasts);
        EXPECT_EQ(outfit->current, player - 1);
        EXPECT_EQ(sleeve->material.color, sleeves[player - 1]);
        EXPECT_EQ(glove->material.color, Color::black);

        // Taken after start-up, so only a switch-off caused by the next call can change the
        // difference.
        const int offsBefore = offs->disables;
        // Gives the zero-based index after the current one, wrapping at the end: player 1 (index
        // 0) goes to 1, player 2 to 2, and player 3 back to 0.
        const int next = player % 3;
        gc->SwitchPlayer(next, true);
        // The active flag alone would miss a quick off and on, which would still run the OnDisable
        // handlers on the body; the counter catches it.
        EXPECT_EQ(offs->disables, offsBefore) << "the shared body stays up";
        EXPECT_TRUE(body->activeSelf());
        EXPECT_EQ(gc->currentPlayer, next);
        EXPECT_EQ(controls->alpha, 1.0f);
        EXPECT_TRUE(controls->interactable);
        EXPECT_EQ(sleeve->material.color, sleeves[next]);
    }
}

TEST_F(SeaTest, ZoomFlagsComeFromTheFirstLevelThenFromEveryLevelFromTheCurrentOne) {
    // Entry 0 at start-up, whatever the mission; then the first frame walks from the current
    // level to the last, so a later zooming level applies its flags too.
    struct Case {
        // The zooming flag of levels 1 and 2, then the `first` flag of level 2. Level 1's `first`
        // is left as the fixture has it.
        bool zoom1, zoom2, first2;
        int mission;
        bool zoomed, lock, buttonShown;
    };
    // In row 1 mission 1 does not zoom, but the walk reaches level 2, which zooms, locks the
    // target and hides the button. Row 2 has nothing to apply. In row 3 level 1 sets the zoom at
    // start-up, though mission 2's walk skips it, and the button stays. Row 4 zooms through level
    // 2 but does not lock, because its `first` is off.
    const Case cases[] = {
        {false, true, true, 1, true, true, false},
        {false, false, false, 1, false, false, true},
        {true, false, false, 2, true, false, true},
        {false, true, false, 2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " zoom " << c.zoom1 << c.zoom2);
        ResetForCase();
        auto* kit = new GameObject("Kit player");
        kit->AddComponent<CharacterController>();
        // Made before the mission scene is built, so a player is there to take the zoom both at
        // start-up and in the first frame.
        FPSPlayer* player = kit->AddComponent<FPSPlayer>();
        Build();
        gc->Levels[0].zooming = c.zoom1;
        gc->Levels[1].zooming = c.zoom2;
        gc->Levels[1].first = c.first2;
        // The walk starts at this level, so mission 2 leaves Levels[0] out of it, and only the
        // start-up step can apply that entry.
        GameManager::Instance()->CurrentLevel = c.mission;
        Go();
        Frames(1);
        EXPECT_EQ(player->zoomed, c.zoomed);
        EXPECT_EQ(gc->lockTarget, c.lock);
        EXPECT_EQ(gc->zoom_btn->activeSelf(), c.buttonShown);
        EXPECT_EQ(gc->value, 1);
    }
}

TEST_F(SeaTest, ASessionStartClearsTheLossAndRestoresTimeAndSound) {
    Build();
    GameManager* gm = GameManager::Instance();
    // Together with the tiny time scale and the paused sound below, this is the state a lost
    // mission can leave behind. These values outlive the scene, so the new session has to clear
    // them itself.
    gm->GameStatus = "Loose";
    gm->CurrentLevel = 1;
    gm->Initialized = true;  // loaded earlier in the run: the file is left alone
    // Level 4 serves as a marker: reading the file or making new progress data would replace it,
    // and the check at the end would then see another number.
    SaveData::Instance = std::make_unique<SaveData>(4, 0);
    Time::timeScale = 0.001f;
    AudioListener::pause = true;
    Go();
    Frames(1);
    // The status must hold no value at all; an empty string would still count as a status.
    EXPECT_FALSE(gm->GameStatus.has_value());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(SaveData::Instance->Level, 4);
    // With Initialized already true the start-up must not create the file, in contrast to the
    // first set-up, where the same file has to exist afterwards.
    EXPECT_FALSE(Files::Exists(dir.File("SavedGame.json")));
}

}  // namespace
}  // namespace seatest
