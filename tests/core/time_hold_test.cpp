// The time holds of the game's pauses against the pace set by slow motion and half speed:
// which scale is in effect after each step, holds that end with their owner, and scene changes.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TimeHold.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "platform/TempDir.h"

using namespace engine;

namespace {

// TimeHold is reached through static calls alone, so its holds would carry over from one test to
// the next. Both ends of each test wipe them, after the world with its objects has been reset.
class TimeHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        TimeHold::Forget();
    }
    void TearDown() override {
        World::Reset();
        TimeHold::Forget();
    }
};

using Why = TimeHoldReason;

// One step of a table: who does what, and the time scale right after it.
struct Step {
    // Any word other than "hold" and "release" runs as a pace step, so a misspelt step sets the
    // pace instead of failing.
    const char* what;  // "hold", "release", "pace"
    // 0 is Controller and 1 is Ads. The index is not range-checked, and pace steps ignore it.
    int owner;         // index into the test's owners
    // Picks out the hold together with the owner. Pace steps carry one too, but nothing reads it.
    Why why;
    // Release steps ignore it; the tables put 0 there.
    float value;       // the hold's scale or the pace
    float scaleAfter;
};

// Each story runs on a fresh fixture, so its steps build on each other but not on an earlier
// story.
struct Story {
    const char* name;
    // Written straight to Time::timeScale before step 0. With nothing held yet, it is also the
    // pace that the last release must bring back unless a pace step changes it.
    float start;
    std::vector<Step> steps;
};

class TimeHoldStories : public TimeHoldTest, public ::testing::WithParamInterface<Story> {};

// Checks the scale after each step, not just at the end. In "pause during a bullet ride" the pace
// starts at 0.5 and the hold shows 0.0001; the paces 0.004 and 0.3 are then taken in without
// showing, and the release uncovers 0.3, the last pace set, not the 0.5 from before the pause.
TEST_P(TimeHoldStories, TheLatestHoldRulesAndThePaceComesBackAtTheEnd) {
    const Story& story = GetParam();
    std::vector<GameObject*> owners = {new GameObject("Controller"), new GameObject("Ads")};
    Time::timeScale = story.start;
    for (std::size_t i = 0; i < story.steps.size(); ++i) {
        const Step& s = story.steps[i];
        const std::string what = s.what;
        if (what == "hold") TimeHold::Hold(*owners[std::size_t(s.owner)], s.why, s.value);
        else if (what == "release") TimeHold::Release(*owners[std::size_t(s.owner)], s.why);
        else TimeHold::SetPace(s.value);
        // A mismatch does not stop the story, so one run reports every wrong step. Steps are
        // counted from 0.
        EXPECT_FLOAT_EQ(Time::timeScale, s.scaleAfter) << story.name << ", step " << i << " (" << what << ")";
    }
}

// The out-of-order story shows that a release takes away its own hold, not the top one: letting go
// of the pause under the ad leaves the scale at 0, and ending the ad then gives 1, not the pause's
// 0.0001.
INSTANTIATE_TEST_SUITE_P(
    Stories, TimeHoldStories,
    ::testing::Values(
        Story{"pause in normal play", 1.0f,
              {{"hold", 0, Why::Pause, 0.0001f, 0.0001f}, {"release", 0, Why::Pause, 0, 1.0f}}},
        // The bullet ride's slow motion and its recovery go on under the pause, unseen.
        Story{"pause during a bullet ride", 0.5f,
              {{"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"pace", 0, Why::Pause, 0.004f, 0.0001f},
               {"pace", 0, Why::Pause, 0.3f, 0.0001f},
               {"release", 0, Why::Pause, 0, 0.3f}}},
        Story{"the ride ends behind the pause", 0.015f,
              {{"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"pace", 0, Why::Pause, 1.0f, 0.0001f},
               {"release", 0, Why::Pause, 0, 1.0f}}},
        Story{"half speed behind the result freeze", 0.5f,
              {{"hold", 0, Why::Result, 0.001f, 0.001f},
               {"pace", 0, Why::Result, 0.5f, 0.001f},
               {"pace", 0, Why::Result, 0.5f, 0.001f}}},
        // Nested: each release brings back the hold below it.
        Story{"an ad over the pause over the freeze", 1.0f,
              {{"hold", 0, Why::Result, 0.001f, 0.001f},
               {"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"hold", 1, Why::Ad, 0.0f, 0.0f},
               {"release", 1, Why::Ad, 0, 0.0001f},
               {"release", 0, Why::Pause, 0, 0.001f},
               {"release", 0, Why::Result, 0, 1.0f}}},
        Story{"released out of order", 1.0f,
              {{"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"hold", 1, Why::Ad, 0.0f, 0.0f},
               {"release", 0, Why::Pause, 0, 0.0f},
               {"release", 1, Why::Ad, 0, 1.0f}}},
        // A second pause press neither stacks nor needs a second resume.
        Story{"holding twice for one reason", 1.0f,
              {{"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"release", 0, Why::Pause, 0, 1.0f},
               {"release", 0, Why::Pause, 0, 1.0f}}},
        Story{"a release without a hold changes nothing", 0.5f,
              {{"release", 0, Why::Pause, 0, 0.5f}, {"pace", 0, Why::Pause, 0.3f, 0.3f}}},
        Story{"one owner, two reasons", 1.0f,
              {{"hold", 0, Why::Briefing, 0.0001f, 0.0001f},
               {"hold", 0, Why::Pause, 0.0001f, 0.0001f},
               {"release", 0, Why::Pause, 0, 0.0001f},
               {"release", 0, Why::Briefing, 0, 1.0f}}}),
    [](const ::testing::TestParamInfo<Story>& info) {
        // Test names may hold only letters, digits and underscores, and must be unique within the
        // suite. "pause in normal play" becomes "pause_in_normal_play", so two stories may not
        // differ in punctuation alone.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Without a hold the pace is whatever Time::timeScale says, even when written directly. Once held,
// the two part: the pace stays 0.3 and then takes 0.5, while the scale stays at 0.0001.
TEST_F(TimeHoldTest, ThePaceReadsTheTimeScaleWhileNothingHolds) {
    auto* owner = new GameObject("Controller");
    Time::timeScale = 0.3f;
    EXPECT_FALSE(TimeHold::Held());
    EXPECT_FLOAT_EQ(TimeHold::Pace(), 0.3f);
    TimeHold::Hold(*owner, Why::Pause, 0.0001f);
    EXPECT_TRUE(TimeHold::Held());
    EXPECT_TRUE(TimeHold::Holds(*owner, Why::Pause));
    // The same owner with another reason does not count as holding.
    EXPECT_FALSE(TimeHold::Holds(*owner, Why::Result));
    EXPECT_FLOAT_EQ(TimeHold::Pace(), 0.3f);
    TimeHold::SetPace(0.5f);
    EXPECT_FLOAT_EQ(TimeHold::Pace(), 0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
}

TEST_F(TimeHoldTest, AHoldEndsWithItsOwner) {
    auto* owner = new GameObject("Controller");
    auto* panel = new GameObject("Panel");
    Time::timeScale = 0.5f;
    TimeHold::Hold(*panel, Why::Result, 0.001f);
    TimeHold::Hold(*owner, Why::Pause, 0.0001f);
    // No Release is called here: destroying the owner of the top hold must end that hold by
    // itself, and at once, since no frame runs before the checks.
    Object::DestroyImmediate(owner);
    EXPECT_TRUE(TimeHold::Held());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f) << "the hold below takes over";
    Object::DestroyImmediate(panel);
    EXPECT_FALSE(TimeHold::Held());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "back to the pace";
    // A pace that shows in the scale straight away proves that no hold of a dead owner is left to
    // cover it.
    TimeHold::SetPace(0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f) << "nothing holds any more";
}

// Unlike a release, Clear also drops the remembered pace: the 0.5 from before the holds is gone
// and both scale and pace read 1.
TEST_F(TimeHoldTest, ClearEndsEveryHoldAtFullSpeed) {
    auto* owner = new GameObject("Controller");
    Time::timeScale = 0.5f;
    TimeHold::Hold(*owner, Why::Result, 0.001f);
    TimeHold::Hold(*owner, Why::Pause, 0.0001f);
    TimeHold::Clear();
    EXPECT_FALSE(TimeHold::Held());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(TimeHold::Pace(), 1.0f);
}

// A new scene starts with nothing held, even for an owner that is kept across scenes.
TEST_F(TimeHoldTest, ASceneChangeEndsEveryHold) {
    TempDir dir;
    // The first entry names std::pair so that the list's element type can be deduced; the bare
    // braces after it take on that type.
    for (auto [file, text] : {std::pair{"scenes/build.json", R"({"scenes": ["First", "Second"]})"},
                              {"scenes/First.json", R"({"objects": [{"name": "Here"}]})"},
                              {"scenes/Second.json", R"({"objects": [{"name": "There"}]})"}}) {
        const std::string path = dir.path + "/" + file;
        // An ofstream does not create missing folders, so the scenes folder has to exist before
        // the first write.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a scene is loaded.
        std::ofstream(path) << text;
    }
    SceneManager::Reset();
    SceneManager::Install();
    Assets::SetRoot(dir.path);
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));

    // One owner outlives the scene and the other belongs to it. The hold of the kept one could not
    // end through its owner's destruction, so the scene change itself has to end it.
    auto* ads = new GameObject("Ads");
    Object::DontDestroyOnLoad(ads);
    auto* controller = new GameObject("Controller");
    TimeHold::Hold(*ads, Why::Ad, 0.0f);
    TimeHold::Hold(*controller, Why::Pause, 0.0001f);
    SceneManager::LoadScene("Second");
    // The new scene is checked after a frame has run, whereas LoadSceneNow above is used without
    // one.
    World::Get().Frame(0.02);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(TimeHold::Held());
    TimeHold::SetPace(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    // The ad that ends in the new scene finds nothing to release.
    TimeHold::Release(*ads, Why::Ad);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);

    // The fixture resets neither the scene manager nor the assets root, so the test puts both back
    // itself.
    SceneManager::Reset();
    Assets::SetRoot("");
}

}  // namespace
