// The on-screen touch button and stick, driven the way a player drives them: fingers and the
// mouse through the input devices and the UI's pointer path, several at once.
#include "engine/loop/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/OnScreenControls.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class TouchUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        EventSystem::readDeviceInput = true;
        // A 200x200 stick at (100, 100) with a 60x60 knob in its centre, and a fire button.
        stick = MakeImage(canvas, "Stick", 100, 100, 200, 200)->gameObject->AddComponent<TouchJoystick>();
        Image* knobImage = MakeImage(stick->gameObject, "Knob", 0, 0, 60, 60);
        RectTransform* k = RT(knobImage);
        k->anchorMin = k->anchorMax = k->pivot = Vector2(0.5f, 0.5f);
        stick->knob = k;
        fire = MakeControl<TouchButton>(canvas, "Fire", 1000, 100, 150, 150);
        fire->control = "Fire";
    }

    Vector2 StickCentre() const { return RT(stick)->ScreenRect().center(); }
    Vector2 FireCentre() const { return RT(fire)->ScreenRect().center(); }
    Vector2 Knob() const { return stick->knob->anchoredPosition; }
    static Vector2 Move() { return {TouchControls::GetAxis("Joystick Move X"), TouchControls::GetAxis("Joystick Move Y")}; }

    TouchJoystick* stick = nullptr;
    TouchButton* fire = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y";
}

TEST_F(TouchUiTest, OneFingerOnTheStickAnotherOnFire) {
    Input::AddTouch(1, StickCentre() + Vector2(30, 0));
    Input::AddTouch(2, FireCentre());
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    ExpectNear(Move(), {0.5f, 0.0f});
    ExpectNear(Knob(), {30, 0});

    // Beyond the radius the knob stops at its edge and the axis at 1.
    Input::MoveTouch(1, StickCentre() + Vector2(0, 500));
    Frame();
    ExpectNear(Move(), {0.0f, 1.0f});
    ExpectNear(Knob(), {0, 60});
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    EXPECT_FALSE(TouchControls::GetButtonDown("Fire"));
    Input::MoveTouch(1, StickCentre() + Vector2(-36, -48));
    Frame();
    ExpectNear(Move(), {-0.6f, -0.8f});

    // Lifting the fire finger leaves the stick alone, and the other way round.
    Input::EndTouch(2);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    ExpectNear(Move(), {-0.6f, -0.8f});
    EXPECT_TRUE(stick->isHeld());
    Input::EndTouch(1);
    Frame();
    ExpectNear(Move(), {0, 0});
    ExpectNear(Knob(), {0, 0});
    EXPECT_FALSE(stick->isHeld());
    EXPECT_FALSE(TouchControls::GetButton("Fire"));
}

TEST_F(TouchUiTest, TheStickFollowsOnlyTheFingerThatTookIt) {
    Input::AddTouch(1, StickCentre() + Vector2(-30, 0));
    Frame();
    Input::AddTouch(3, StickCentre() + Vector2(0, 30));  // a second thumb lands on it
    Frame();
    ExpectNear(Move(), {-0.5f, 0.0f});
    Input::MoveTouch(3, StickCentre() + Vector2(30, 30));
    Input::EndTouch(3);
    Frame();
    ExpectNear(Move(), {-0.5f, 0.0f});
    EXPECT_TRUE(stick->isHeld());
    // Dragged anywhere on the screen, the first finger still steers.
    Input::MoveTouch(1, {1200, 700});
    Frame();
    ExpectNear(Move(), Vector2(1000, 500).normalized());
}

TEST_F(TouchUiTest, StickOffsetsCountInItsOwnUnits) {
    // Twice the size on screen: the same radius in units covers twice the pixels.
    RT(stick)->SetLocalScale(Vector3(2, 2, 1));
    stick->radius = 0.0f;  // half its smaller side: 100 units
    Input::AddTouch(1, StickCentre() + Vector2(100, 0));
    Frame();
    ExpectNear(Move(), {0.5f, 0.0f});
    ExpectNear(Knob(), {50, 0});
}

TEST_F(TouchUiTest, FireHeldWhileAPointerIsDownOnIt) {
    // Slides off: released although the finger is still down.
    Input::AddTouch(4, FireCentre());
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    Input::MoveTouch(4, FireCentre() + Vector2(0, 300));
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    Input::MoveTouch(4, FireCentre());
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Fire")) << "coming back is no new press";
    Input::EndTouch(4);
    Frame();

    // The mouse presses it once (its touch does not press a second time) and tints it.
    const Color normal = fire->GetComponent<Image>()->DrawColor();
    Input::SetMouse(FireCentre(), true);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire"));
    EXPECT_EQ(fire->GetComponent<Image>()->DrawColor(), fire->pressedColor);
    Input::SetMouse(FireCentre(), false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    EXPECT_NE(fire->GetComponent<Image>()->DrawColor(), fire->pressedColor);
    Input::SetMousePosition({640, 700});  // away, so it does not tint the button as hovered

    // Two fingers on one button: it stays held until the last one goes.
    Input::AddTouch(5, FireCentre());
    Input::AddTouch(6, FireCentre() + Vector2(20, 20));
    Frame();
    Input::EndTouch(5);
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    EXPECT_FALSE(TouchControls::GetButtonUp("Fire"));
    Input::EndTouch(6);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    EXPECT_EQ(fire->GetComponent<Image>()->DrawColor(), normal);

    // Not interactable: no press.
    fire->interactable = false;
    Input::AddTouch(7, FireCentre());
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Fire"));
}

TEST_F(TouchUiTest, SwitchedOffWhileHeldLetsGo) {
    Input::AddTouch(1, StickCentre() + Vector2(0, -60));
    Input::AddTouch(2, FireCentre());
    Frame();
    ExpectNear(Move(), {0, -1});
    stick->gameObject->SetActive(false);
    fire->SetEnabled(false);
    Frame();
    ExpectNear(Move(), {0, 0});
    ExpectNear(Knob(), {0, 0});
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    // The driver's hold of the same name (taken once the button is back: a hidden one
    // takes no hold) is its own source and stays.
    fire->SetEnabled(true);
    TouchControls::SetButton("Fire", true);
    Frame();
    Input::EndTouch(2);
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
}

TEST_F(TouchUiTest, AStickInALockedGroupTakesNoPress) {
    auto* group = stick->gameObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Input::AddTouch(1, StickCentre() + Vector2(30, 0));
    Frame();
    ExpectNear(Move(), {0, 0});
    EXPECT_FALSE(stick->isHeld());
    Input::EndTouch(1);
    Frame();
    group->interactable = true;
    Input::AddTouch(2, StickCentre() + Vector2(30, 0));
    Frame();
    ExpectNear(Move(), {0.5f, 0.0f});
}

TEST_F(TouchUiTest, MouseLeftButtonIsTheFirstTouch) {
    Input::SetMouse({300, 200}, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 200));
    Input::SetMousePosition({320, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    Input::SetMouseButton(1, true);  // other buttons are no touches
    Input::SetMouse({320, 190}, false);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::SetMousePosition({10, 10});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "moving with the button up touches nothing";
}

TEST_F(TouchUiTest, SceneFilesPlaceTheControls) {
    Scene* scene = SceneFiles::LoadText(R"({"objects": [{
        "name": "Pad", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Canvas", "sortingOrder": 5}],
        "children": [
          {"name": "Look", "rect": {"anchoredPosition": [300, 0], "sizeDelta": [160, 160]},
           "components": [{"type": "Image"},
                          {"type": "TouchJoystick", "xAxis": "Joystick Look X", "yAxis": "Joystick Look Y",
                           "radius": 40, "knob": "thumb"}],
           "children": [{"id": "thumb", "name": "Thumb", "rect": {"sizeDelta": [40, 40]}, "components": [{"type": "Image"}]}]},
          {"name": "Zoom", "rect": {"anchoredPosition": [-300, 0], "sizeDelta": [120, 120]},
           "components": [{"type": "Image"}, {"type": "TouchButton", "control": "Zoom", "transition": "None"}]}
        ]}]})",
                                        "mem", "Mem");
    ASSERT_NE(scene, nullptr);
    World::Get().ActivateScene(scene, false);
    // Screen centre (640, 360): the stick is 300 to the right, the button 300 to the left.
    Input::AddTouch(1, {940 + 20, 360});
    Input::AddTouch(2, {340, 360});
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Look X"), 0.5f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Look Y"), 0.0f);
    EXPECT_TRUE(TouchControls::GetButtonDown("Zoom"));
    const GameObject* thumb = GameObject::Find("Pad/Look/Thumb");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(RT(const_cast<GameObject*>(thumb))->anchoredPosition, Vector2(20, 0));
}

}  // namespace
