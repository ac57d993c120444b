/*
 * Exercises small menu and screen behaviours one at a time in simulated frames: arrows beside a
 * scroll bar, full-screen and visibility keys, an image that lets clicks through, panel fades and
 * pop-in scaling. A test builds its objects, attaches the behaviour, advances frames or seconds
 * and reads back what changed. Screen, Input, Time and World are shared by the whole process, so
 * the fixture sets the screen before a test and puts it back afterwards. Table-driven tests reset
 * the world for each case, so objects from one case cannot answer for the next.
 */
#include <string>

#include "FlowFixture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Slider.h"
#include "menus/ArrowUpDown.h"
#include "menus/EntryAnim.h"
#include "menus/FullScreenOption.h"
#include "menus/GameObjectByButton.h"
#include "menus/GraphicIgnoreRaycast.h"
#include "menus/ItweenScaling.h"
#include "menus/PanelFadeIn.h"
#include "menus/PanelFadeOut.h"
#include "uiinput/UiFixture.h"

using namespace engine;

namespace {

class Effects : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        Screen::fullScreen = false;
        // The configured display differs from the 1280x720 window, so a switch to full screen
        // shows in the width and height as well as in the flag.
        Screen::configured = {1920, 1080, 60};
        // This flag is static and outlives the objects, so a true left by one test would spoil the
        // check that the tween does not set it.
        EntryAnim::ScaleDone = false;
    }
    void TearDown() override {
        Screen::fullScreen = false;
        Screen::configured = {1280, 720, 60};
        Screen::width = 1280;
        Screen::height = 720;
        FlowTest::TearDown();
    }
    // The key is down for one frame and up for the next. The frame with the key up matters:
    // without it a second Press of the same key would look like one long hold.
    static void Press(KeyCode key) {
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
};

// The arrows, made live with the scroll bar at `value` and both arrows showing as given.
struct Arrows {
    ArrowUpDown* arrows;
    Scrollbar* bar;
    GameObject* up;
    GameObject* down;
};

Arrows MakeArrows(float value, bool up, bool down) {
    GameObject* canvas = uitest::MakeCanvas("Canvas", 0);
    auto* bar = uitest::MakeControl<Scrollbar>(canvas, "Bar", 0, 0, 20, 300);
    bar->SetValueWithoutNotify(value);
    GameObject* upArrow = uitest::MakeRect(canvas, "Up", 40, 280, 20, 20);
    GameObject* downArrow = uitest::MakeRect(canvas, "Down", 40, 0, 20, 20);
    upArrow->SetActive(up);
    downArrow->SetActive(down);
    auto* holder = new GameObject("Arrows");
    // The holder stays inactive until the bar and both arrows are assigned, so nothing that runs
    // on activation meets an empty reference.
    holder->SetActive(false);
    auto* arrows = holder->AddComponent<ArrowUpDown>();
    arrows->scrollBar = bar;
    arrows->upArrow = upArrow;
    arrows->downArrow = downArrow;
    holder->SetActive(true);
    return {arrows, bar, upArrow, downArrow};
}

TEST_F(Effects, ScrollArrowsAtStartUpPointTheWayOn) {
    struct Case {
        float value;
        bool up, down;
    };
    for (const Case c : {Case{1.0f, false, true}, Case{0.5f, true, false}, Case{0.0f, true, false}}) {
        SCOPED_TRACE(c.value);
        World::Reset();
        // Both arrows begin opposite to the expected result, so a Start that did nothing would
        // fail both checks.
        Arrows a = MakeArrows(c.value, !c.up, !c.down);
        a.arrows->Start();  // the start-up rule alone, before any frame's update
        EXPECT_EQ(a.up->activeSelf(), c.up);
        EXPECT_EQ(a.down->activeSelf(), c.down);
    }
}

// Walks the per-frame rule: from 0.8 up only the down arrow shows, from 0.3 to 0.7 both show, and
// below 0.25 only the up arrow. In the gaps between these bands the arrows stay as they were,
// which is why each case also gives a state before.
TEST_F(Effects, ScrollArrowsFollowTheBandsAndKeepTheirStateBetweenThem) {
    struct Case {
        float value;
        bool upBefore, downBefore;
        bool up, down;
    };
    const Case cases[] = {
        {1.0f, true, false, false, true},
        {0.8f, true, false, false, true},    // 0.8f is a hair above 0.8
        {0.79f, true, false, true, false},   // kept
        {0.75f, false, true, false, true},   // kept, either way
        {0.75f, true, false, true, false},
        {0.7f, false, false, true, true},    // 0.7f is a hair below 0.7: both
        {0.5f, true, false, true, true},
        {0.5f, false, true, true, true},
        {0.3f, false, false, true, true},    // 0.3f is a hair above 0.3: both
        {0.29f, false, true, false, true},   // kept
        {0.25f, false, true, false, true},   // kept: the lowest band is strictly below
        {0.2499f, false, true, true, false},
        {0.0f, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.upBefore ? " up" : "") + (c.downBefore ? " down" : ""));
        World::Reset();
        Arrows a = MakeArrows(0.5f, false, false);
        // This frame gets the start-up rule out of the way. It would otherwise run in the measured
        // frame and could overwrite the state the case sets up next.
        Frames(1);
        a.up->SetActive(c.upBefore);
        a.down->SetActive(c.downBefore);
        a.bar->SetValueWithoutNotify(c.value);
        Frames(1);
        EXPECT_EQ(a.up->activeSelf(), c.up);
        EXPECT_EQ(a.down->activeSelf(), c.down);
    }
}

TEST_F(Effects, F5SwitchesBetweenAWindowAndFullScreenAtTheDisplayResolution) {
    Object("Options")->AddComponent<FullScreenOption>();
    // The component gets a frame to start before the first key press.
    Frames(1);
    Press(KeyCode::F5);
    EXPECT_TRUE(Screen::fullScreen);
    EXPECT_EQ(Screen::width, 1920);
    EXPECT_EQ(Screen::height, 1080);
    Press(KeyCode::F5);
    EXPECT_FALSE(Screen::fullScreen);
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_EQ(Screen::height, 720);
    Press(KeyCode::F5);
    EXPECT_TRUE(Screen::fullScreen);
    EXPECT_EQ(Screen::width, 1920);
    // Holding the key is one press; other keys do nothing.
    Input::SetKey(KeyCode::F5, true);
    Frames(5);
    Input::SetKey(KeyCode::F5, false);
    Press(KeyCode::F6);
    EXPECT_FALSE(Screen::fullScreen);
}

TEST_F(Effects, AKeyFlipsItsTargetOnEachPress) {
    GameObject* target = Object("Help", nullptr, false);
    auto* flip = Object("Keys")->AddComponent<GameObjectByButton>();
    flip->key = KeyCode::H;
    flip->target = target;
    Frames(1);
    Press(KeyCode::H);
    EXPECT_TRUE(target->activeSelf());
    Press(KeyCode::J);
    EXPECT_TRUE(target->activeSelf());
    Input::SetKey(KeyCode::H, true);
    // Four frames is an even number on purpose: flipping on every held frame would leave the
    // target visible again, so finding it hidden shows that one hold is one flip.
    Frames(4);
    Input::SetKey(KeyCode::H, false);
    Frames(1);
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(Effects, AButtonUnderAnImageThatIgnoresPointersGetsTheClick) {
    GameObject* canvas = uitest::MakeCanvas("Canvas", 0);
    auto* button = uitest::MakeControl<Button>(canvas, "Play", 100, 100, 200, 80);
    Image* cover = uitest::MakeImage(canvas, "Glow", 50, 50, 400, 200);
    Frames(1);
    // The block is proved first, with its reason, so that the click further down cannot pass
    // merely because the button was never covered.
    EXPECT_EQ(EventSystem::WhyNotClickable(button), "covered by Canvas/Glow");
    EXPECT_FALSE(EventSystem::Click(button));

    cover->gameObject->AddComponent<GraphicIgnoreRaycast>();
    // No frame runs between adding the component and this check, so it has to take effect at once.
    EXPECT_EQ(EventSystem::WhyNotClickable(button), "");
    EXPECT_TRUE(EventSystem::Click(button));
    // The image itself no longer takes hits anywhere, not even where nothing is behind it.
    EXPECT_EQ(uitest::HitNames({60, 60}), std::vector<std::string>{});
}

TEST_F(Effects, PanelsFadeEachTimeTheyAreShown) {
    struct Case {
        const char* name;
        float target, seconds;
    };
    for (const Case c : {Case{"In", 0.5f, 1.5f}, Case{"Out", 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* canvas = uitest::MakeCanvas("Canvas", 0);
        Image* panel = uitest::MakeImage(canvas, "Panel", 0, 0, 100, 100);
        // The panel is hidden before the fade component is added, so the fade begins when the loop
        // shows it and not on attachment.
        panel->gameObject->SetActive(false);
        if (std::string(c.name) == "In")
            panel->gameObject->AddComponent<PanelFadeIn>();
        else
            panel->gameObject->AddComponent<PanelFadeOut>();
        // The second round shows that the fade restarts on every activation. A fade begun only at
        // first start would leave alpha at 1.
        for (int shown = 0; shown < 2; ++shown) {
            panel->SetFadeAlpha(1.0f);
            panel->gameObject->SetActive(true);
            Run(c.seconds / 2);
            // The fade is linear: halfway, In stands at (1 + 0.5) / 2 = 0.75 and Out at 0.5.
            EXPECT_NEAR(panel->fadeAlpha(), (1.0f + c.target) / 2, 0.02f);
            // The extra 0.04 seconds carries the run past the end of the fade, so frame rounding
            // cannot leave it just short.
            Run(c.seconds / 2 + 0.04);
            EXPECT_NEAR(panel->fadeAlpha(), c.target, 0.001f);
            panel->gameObject->SetActive(false);
        }
        // Scaled time: a slowed game fades slower.
        panel->SetFadeAlpha(1.0f);
        Time::timeScale = 0.5f;
        panel->gameObject->SetActive(true);
        // At half speed the full duration covers half the fade, so In is again at 0.75 after 1.5
        // real seconds.
        Run(c.seconds);
        EXPECT_NEAR(panel->fadeAlpha(), (1.0f + c.target) / 2, 0.02f);
        // The time scale is global, and the next case's timings assume 1.
        Time::timeScale = 1.0f;
    }
}

TEST_F(Effects, PopInsScaleToAlmostTwentiethLargerInXAndY) {
    GameObject* entry = Object("Title");
    entry->transform()->SetLocalScale({1, 1, 3});
    entry->AddComponent<EntryAnim>();
    GameObject* plain = Object("Button");
    plain->transform()->SetLocalScale({2, 2, 2});
    plain->AddComponent<ItweenScaling>();
    Run(3);
    // The target is a fixed size and not a factor: the second object shrinks from 2 to 1.05. Both
    // keep their own z, 3 and 2.
    EXPECT_EQ(entry->transform()->localScale(), Vector3(1.05f, 1.05f, 3));
    EXPECT_EQ(plain->transform()->localScale(), Vector3(1.05f, 1.05f, 2));
    // The tween's "ScaleDone" message has no receiver; only Done sets the flag.
    EXPECT_FALSE(EntryAnim::ScaleDone);
    entry->SendMessage("Done");
    EXPECT_TRUE(EntryAnim::ScaleDone);
}

}  // namespace
