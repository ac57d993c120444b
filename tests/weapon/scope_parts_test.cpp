// The small parts around the character kit player's scope: the slider zoom with its delay and
// hidden gun parts, the scope overlay switch, the training's zoom prompt, the zoom button that
// takes itself out of use, the curved gauge, the thermal camera, the look pad hider and the
// lock cue that changes shape as well as colour.
#include "WeaponFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/Selectable.h"
#include "kits/character/FPSPlayer.h"
#include "weapon/AimLockCue.h"
#include "weapon/CurveSlider.h"
#include "weapon/LookPadDisable.h"
#include "weapon/SliderZoom.h"
#include "weapon/ThermalCamView.h"
#include "weapon/ZoomSliderScript.h"
#include "weapon/scopeSwitch.h"
#include "weapon/zoom_btn.h"

namespace weapontest {
namespace {

using namespace engine;

// Each test builds the objects it needs on top of what WeaponTest prepares, sets their fields by
// hand, then lets time pass with Settle, Frames or GameSeconds and reads the result back from
// plain state such as activeSelf or fieldOfView. Checks placed directly after SetActive or
// SetValue, with no frame between, require the effect to happen inside that call.
class ScopePartsTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        GameObject* player = Make("Player");
        player->AddComponent<CharacterController>();
        fps = player->AddComponent<FPSPlayer>();
        camera = Make("Camera", player)->AddComponent<Camera>();
        // The baseline for the delay tests. The slider below ends at 50, so a camera still at 60
        // has not been driven by it.
        camera->fieldOfView = 60.0f;
    }

    // A SliderZoom on an inactive object, so each test enables it when it wants.
    SliderZoom* MakeSliderZoom() {
        // The holder is switched off before the component is added, so SliderZoom is not enabled
        // while its fields are still null. The test's own SetActive(true) is then the moment from
        // which the delay counts.
        holder = Make("ZoomHolder");
        holder->SetActive(false);
        auto* zoom = holder->AddComponent<SliderZoom>();
        slider = UiImage("ZoomBar")->gameObject->AddComponent<Slider>();
        slider->minValue = 5.0f;
        slider->maxValue = 50.0f;
        // 20 lies inside the range and away from both ends, so a later reading of 50 must come
        // from the enabling. The bar starts hidden for the same reason.
        slider->SetValue(20.0f);
        slider->gameObject->SetActive(false);
        zoom->sliderbar = slider;
        zoom->fps = fps;
        zoom->playerCamera = camera;
        zoom->zoomDelay = 0.5f;
        gunPart = Make("GunPart");
        zoom->gunParts = {gunPart};
        return zoom;
    }

    FPSPlayer* fps = nullptr;
    Camera* camera = nullptr;
    GameObject* holder = nullptr;
    Slider* slider = nullptr;
    GameObject* gunPart = nullptr;
};

TEST_F(ScopePartsTest, EnablingSliderZoomWidensTheSliderAndWaitsForTheDelay) {
    MakeSliderZoom();
    fps->zoomed = true;
    Settle();
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f) << "the widest view";
    EXPECT_TRUE(slider->gameObject->activeSelf());
    EXPECT_FALSE(gunPart->activeSelf());

    // Moved during the 0.5 s delay. At 0.4 s the camera still has its 60, and at 0.6 s it takes
    // the slider's current 12, not the 50 set on enabling.
    slider->SetValue(12.0f);
    GameSeconds(0.4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "not before the delay";
    GameSeconds(0.2f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 12.0f);
    slider->SetValue(30.0f);
    // Once the delay is over, one frame is enough for the camera to follow the slider.
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);

    // Not zoomed: the slider does not move the camera.
    fps->zoomed = false;
    // The camera must keep its last 30: it neither follows the slider to 8 nor goes back to 60.
    slider->SetValue(8.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
}

TEST_F(ScopePartsTest, DisablingSliderZoomPutsTheGunBackAndADelayFromBeforeDoesNotCount) {
    SliderZoom* zoom = MakeSliderZoom();
    fps->zoomed = true;
    Settle();
    holder->SetActive(true);
    // Time line from the first enable: off and on again at 0.3 s, first delay over at 0.5 s,
    // second over at 0.8 s. The checks fall at 0.6 s, between the two ends, and at 0.9 s, after
    // both.
    GameSeconds(0.3f);
    holder->SetActive(false);
    EXPECT_TRUE(gunPart->activeSelf());
    EXPECT_FALSE(slider->gameObject->activeSelf());

    // Enabled again 0.3 s after the first enable: the first delay ends now but counts for nothing.
    holder->SetActive(true);
    slider->SetValue(10.0f);
    GameSeconds(0.3f);
    // A delay that outlived the disabling would already give true here and a camera at 10.
    EXPECT_FALSE(zoom->isZoomed());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    GameSeconds(0.3f);
    EXPECT_TRUE(zoom->isZoomed());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 10.0f);

    holder->SetActive(false);
    EXPECT_FALSE(zoom->isZoomed());
}

TEST_F(ScopePartsTest, SliderZoomWithNothingSetComesAndGoesQuietlyAndTheFirstStaysTheInstance) {
    GameObject* first = Make("First");
    auto* one = first->AddComponent<SliderZoom>();
    auto* two = Make("Second")->AddComponent<SliderZoom>();
    Settle();
    // The second component must not take the instance over from the first.
    EXPECT_EQ(SliderZoom::instance.get(), one);
    // Off and on again with every reference null: the slider, player, camera and gun parts must
    // each be optional in both directions and in the frames after.
    first->SetActive(false);
    first->SetActive(true);
    Frames(2);
    Object::Destroy(first);
    Frames(1);
    // The second component is still alive here, so the instance becomes null and does not pass on
    // to it.
    EXPECT_EQ(SliderZoom::instance.get(), nullptr) << "no dangling instance";
    (void)two;
}

TEST_F(ScopePartsTest, TheScopeOverlayReplacesTheModelWhileZoomed) {
    auto* sw = Make("Switch")->AddComponent<scopeSwitch>();
    GameObject* overlay = UiImage("ScopeOverlay")->gameObject;
    GameObject* model = Make("ScopeModel");
    sw->ScopeImage = overlay;
    sw->scopeModel = model;
    sw->fps = fps;
    // Both directions are taken, and the first false already has something to do, since the
    // overlay starts out visible. One frame per step means the switch has to read the flag every
    // frame.
    for (bool zoomed : {false, true, false, true}) {
        fps->zoomed = zoomed;
        Frames(1);
        EXPECT_EQ(overlay->activeSelf(), zoomed);
        EXPECT_EQ(model->activeSelf(), !zoomed);
    }
}

// One slider value and whether it should finish the prompt.
struct PromptCase {
    float value;
    bool finishes;
};

// The training's zoom prompt as a scene binds it: the slider's change event calls the prompt
// by name.
TEST_F(ScopePartsTest, TheZoomPromptFinishesAtPointEight) {
    // 0.79 and 0.8 enclose the limit and show that 0.8 itself counts as finished.
    const PromptCase cases[] = {{0.5f, false}, {0.79f, false}, {0.8f, true}, {1.0f, true}};
    for (const PromptCase& c : cases) {
        // Every case starts with no stored keys; otherwise the "tutorial" key written at 0.8 would
        // let the 1.0 case pass without writing anything. The fixture's own player and camera are
        // not used after this reset.
        World::Reset();
        PlayerPrefs::DeleteAll();
        // The bar names "prompt" as its target before that object appears in the text, so
        // references have to be resolved after all objects are read.
        Scene* scene = SceneFiles::LoadText(R"({"objects": [
  {"id": "canvas", "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Zoom Prompt", "rect": {}},
    {"id": "next", "name": "Trackpad Prompt", "active": false, "rect": {}},
    {"id": "bar", "name": "Prompt Slider", "rect": {}, "components": [
      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
       "onValueChanged": [{"target": "prompt", "component": "ZoomSliderScript", "method": "zoomSliderFullValue"}]}]}
  ]},
  {"id": "prompt", "name": "Prompt", "components": [
    {"type": "ZoomSliderScript", "zoomSlider": "bar", "zoomPanle": "panel", "Trackpad": "next"}]}
]})", "training", "Training");
        ASSERT_NE(scene, nullptr);
        // Checked before the slider moves, so a load that logged an error stops the test here and
        // is not mistaken for a wrong limit.
        ASSERT_EQ(Log::ErrorCount(), 0u);
        // The children are taken by position, so their order in the scene text matters: panel 0,
        // next prompt 1, slider 2.
        Transform* canvas = scene->roots.at(0)->transform();
        GameObject* panel = canvas->GetChild(0)->gameObject;
        GameObject* next = canvas->GetChild(1)->gameObject;
        auto* bar = canvas->GetChild(2)->gameObject->GetComponent<Slider>();
        // The bar loads at 0, so each case is a real change and raises the event. The checks
        // follow without a frame, so the prompt must react within this call.
        bar->SetValue(c.value);
        EXPECT_EQ(panel->activeSelf(), !c.finishes) << c.value;
        EXPECT_EQ(next->activeSelf(), c.finishes) << c.value;
        EXPECT_EQ(PlayerPrefs::HasKey("tutorial"), c.finishes) << c.value;
        if (c.finishes) {
            EXPECT_EQ(PlayerPrefs::GetInt("tutorial"), 1);
        }
    }
}

TEST_F(ScopePartsTest, TheZoomButtonGoesOutOfUseWhenItsObjectShows) {
    GameObject* button = UiImage("ZoomButton")->gameObject;
    auto* plain = button->AddComponent<Button>();
    auto* touch = button->AddComponent<TouchButton>();
    touch->control = "Zoom";
    // Two children, of which only Highlight may be hidden. Label is there to show that the rest of
    // the button stays visible.
    GameObject* highlight = Make("Highlight", button);
    GameObject* other = Make("Label", button);

    GameObject* shown = Make("ZoomLock");
    // Hidden before the component is added, so that Settle runs with zoom_btn present but not yet
    // enabled.
    shown->SetActive(false);
    shown->AddComponent<zoom_btn>()->Zoom_Btn = button;
    Settle();
    EXPECT_TRUE(plain->interactable) << "nothing while hidden";
    EXPECT_TRUE(touch->enabled());

    shown->SetActive(true);
    // Both ways of pressing have to go: the Button stops being interactable, while the TouchButton
    // component is disabled.
    EXPECT_FALSE(plain->interactable);
    EXPECT_FALSE(touch->enabled());
    EXPECT_FALSE(highlight->activeSelf());
    EXPECT_TRUE(other->activeSelf());
}

struct GaugeCase {
    float value, fill, knob;
};

TEST_F(ScopePartsTest, TheCurvedGaugeFillsHalfTheDialAtFullScale) {
    auto* gauge = Make("Gauge")->AddComponent<CurveSlider>();
    Image* bar = UiImage("GaugeBar");
    GameObject* knob = Make("Knob");
    gauge->_Bar = bar;
    gauge->button = knob->transform();
    // The fill is value / 200 and the knob turns by -360 degrees times the fill: 25 gives 0.125
    // and -45. The order goes up to 100, down to 0 and up again, so the gauge must also be able to
    // fall.
    const GaugeCase cases[] = {{50.0f, 0.25f, -90.0f}, {100.0f, 0.5f, -180.0f}, {0.0f, 0.0f, 0.0f}, {25.0f, 0.125f, -45.0f}};
    for (const GaugeCase& c : cases) {
        gauge->_ScopeValue = c.value;
        Frames(1);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.value;
        // Rotations are compared instead of angles, because one rotation can be written as -90 or
        // as 270 degrees.
        EXPECT_TRUE(knob->transform()->localRotation() == Quaternion::Euler(0.0f, 0.0f, c.knob)) << c.value;
    }
}

TEST_F(ScopePartsTest, TheThermalCameraKeepsTheNormalCamerasFieldOfView) {
    auto* thermal = Make("Thermal")->AddComponent<Camera>();
    // 70 is none of the values tried below, so even the first step, where the normal camera
    // already has 60, passes only if the value is copied.
    thermal->fieldOfView = 70.0f;
    thermal->gameObject->AddComponent<ThermalCamView>()->NormalCam = camera;
    for (float fov : {60.0f, 12.5f, 3.0f}) {
        camera->fieldOfView = fov;
        Frames(1);
        EXPECT_FLOAT_EQ(thermal->fieldOfView, fov);
    }
}

TEST_F(ScopePartsTest, TheLookPadIsHiddenAtStart) {
    GameObject* pad = UiImage("LookTrackPad")->gameObject;
    Make("PadOff")->AddComponent<LookPadDisable>()->LookTrackPad = pad;
    // Adding the component alone hides nothing; that waits for the start, which Settle brings
    // about.
    EXPECT_TRUE(pad->activeSelf());
    Settle();
    EXPECT_FALSE(pad->activeSelf());
}

// One step of the cue: what the reticle is given, then what is expected. The text flag is also the
// expected answer of Locked().
struct CueStep {
    const char* name;
    Color color;
    bool shown;
    const char* sprite;
    bool text;
};

TEST_F(ScopePartsTest, TheLockCueChangesShapeAndSaysSoNotOnlyColour) {
    Image* reticle = UiImage("Reticle");
    // The cue is never told this name as the unlocked sprite, so it has to remember what the
    // reticle carried in order to put it back.
    reticle->sprite = "Cross";
    GameObject* text = Make("InSight");
    text->SetActive(false);
    auto* cue = Make("Cue")->AddComponent<AimLockCue>();
    cue->reticle = reticle;
    cue->lockedSprite = "Locked";
    cue->lockedText = text;
    Settle();

    // The steps run on one cue, each starting from the state the last one left. A red part of 0.01
    // is enough to unlock, so near matches do not count as green. A hidden reticle is not locked,
    // whatever its colour.
    const CueStep steps[] = {
        {"red", Color(1, 0, 0, 1), true, "Cross", false},
        {"green", Color(0, 1, 0, 1), true, "Locked", true},
        {"nearly green", Color(0.01f, 1, 0, 1), true, "Cross", false},
        {"green again", Color(0, 1, 0, 1), true, "Locked", true},
        {"green but hidden", Color(0, 1, 0, 1), false, "Locked", false},
        {"back to red", Color(1, 0, 0, 1), true, "Cross", false},
    };
    for (const CueStep& s : steps) {
        reticle->color = s.color;
        reticle->gameObject->SetActive(s.shown);
        Frames(1);
        // While the reticle is hidden its sprite is left unchecked, so the name in that row has no
        // effect.
        if (s.shown) {
            EXPECT_EQ(reticle->sprite, s.sprite) << s.name;
        }
        EXPECT_EQ(text->activeSelf(), s.text) << s.name;
        EXPECT_EQ(cue->Locked(), s.text) << s.name;
    }
}

}  // namespace
}  // namespace weapontest
