// The player's layout of the on-screen controls: places, size and opacity kept in the store
// across a restart, pressed where the player put them, the editor's drag and reset, and stored
// values that are damaged or off the screen reading as the shipped layout.
#include <cmath>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ControlLayout.h"
#include "engine/ui/ControlLayoutEditor.h"
#include "engine/ui/OnScreenControls.h"
#include "platform/TempDir.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Tolerance for opacities, which run up to 1; places and widths are checked to half a pixel
// instead.
constexpr float kEps = 0.01f;

// Gives each test a preference store of its own and builds the scene only when asked, so a test
// can put values into the store before a layout reads them.
class ControlLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    }
    void TearDown() override {
        // Closed here because dir is a member and is destroyed only after TearDown; the store must
        // let go of its file before that.
        PlayerPrefs::Close();
        UiTest::TearDown();
    }

    // A mission's controls: Fire in the lower-right corner (anchored there, pivot in the
    // corner), a move stick lower-left, a look pad stretched over the right half.
    ControlLayout* Mission(const char* layout = "rifle") {
        GameObject* controls = MakeRect(canvas, "Controls", 0, 0, 0, 0);
        // Anchors from 0 to 1 with no size of its own stretch this over the whole canvas, so
        // places given as fractions of the screen are also fractions of this parent.
        RectTransform* c = RT(controls);
        c->anchorMin = {0, 0};
        c->anchorMax = {1, 1};
        GameObject* pad = MakeRect(controls, "Trackpad", 0, 0, 0, 0);
        // Anchored from 0.5 to 1 across, the pad covers 640 of the 1280 pixels. It is a joystick
        // like the move stick, yet the layout must leave it alone.
        RT(pad)->anchorMin = {0.5f, 0};
        RT(pad)->anchorMax = {1, 1};
        pad->AddComponent<Image>();
        pad->AddComponent<TouchJoystick>()->xAxis = "Joystick Look X";
        TouchButton* fire = MakeControl<TouchButton>(controls, "Fire", -110, 50, 128, 128);
        fire->control = "Fire";
        RT(fire)->anchorMin = RT(fire)->anchorMax = RT(fire)->pivot = {1, 0};
        MakeControl<TouchJoystick>(controls, "Move Stick", 40, 40, 160, 160);
        // A plain image without a touch control, there to show that the layout does not pick up
        // everything under it.
        MakeImage(controls, "Score", 600, 600, 80, 30);
        auto* l = controls->AddComponent<ControlLayout>();
        // Set before the frame below, in which the layout takes effect, because the name chooses
        // which stored values are read.
        l->layout = layout;
        Frame();
        return l;
    }
    static Vector2 Centre(GameObject* go) { return RT(go)->ScreenRect().center(); }
    static GameObject* Find(const char* path) { return GameObject::Find(path); }

    TempDir dir;
};

// Shipped centres on the 1280x720 screen.
const Vector2 kFire(1280 - 110 - 64, 50 + 64);
// The stick is placed by its lower-left corner, so its centre is the corner plus half the size: 40
// + 80 = 120 both ways. Fire hangs from the lower-right corner, so half its size is taken off
// across and added upwards, which gives (1106, 114).
const Vector2 kMove(40 + 80, 40 + 80);

void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

TEST_F(ControlLayoutTest, PlacesSizeAndOpacitySurviveARestartAndTheControlIsPressedWhereItNowIs) {
    ControlLayout* l = Mission();
    // Checks the starting point first; otherwise the move below might prove nothing.
    ExpectNear(Centre(Find("Controls/Fire")), kFire, "shipped");
    EXPECT_EQ(l->ControlNames(), (std::vector<std::string>{"Fire", "Move Stick"})) << "the look pad and the score stay";

    // A place is the control's centre as a fraction of the screen, counted from the lower-left
    // corner: 0.25 of 1280 is 320 and 0.75 of 720 is 540.
    ControlLayout::StorePlace("rifle", "Fire", {0.25f, 0.75f});
    ControlLayout::StoreSize("rifle", 1.5f);
    ControlLayout::StoreOpacity("rifle", 0.5f);
    // The layout was already in the scene when the values were stored; this call makes it read
    // them again.
    ControlLayout::ApplyAll();
    ExpectNear(Centre(Find("Controls/Fire")), {320, 540}, "moved at once");

    // The game quits and starts again: a new store connection, a new scene.
    PlayerPrefs::Close();
    // The reset drops the scene, so l and the old canvas must not be used after it. The canvas is
    // made anew before the controls are built on it.
    World::Reset();
    ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    canvas = MakeCanvas("Canvas", 0);
    Mission();
    GameObject* fire = Find("Controls/Fire");
    ExpectNear(Centre(fire), {320, 540}, "where the player put it");
    // Size is a factor on the shipped width: 128 * 1.5 = 192.
    EXPECT_NEAR(RT(fire)->ScreenRect().width, 128 * 1.5f, 0.5f);
    ExpectNear(Centre(Find("Controls/Move Stick")), kMove, "grown about its own centre, not its corner");
    EXPECT_NEAR(RT(Find("Controls/Move Stick"))->ScreenRect().width, 160 * 1.5f, 0.5f);
    ASSERT_NE(fire->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(fire), 0.5f, kEps);
    EXPECT_NEAR(RT(Find("Controls/Trackpad"))->ScreenRect().width, 640, 0.5f) << "the look pad keeps its half";

    // A finger at the new place presses Fire; at the old place it finds no button.
    EventSystem::PointerDown({320, 540}, 7);
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    EventSystem::PointerUp({320, 540}, 7);
    Frame();
    // Fire now reaches from 224 to 416 across, far from this point. The look pad still lies here
    // and may take the finger, but no button may.
    EventSystem::PointerDown(kFire, 8);
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Fire")) << "the old place is empty now";
    EventSystem::PointerUp(kFire, 8);
}

TEST_F(ControlLayoutTest, LayoutsAreKeptApartAndResetGoesBackToTheShippedOne) {
    // Never applied in this test: it is there to show that resetting one layout leaves the other's
    // entries in the store.
    ControlLayout::StorePlace("rifle", "Fire", {0.5f, 0.5f});
    ControlLayout::StorePlace("commando", "Fire", {0.1f, 0.9f});
    ControlLayout::StoreSize("commando", 0.8f);
    Mission("commando");
    // The stored fractions 0.1 and 0.9 give 128 of 1280 and 648 of 720.
    ExpectNear(Centre(Find("Controls/Fire")), {128, 648}, "the commando's own place");

    ControlLayout::Reset("commando");
    // Reset is followed by ApplyAll, so that the controls already on screen return to their
    // shipped places.
    ControlLayout::ApplyAll();
    ExpectNear(Centre(Find("Controls/Fire")), kFire, "shipped again");
    EXPECT_NEAR(RT(Find("Controls/Fire"))->ScreenRect().width, 128, 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("controls.commando.Fire.x"));
    EXPECT_FALSE(PlayerPrefs::HasKey("controls.commando.size"));
    EXPECT_TRUE(PlayerPrefs::HasKey("controls.rifle.Fire.x")) << "another layout is not touched";
}

// Works on the store's raw keys, because StoreSize and StoreOpacity limit what they write and
// could not produce such values.
TEST_F(ControlLayoutTest, DamagedOrOffScreenValuesReadAsTheShippedLayout) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*store)();
    };
    const Case cases[] = {
        {"off the right edge", [] { PlayerPrefs::SetFloat("controls.rifle.Fire.x", 1.4f); PlayerPrefs::SetFloat("controls.rifle.Fire.y", 0.5f); }},
        {"below the screen", [] { PlayerPrefs::SetFloat("controls.rifle.Fire.x", 0.5f); PlayerPrefs::SetFloat("controls.rifle.Fire.y", -0.01f); }},
        {"not a number", [] { PlayerPrefs::SetFloat("controls.rifle.Fire.x", std::nanf("")); PlayerPrefs::SetFloat("controls.rifle.Fire.y", 0.5f); }},
        {"infinite", [] { PlayerPrefs::SetFloat("controls.rifle.Fire.x", 0.5f); PlayerPrefs::SetFloat("controls.rifle.Fire.y", std::numeric_limits<float>::infinity()); }},
        {"a string", [] { PlayerPrefs::SetString("controls.rifle.Fire.x", "0.5"); PlayerPrefs::SetFloat("controls.rifle.Fire.y", 0.5f); }},
        {"an int", [] { PlayerPrefs::SetInt("controls.rifle.Fire.x", 0); PlayerPrefs::SetFloat("controls.rifle.Fire.y", 0.5f); }},
        {"half a place", [] { PlayerPrefs::SetFloat("controls.rifle.Fire.x", 0.5f); }},
    };
    // A place counts only when both of its values are floats inside the screen. The int 0 would be
    // in range as a fraction and is refused for its type; a lone x is refused because y is
    // missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        c.store();
        // A good place next to the bad one shows that values are judged control by control, not
        // for the layout as a whole.
        PlayerPrefs::SetFloat("controls.rifle.Move Stick.x", 0.5f);
        PlayerPrefs::SetFloat("controls.rifle.Move Stick.y", 0.5f);
        // The scene is rebuilt after the values are stored, so that no control keeps a place from
        // the case before.
        World::Reset();
        canvas = MakeCanvas("Canvas", 0);
        Mission();
        ExpectNear(Centre(Find("Controls/Fire")), kFire, "shipped place");
        ExpectNear(Centre(Find("Controls/Move Stick")), {640, 360}, "a good value of another control still counts");
    }

    const struct {
        const char* what;
        float size, opacity;
    } bad[] = {{"too small and too faint", 0.1f, 0.0f}, {"too big and too strong", 9.0f, 3.0f}, {"not numbers", std::nanf(""), std::nanf("")}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetFloat("controls.rifle.size", b.size);
        PlayerPrefs::SetFloat("controls.rifle.opacity", b.opacity);
        // A value out of range reads as the shipped 1, not as the nearest limit: a raw 9 gives 1,
        // whereas StoreSize below turns 5 into the largest size allowed.
        EXPECT_EQ(ControlLayout::Size("rifle"), 1.0f);
        EXPECT_EQ(ControlLayout::Opacity("rifle"), 1.0f);
    }
    // What the settings write is kept inside the ranges.
    ControlLayout::StoreSize("rifle", 5.0f);
    ControlLayout::StoreOpacity("rifle", 0.0f);
    EXPECT_EQ(ControlLayout::Size("rifle"), ControlLayout::kMaxSize);
    EXPECT_EQ(ControlLayout::Opacity("rifle"), ControlLayout::kMinOpacity);
}

// The editor: a full-screen backdrop over the stand-ins of a layout.
class LayoutEditorTest : public ControlLayoutTest {
protected:
    ControlLayoutEditor* Editor() {
        GameObject* root = MakeImage(canvas, "Editor", 0, 0, 0, 0)->gameObject;
        RT(root)->anchorMin = {0, 0};
        RT(root)->anchorMax = {1, 1};
        GameObject* stage = MakeRect(root, "Stage", 0, 0, 0, 0);
        RT(stage)->anchorMin = {0, 0};
        RT(stage)->anchorMax = {1, 1};
        GameObject* fire = MakeRect(stage, "Fire", -110, 50, 128, 128);
        RT(fire)->anchorMin = RT(fire)->anchorMax = RT(fire)->pivot = {1, 0};
        MakeRect(stage, "Move Stick", 40, 40, 160, 160);
        auto* l = stage->AddComponent<ControlLayout>();
        l->layout = "rifle";
        l->standIns = true;
        auto* e = root->AddComponent<ControlLayoutEditor>();
        e->stage = Ref<ControlLayout>(l);
        Frame();
        return e;
    }
    // One finger from press to release: the pointer number is the same in each event, and every
    // step gets a frame of its own. The stop halfway makes it a movement in two steps, so an
    // offset that builds up would show at the end.
    void Drag(Vector2 from, Vector2 to) {
        EventSystem::PointerDown(from, 3);
        Frame();
        EventSystem::PointerMove((from + to) * 0.5f, 3);
        Frame();
        EventSystem::PointerMove(to, 3);
        Frame();
        EventSystem::PointerUp(to, 3);
        Frame();
    }
};

TEST_F(LayoutEditorTest, ADraggedControlIsStoredWhereItWasLetGoAndTheMissionFollowsAtOnce) {
    ControlLayout* mission = Mission();
    Editor();
    // Grabbed off its centre: the control keeps the grip, it does not jump onto the finger.
    Drag(kFire + Vector2(30, 20), {400 + 30, 300 + 20});
    // The finger took hold (30, 20) off the centre and ended at (430, 320), so the centre belongs
    // at (400, 300).
    ExpectNear(Centre(Find("Editor/Stage/Fire")), {400, 300}, "the stand-in");
    // Stored as fractions: 400 / 1280 = 0.3125 across and 300 / 720, about 0.417, up.
    EXPECT_NEAR(PlayerPrefs::GetFloat("controls.rifle.Fire.x"), 400.0f / 1280.0f, 1e-3f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("controls.rifle.Fire.y"), 300.0f / 720.0f, 1e-3f);
    ExpectNear(Centre(Find("Controls/Fire")), {400, 300}, "the mission's control");
    // The layout knows a place for the stick although it was never moved, and asking for it must
    // not put it into the store.
    ASSERT_TRUE(mission->PlaceOf("Move Stick"));
    EXPECT_FALSE(PlayerPrefs::HasKey("controls.rifle.Move Stick.x")) << "only what was moved is stored";

    // Dragged past the edge: the centre stays on the screen.
    Drag(kMove, {-200, -50});
    const Vector2 c = Centre(Find("Editor/Stage/Move Stick"));
    // The finger ended outside the screen at (-200, -50); each coordinate is held at 0 on its own.
    EXPECT_NEAR(c.x, 0, 0.5f);
    EXPECT_NEAR(c.y, 0, 0.5f);

    // A press on the empty backdrop moves nothing.
    Drag({900, 600}, {100, 100});
    ExpectNear(Centre(Find("Editor/Stage/Fire")), {400, 300}, "untouched");
}

TEST_F(LayoutEditorTest, SizeOpacityAndResetApplyToTheStandInsAndTheMission) {
    Mission();
    ControlLayoutEditor* e = Editor();
    // Gives the reset a stored place to remove, besides the size and opacity set next.
    Drag(kFire, {200, 200});
    e->SizeChanged(1.2f);
    e->OpacityChanged(0.4f);
    // Neither ApplyAll nor a frame comes in between: the editor's own calls carry the change to
    // the mission's controls. 128 * 1.2 is 153.6.
    EXPECT_NEAR(RT(Find("Controls/Fire"))->ScreenRect().width, 128 * 1.2f, 0.5f);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(Find("Editor/Stage/Move Stick")), 0.4f, kEps);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(Find("Controls/Move Stick")), 0.4f, kEps);

    e->ResetLayout();
    ExpectNear(Centre(Find("Controls/Fire")), kFire, "mission");
    ExpectNear(Centre(Find("Editor/Stage/Fire")), kFire, "stand-in");
    EXPECT_NEAR(RT(Find("Controls/Fire"))->ScreenRect().width, 128, 0.5f);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(Find("Controls/Fire")), 1.0f, kEps);
    // The store began empty, so anything found here was left by the edits. Reset has to remove the
    // entries; writing the shipped values in their place would fail.
    for (const PlayerPrefs::Item& item : PlayerPrefs::Entries()) ADD_FAILURE() << "left in the store: " << item.key;
}

}  // namespace
