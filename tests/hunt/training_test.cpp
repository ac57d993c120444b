// The training course loaded from a small scene file: its controls in a row along the bottom
// of the screen, a hint each, the thank-you panel and a shooting range. Touches go in as a
// finger would make them; frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hunt/InstructionController.h"
#include "platform/TempDir.h"

namespace {

using namespace engine;
using Obj = Ref<GameObject> InstructionController::*;

// The course as a player meets it: the control touched, how long the try lasts, the hint that
// goes, and the control and hint that come next.
struct Step {
    const char* control;
    float wait;
    Obj hint;
    Obj nextControl;  // null after the last
    Obj nextHint;
};
using C = InstructionController;
const Step kCourse[] = {
    {"Move", 3, &C::moveObj, &C::rotateBtn, &C::rotateObj},
    {"Rotate", 4, &C::rotateObj, &C::cronchBtn, &C::cronchObj},
    {"cronch", 2, &C::cronchObj, &C::jumpBtn, &C::jumpObj},
    {"jump", 2, &C::jumpObj, &C::shootBtn, &C::shootObj},
    {"shoot", 3, &C::shootObj, &C::reloadBtn, &C::reloadObj},
    {"reload", 2, &C::reloadObj, &C::pickBtn, &C::pickObj},
    {"pick", 2, &C::pickObj, &C::switchBtn, &C::switchObj},
    {"switch", 2, &C::switchObj, &C::zoomBtn, &C::zoomObj},
    {"zoom", 2, &C::zoomObj, &C::runBtn, &C::runObj},
    {"run", 2, &C::runObj, &C::grenadeBtn, &C::grenadeObj},
    {"grenade", 2, &C::grenadeObj, nullptr, &C::thanksObj},
};
const Obj kControls[] = {&C::moveBtn, &C::rotateBtn, &C::cronchBtn, &C::jumpBtn, &C::shootBtn, &C::reloadBtn,
                         &C::pickBtn, &C::switchBtn, &C::zoomBtn, &C::runBtn, &C::grenadeBtn};

class TrainingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        GameState::ResetAll();
        Platform::SetDataDir(dir.path);
        Assets::SetRoot(LONGSHOT_TEST_DIR "/hunt/training_fixtures");
        SceneManager::Install();
        Input::InstallSystem();
        PlayerPrefs::DeleteAll();
        Log::ClearRing();
    }
    void TearDown() override {
        GameState::ResetAll();
        PlayerPrefs::DeleteAll();
        Assets::SetRoot("");
        Platform::SetDataDir("");
    }

    // Loads the course with "Instr" as a player would come in with it; the controller has
    // started when this returns.
    InstructionController* Load(int instr = 0) {
        PlayerPrefs::SetInt(PrefsKeys::Instr, instr);
        SceneManager::LoadScene("Only_de_Training");
        Frames(2);
        GameObject* go = GameObject::Find("Training");
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<InstructionController>() : nullptr;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
    }
    static void Run(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }
    // The middle of a control in the fixture's row, from the bottom-left of the screen.
    static Vector2 At(int index) { return {140.0f + 100.0f * float(index), 110.0f}; }
    static int Index(const std::string& control) {
        for (int i = 0; i < 11; ++i)
            if (control == kCourse[i].control) return i;
        return -1;
    }
    // One finger down on a point for a frame, then up.
    static void Tap(Vector2 at, int finger = 0) {
        Input::AddTouch(finger, at);
        Frames(1);
        Input::EndTouch(finger);
    }
    static bool Shown(InstructionController* c, Obj field) {
        const Ref<GameObject>& go = c->*field;
        return go && go->activeSelf();
    }
    // The controls shown, by their element names, in course order.
    static std::string ControlsShown(InstructionController* c) {
        std::string out;
        for (int i = 0; i < 11; ++i)
            if (Shown(c, kControls[i])) out += std::string(out.empty() ? "" : " ") + kCourse[i].control;
        return out;
    }

    TempDir dir;
};

TEST_F(TrainingTest, ElevenControlsInOrderThenProceedLeavesForTheMapSelection) {
    InstructionController* c = Load(1);
    ASSERT_NE(c, nullptr);
    // Training: the kit must not report kills now.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Instr), 0);
    EXPECT_EQ(ControlsShown(c), "Move");
    EXPECT_TRUE(Shown(c, &C::moveObj));
    for (const Step& s : kCourse)
        if (s.hint != &C::moveObj) {
            EXPECT_FALSE(Shown(c, s.hint)) << s.control;
        }
    EXPECT_FALSE(Shown(c, &C::thanksObj));

    std::string expected = "Move";
    for (const Step& s : kCourse) {
        Tap(At(Index(s.control)));
        Run(s.wait - 0.1);
        EXPECT_TRUE(Shown(c, s.hint)) << s.control << ": the try ended early";
        EXPECT_FALSE(Shown(c, s.nextHint)) << s.control;
        Run(0.2);
        EXPECT_FALSE(Shown(c, s.hint)) << s.control;
        EXPECT_TRUE(Shown(c, s.nextHint)) << s.control;
        if (s.nextControl) expected += std::string(" ") + kCourse[Index(s.control) + 1].control;
        EXPECT_EQ(ControlsShown(c), expected) << "after " << s.control;
    }
    ASSERT_TRUE(Shown(c, &C::thanksObj));
    auto* proceed = GameObject::Find("Canvas/Thanks/Proceed")->GetComponent<Selectable>();
    ASSERT_NE(proceed, nullptr);
    EXPECT_EQ(EventSystem::WhyNotClickable(proceed), "");
    ASSERT_TRUE(EventSystem::Click(proceed));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Endless_Selection");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Instr), 1);
}

TEST_F(TrainingTest, OnlyTheFirstFingersTouchDownAdvances) {
    InstructionController* c = Load();
    ASSERT_NE(c, nullptr);
    // A finger held on open ground (moving, say) while another touches the control.
    Input::AddTouch(0, {640, 400});
    Frames(2);
    Tap(At(0), 1);
    Run(4);
    EXPECT_EQ(ControlsShown(c), "Move");
    EXPECT_TRUE(Shown(c, &C::moveObj));
    // A control not shown yet does nothing under a touch.
    Input::EndTouch(0);
    Frames(1);
    Tap(At(Index("Rotate")));
    Run(5);
    EXPECT_EQ(ControlsShown(c), "Move");
    // The first finger alone: it counts.
    Tap(At(0), 1);
    Run(3.1);
    EXPECT_EQ(ControlsShown(c), "Move Rotate");
    EXPECT_FALSE(Shown(c, &C::moveObj));
    EXPECT_TRUE(Shown(c, &C::rotateObj));
}

TEST_F(TrainingTest, TouchesThatRepeatOrOverlapStartEverySequenceTheyHit) {
    {
        SCOPED_TRACE("Move twice within its wait");
        InstructionController* c = Load();
        ASSERT_NE(c, nullptr);
        Tap(At(0));
        Run(1);
        Tap(At(0));
        Run(3.1);
        EXPECT_EQ(ControlsShown(c), "Move Rotate");
        EXPECT_TRUE(Shown(c, &C::rotateObj));
        EXPECT_FALSE(Shown(c, &C::moveObj));
        EXPECT_FALSE(Shown(c, &C::cronchObj));
    }
    {
        SCOPED_TRACE("Rotate shown over Move: one touch starts both");
        InstructionController* c = Load();
        ASSERT_NE(c, nullptr);
        c->rotateBtn->SetActive(true);
        auto* rt = static_cast<RectTransform*>(c->rotateBtn->transform());
        rt->anchoredPosition = static_cast<RectTransform*>(c->moveBtn->transform())->anchoredPosition;
        Frames(1);
        Tap(At(0));
        Run(4.1);
        // Move's sequence showed the rotate hint at 3 s, Rotate's took it away at 4 s.
        EXPECT_EQ(ControlsShown(c), "Move Rotate cronch");
        EXPECT_FALSE(Shown(c, &C::moveObj));
        EXPECT_FALSE(Shown(c, &C::rotateObj));
        EXPECT_TRUE(Shown(c, &C::cronchObj));
    }
}

TEST_F(TrainingTest, ShootingRangeOnlyWhileTraining) {
    // "Instr" as the player comes in: the range decides on it before the course sets it to 0.
    for (int instr : {0, 1, 7}) {
        SCOPED_TRACE("Instr " + std::to_string(instr));
        World::Reset();
        SceneManager::Reset();
        SceneManager::Install();
        ASSERT_NE(Load(instr), nullptr);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Instr), 0);
        GameObject* player = GameObject::Find("FPS Player");
        ASSERT_NE(player, nullptr);
        const bool training = instr == 0;
        EXPECT_EQ(GameObject::Find("Shooting Range") != nullptr, training);
        const Vector3 p = player->transform()->position();
        const Vector3 want = training ? Vector3{20, 1, 30} : Vector3{0, 1, 0};
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
        EXPECT_NEAR(player->transform()->eulerAngles().y, training ? 135.0f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(TrainingTest, MissingHintsAreNamedOnceAndTheCourseGoesOn) {
    auto* canvas = new GameObject("Canvas", &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    auto button = [&](const char* name, float x) {
        auto* go = new GameObject(name, &RectTransform::StaticType());
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
        rt->anchoredPosition = {x, 100};
        rt->sizeDelta = {80, 60};
        go->AddComponent<Image>();
        return go;
    };
    auto* c = (new GameObject("Training"))->AddComponent<InstructionController>();
    c->moveBtn = button("Move", 100);
    c->rotateBtn = button("Rotate", 300);
    Frames(1);
    int errors = 0;
    for (const LogLine& l : Log::Recent())
        if (l.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("InstructionController on 'Training' has no moveObj, rotateObj, cronchObj, cronchBtn"),
                      std::string::npos) << l.text;
            EXPECT_NE(l.text.find("grenadeBtn, thanksObj in the inspector !"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(c->rotateBtn->activeSelf());
    Tap({140, 130});
    Run(3.1);
    EXPECT_TRUE(c->rotateBtn->activeSelf());
    Tap({340, 130});
    Run(4.1);
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

}  // namespace
