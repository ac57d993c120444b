// The scope's zoom levels, the zoom slider and its read-out, and the line of fire.
#include <cmath>

#include "WeaponFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Screen.h"
#include "kits/character/FPSPlayer.h"
#include "sniper/GamePlayUIManager.h"

namespace weapontest {
namespace {

using namespace engine;

class RifleZoomTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        rig = MakeRig(false);
        rig.gun->ZoomFOVLists = {30.0f, 15.0f, 5.0f};
        Settle();
    }
    Rig rig;
};

struct ZoomStep {
    const char* op;  // "toggle", "in", "out"
    bool zoomingBefore;
    int indexBefore;
    bool zoomingAfter;
    int indexAfter;
};

TEST_F(RifleZoomTest, ZoomOperationsStayWithinTheLevels) {
    const ZoomStep steps[] = {
        {"toggle", false, 0, true, 1}, {"toggle", true, 1, true, 2}, {"toggle", true, 2, false, 0},
        {"in", true, 0, true, 1},      {"in", true, 2, true, 2},     {"out", true, 1, true, 0},
        {"out", true, 0, true, 0},     {"in", false, 1, false, 2},
    };
    for (const ZoomStep& s : steps) {
        rig.gun->Zooming = s.zoomingBefore;
        rig.gun->IndexZoom = s.indexBefore;
        const std::string op = s.op;
        if (op == "toggle") rig.gun->ZoomToggle();
        else rig.gun->ZoomDelta(op == "in" ? 1 : 0);
        EXPECT_EQ(rig.gun->Zooming, s.zoomingAfter) << op << " from " << s.indexBefore;
        EXPECT_EQ(rig.gun->IndexZoom, s.indexAfter) << op << " from " << s.indexBefore;
    }

    rig.gun->Active = false;
    rig.gun->IndexZoom = 1;
    rig.gun->ZoomDelta(1);
    EXPECT_EQ(rig.gun->IndexZoom, 1) << "a rifle not in hand keeps its level";
}

TEST_F(RifleZoomTest, TheScopeEasesToTheZoomLevelAndBackAndPutsTheRifleDown) {
    rig.gun->ZoomToggle();  // level 1: 15 degrees
    Frames(200);
    EXPECT_NEAR(rig.scope->fieldOfView, 15.0f, 0.01f);
    // The look in the scope follows the zoomed view, so a drag moves the aim as far on screen
    // as unzoomed: tan(15/2) / tan(60/2) of the rifle's own sensitivity.
    EXPECT_NEAR(rig.gun->MouseSensitiveZoom,
                1.0f * std::tan(7.5f * Mathf::Deg2Rad) / std::tan(rig.gun->fovTemp * 0.5f * Mathf::Deg2Rad), 1e-5f);
    EXPECT_FLOAT_EQ(rig.gun->fovTemp, 60.0f);

    rig.gun->Zoom();  // out
    Frames(1);
    const float fov = rig.scope->fieldOfView;
    EXPECT_NEAR(fov, 15.0f + (rig.gun->fovTemp - 15.0f) / 10.0f, 0.01f) << "one tenth of the way per frame";
    Frames(200);
    EXPECT_NEAR(rig.scope->fieldOfView, rig.gun->fovTemp, 0.01f);

    rig.gun->ZoomToggle();
    Frames(5);
    rig.gun->SetActive(true);
    EXPECT_FALSE(rig.gun->Zooming);
    EXPECT_EQ(rig.gun->IndexZoom, 0);
    EXPECT_FLOAT_EQ(rig.scope->fieldOfView, rig.gun->fovTemp);
    const Vector3 down = rig.gun->positionTemp - Vector3::up;
    EXPECT_NEAR(rig.gun->transform->localPosition().y, down.y, 1e-5f);
}

struct SliderCase {
    float value;
    const char* text;
    bool zooming;
    int index;
};

TEST_F(RifleZoomTest, TheSliderPicksTheLevelAndShowsTheMagnification) {
    auto* ui = Make("UI")->AddComponent<GamePlayUIManager>();
    ui->ZoomText = UiText("ZoomText");
    GameObject* sliderObject = UiImage("ZoomSlider")->gameObject;
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->maxValue = 4.0f;
    rig.gun->mainSlider = slider;
    Frames(1);

    const SliderCase cases[] = {{2.0f, "10X", true, 2}, {0.5f, "3X", true, 0}, {1.7f, "9X", true, 1}};
    for (const SliderCase& c : cases) {
        rig.gun->Zooming = false;
        rig.aim->gameObject->SetActive(true);
        slider->SetValueWithoutNotify(c.value);
        rig.gun->sliderValue();
        EXPECT_EQ(ui->ZoomText->text, c.text) << c.value;
        EXPECT_EQ(rig.gun->Zooming, c.zooming) << c.value;
        EXPECT_EQ(rig.gun->IndexZoom, c.index) << c.value;
        EXPECT_TRUE(rig.aim->gameObject->activeSelf()) << "the crosshair is the scope's lock cue";
    }

    // Not zoomed: the rifle pulls the slider back to 0 every frame, which keeps the zoom off.
    rig.gun->Zooming = false;
    slider->onValueChanged.AddListener([this] { rig.gun->sliderValue(); });
    slider->SetValueWithoutNotify(3.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(ui->ZoomText->text, "0X");
    EXPECT_FALSE(rig.gun->Zooming);
    EXPECT_EQ(rig.gun->IndexZoom, 0);
}

struct ReadoutStep {
    const char* op;  // "toggle", "in", "out", "flip", "slider", "away"
    float slider;    // the slider's value for "slider"
    const char* text;
    float handle;    // where the slider's handle is after the step; -1: not checked
};

// Whichever input zooms, the read-out shows the zoom in effect on the slider's scale (five per
// level), and never "0X" while the scope is in use. The slider's handle stands at the level
// the button or the wheel set, and the kit's player is zoomed exactly while the scope is.
TEST_F(RifleZoomTest, TheReadOutFollowsTheZoomWhicheverInputSetIt) {
    auto* ui = Make("UI")->AddComponent<GamePlayUIManager>();
    ui->ZoomText = UiText("ZoomText");
    ui->ZoomText->text = "0X";
    auto* slider = UiImage("ZoomSlider")->gameObject->AddComponent<Slider>();
    slider->maxValue = 4.0f;
    slider->wholeNumbers = true;
    slider->onValueChanged.AddListener([this] { rig.gun->sliderValue(); });
    rig.gun->mainSlider = slider;
    rig.gun->ZoomFOVLists = {30.0f, 15.0f, 8.0f, 4.0f, 2.0f};
    Frames(1);

    GameObject* body = Make("KitPlayer");
    body->AddComponent<CharacterController>();
    auto* player = body->AddComponent<FPSPlayer>();
    Frames(1);

    const ReadoutStep steps[] = {
        {"toggle", 0, "5X", 1},   {"toggle", 0, "10X", 2},   {"in", 0, "15X", 3},     {"in", 0, "20X", 4},
        {"in", 0, "20X", 4},      {"out", 0, "15X", 3},      {"out", 0, "10X", 2},    {"out", 0, "5X", 1},
        {"out", 0, "5X", 0},      {"flip", 0, "0X", 0},      {"in", 0, "0X", 0},      {"flip", 0, "5X", 1},
        {"slider", 3, "15X", 3},  {"toggle", 0, "20X", 4},   {"toggle", 0, "0X", 0},  {"slider", 2, "10X", 2},
        {"away", 0, "0X", -1},
    };
    for (const ReadoutStep& s : steps) {
        const std::string op = s.op;
        if (op == "toggle") rig.gun->ZoomToggle();
        else if (op == "in") rig.gun->ZoomDelta(1);
        else if (op == "out") rig.gun->ZoomDelta(-1);
        else if (op == "flip") rig.gun->Zoom();
        else if (op == "slider") slider->SetValue(s.slider);
        else rig.gun->SetActive(false);
        if (op != "away") Frames(1);
        EXPECT_EQ(ui->ZoomText->text, s.text) << op << " to " << s.text;
        if (s.handle >= 0.0f) {
            EXPECT_FLOAT_EQ(slider->value(), s.handle) << op << " to " << s.text;
        }
        EXPECT_EQ(player->zoomed, rig.gun->Zooming) << op << " to " << s.text;
        if (rig.gun->Zooming) {
            EXPECT_NE(ui->ZoomText->text, "0X") << op;
        }
    }
}

// Zoom taken away by the rifle itself (a reload leaves the scope) reads 0X again.
TEST_F(RifleZoomTest, TheReadOutGoesBackTo0XWhenTheRifleLeavesTheScope) {
    auto* ui = Make("UI")->AddComponent<GamePlayUIManager>();
    ui->ZoomText = UiText("ZoomText");
    rig.gun->ZoomToggle();
    Frames(1);
    EXPECT_EQ(ui->ZoomText->text, "5X");
    rig.gun->Reload();
    Frames(3);
    EXPECT_FALSE(rig.gun->Zooming);
    EXPECT_EQ(ui->ZoomText->text, "0X");
    // And a zoom set without the rifle's own controls is shown too.
    rig.gun->Zooming = true;
    rig.gun->IndexZoom = 2;
    Frames(1);
    EXPECT_EQ(ui->ZoomText->text, "10X");
}

TEST_F(RifleZoomTest, WithoutSpreadTheBulletFliesAlongTheScopePlusTheAimCorrection) {
    rig.scope->transform->SetLocalEulerAngles({-10.0f, 35.0f, 0.0f});
    rig.gun->Offset = {3.0f, -2.0f};
    rig.gun->OffsetAdjust({1.0f, 0.0f});
    PastFireRate(*rig.gun);
    rig.gun->Shoot();
    ASSERT_TRUE(rig.gun->bullet);
    GameObject* shot = rig.gun->bullet.get();
    const Vector3 expected = (rig.scope->transform->forward() + Vector3(0.004f, -0.002f, 0.0f)).normalized();
    const Vector3 heading = shot->transform()->forward();
    EXPECT_NEAR(heading.x, expected.x, 1e-5f);
    EXPECT_NEAR(heading.y, expected.y, 1e-5f);
    EXPECT_NEAR(heading.z, expected.z, 1e-5f);
    const Vector3 from = rig.scope->ScreenToWorldPoint(Vector3(float(Screen::width / 2), float(Screen::height / 2), 0.0f));
    EXPECT_LT(Vector3::Distance(shot->transform()->position(), from), 1e-4f);

    // Not locked: the flight starts a hundredth of a second later, on its own.
    auto* flight = shot->GetComponent<AS_Bullet>();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->enabled());
    EXPECT_FALSE(follow::followChk);
    Frames(1);
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(rig.scope->enabled()) << "no bullet camera for a shot off target";
}

}  // namespace
}  // namespace weapontest
