// The general's typed briefing of a Sea mission, the per-level actions of its OK button, and
// the ship missions' task text.
#include <string>

#include "SeaFixture.h"
#include "engine/loop/Time.h"
#include "engine/render/CameraFilters.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "kits/character/AI.h"
#include "sniper/TypeWriter.h"

namespace seatest {
namespace {

using namespace engine;

TEST_F(SeaTest, TheBriefingIsTypedAfterTwoSecondsThenFreezesTheMission) {
    StartMission(3, 1, 3);
    const std::string text = "It is tough to fight behind enemy lines, i have my trust in you.";
    EXPECT_FALSE(gc->DialoguePanel->activeSelf());
    // These 95 frames and the one from StartMission make 1.92 s; the 0.2 s below brings it to 2.12
    // s, so the two checks stand on either side of the two-second delay.
    Run(1.9);
    EXPECT_FALSE(gc->DialoguePanel->activeSelf());
    Run(0.2);
    ASSERT_TRUE(gc->DialoguePanel->activeSelf());
    EXPECT_FALSE(gc->Okay->interactable);

    // Letter by letter, every shown text a beginning of the briefing.
    std::size_t last = 0;
    bool grewByOne = true;
    ASSERT_TRUE(RunUntil([&] {
        const std::string& shown = gc->DialogueTxt->text;
        // A frame may add one letter or none. Comparing the first shown.size() characters of the
        // full text proves that what is shown is its beginning.
        if (shown.size() > last + 1 || text.compare(0, shown.size(), shown) != 0) grewByOne = false;
        last = shown.size();
        return gc->Okay->interactable;
    }));
    EXPECT_TRUE(grewByOne);
    EXPECT_EQ(gc->DialogueTxt->text, text);
    // Time is slowed almost to a stop but is not zero: the 5 s run below adds only 0.0005 s of
    // game time, too little to move the clock.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);

    // The clock ran while the text was typed and stands still now.
    const float left = gc->LevelTime;
    // The level starts with 90 s, so a value below 87 means that more than three seconds passed
    // before the freeze.
    EXPECT_LT(left, 87.0f);
    Run(5.0);
    EXPECT_EQ(gc->LevelTime, left);

    gc->OkayBtn();
    EXPECT_FALSE(gc->DialoguePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    Run(1.0);
    EXPECT_EQ(gc->LevelTime, left - 1.0f);
}

TEST_F(SeaTest, EachMissionHasItsBriefingAndLaterOnesKeepTheGreeting) {
    struct Case {
        int mission;
        const char* start;
    };
    // Missions 2 and 5 share one text. Only the beginning is compared, so a row need not hold the
    // full briefing.
    const Case cases[] = {
        {1, "The tide is strong against us,"},
        {2, "The War has Just Started, You are doing good, Keep at their tail."},
        {5, "The War has Just Started, You are doing good, Keep at their tail."},
        {9, "The city is safe now, but the seas are infested with Suicide Drones, Clear the skies."},
        {10, "The war is over, we are Victorious,"},
        {11, "Hello Soldier, This is general Halden of Special Command,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        ResetForCase();
        // Eleven levels are built so that mission 11 has one of its own.
        StartMission(c.mission, 1, 11, 1);
        // The limit is raised to 5000 frames, or 100 s, from the default 40 s, which leaves room
        // for the longer texts.
        ASSERT_TRUE(RunUntil([&] { return gc->Okay->interactable && gc->DialoguePanel->activeSelf(); }, 5000));
        EXPECT_EQ(gc->DialogueTxt->text.rfind(c.start, 0), 0u) << gc->DialogueTxt->text;
    }
}

TEST_F(SeaTest, OkayAppliesTheActionsOfMissionsThreeFourAndFive) {
    // Mission 6 serves as the contrast: pressing OK there must change neither the filter nor the
    // hunting flag.
    for (int mission : {3, 4, 5, 6}) {
        SCOPED_TRACE(mission);
        ResetForCase();
        Build(6, 1);
        auto* camera = Object("Main Camera");
        ColorCorrection* filter = camera->AddComponent<ColorCorrection>();
        // Starting switched off and with preset 3 makes a change of either property visible by
        // itself.
        filter->SetEnabled(false);
        filter->preset = 3;
        gc->mainCamera = camera;
        auto* hunter = Object("Hunter");
        AI* ai = hunter->AddComponent<AI>();
        ai->SetEnabled(false);  // only its flag matters here
        gc->level_3Enemy = hunter;
        gc->level_5Enemy = Object("Bomber");
        // The mission is set by hand because StartMission would build the scene and make it live
        // in one call, with no chance to attach the camera and enemies in between.
        GameManager::Instance()->CurrentLevel = mission;
        Go();
        Frames(1);

        // Mission 5 starts with its enemy hidden under the BlueJeans look.
        EXPECT_EQ(gc->level_5Enemy->activeSelf(), mission != 5);
        EXPECT_EQ(filter->enabled(), mission == 5);
        EXPECT_EQ(filter->preset, mission == 5 ? 16 : 3);

        SkipBriefing();
        EXPECT_EQ(ai->huntPlayer, mission == 3);
        // Mission 4 turns the filter on only at OK and keeps preset 3, while mission 5 has had it
        // on with preset 16 since the start.
        EXPECT_EQ(filter->enabled(), mission == 4 || mission == 5);
        EXPECT_EQ(filter->preset, mission == 5 ? 16 : 3);
        EXPECT_TRUE(gc->level_5Enemy->activeSelf());
        EXPECT_EQ(gc->Trackpad->activeSelf(), mission != 5);
    }
}

// Uses the shared set-up but never calls Build, so gc stays null and SkipBriefing cannot be used
// here.
class TypeWriterTest : public SeaTest {
protected:
    TypeWriter* Make(int mission, const std::string& editorText) {
        GameManager::Instance()->CurrentLevel = mission;
        // The object stays inactive until the message, pause and button are set, because the
        // writer begins typing as soon as it is activated. The mission number has to be in place
        // by then too, since it decides which text is typed.
        auto* go = Object("Task", nullptr, false);
        text = go->AddComponent<Text>();
        button = Object("Continue", nullptr, false);
        TypeWriter* writer = go->AddComponent<TypeWriter>();
        writer->message = editorText;
        writer->letterPause = 0.05f;
        writer->button = button;
        go->SetActive(true);
        return writer;
    }
    Text* text = nullptr;
    GameObject* button = nullptr;
};

TEST_F(TypeWriterTest, ShipMissionsTypeTheirTaskAndShowTheButtonAfterFiveSeconds) {
    TypeWriter* writer = Make(4, "editor text");
    // The editor text has already been replaced by the time Make returns.
    EXPECT_EQ(writer->message, "Kill all the Guards down in the ship .");
    EXPECT_EQ(text->text, "K");  // the first letter at once, then one per frame and pause
    Frames(1);
    EXPECT_EQ(text->text, "K");
    // Brings the total to 0.14 s, enough for the second letter but not the third.
    Run(0.12);
    EXPECT_EQ(text->text, "Ki");
    // At 3.64 s the text is complete and the button still hidden; the next 1.5 s lead to 5.14 s,
    // just past the five-second mark.
    Run(3.5);
    EXPECT_EQ(text->text, writer->message);
    EXPECT_FALSE(button->activeSelf());
    Run(1.5);
    EXPECT_TRUE(button->activeSelf());

    // Enabled again, it starts over.
    writer->gameObject->SetActive(false);
    writer->gameObject->SetActive(true);
    EXPECT_EQ(text->text, "K");
}

TEST_F(TypeWriterTest, OtherMissionsTypeTheEditorText) {
    // Mission 6 has no task text of its own here, so the message set in Make survives activation.
    TypeWriter* writer = Make(6, "Hold the line");
    EXPECT_EQ(writer->message, "Hold the line");
    Run(3.0);
    EXPECT_EQ(text->text, "Hold the line");
}

}  // namespace
}  // namespace seatest
