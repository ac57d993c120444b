// The shipped hunt scenes as a player meets them at 1280x720: the training's eleven controls
// take the touch that lands on them and feed the controls the kit reads, the shooting range
// puts the commando on its firing line, and the briefing's band table says what the briefing
// will do for every band.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "hunt/InstructionController.h"
#include "hunt/Objective.h"
#include "platform/TempDir.h"

namespace {

using namespace engine;

class HuntScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        GameState::ResetAll();
        Platform::SetDataDir(dir.path);
        Assets::SetRoot("");
        SceneManager::Install();
        PlayerPrefs::DeleteAll();
        Log::ClearRing();
    }
    void TearDown() override {
        GameState::ResetAll();
        PlayerPrefs::DeleteAll();
        Platform::SetDataDir("");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
    }
    static void Load(const char* scene, int instr) {
        PlayerPrefs::SetInt(PrefsKeys::Instr, instr);
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        Frames(2);
        EXPECT_EQ(Log::ErrorCount(), 0u);
    }
    static const Text* TextOf(const std::string& path) {
        const GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<Text>() : nullptr;
    }

    TempDir dir;
};

using C = InstructionController;
const Ref<GameObject> C::*const kControls[] = {&C::moveBtn,   &C::rotateBtn, &C::cronchBtn, &C::jumpBtn,
                                                 &C::shootBtn,  &C::reloadBtn, &C::pickBtn,   &C::switchBtn,
                                                 &C::zoomBtn,   &C::runBtn,    &C::grenadeBtn};
// What each step's control feeds: a stick's axes or the button the kit reads.
const char* const kFeeds[] = {"Joystick Move X", "Joystick Look X", "Crouch", "Jump", "Fire", "Reload", "Use",
                              "Select Next Weapon", "Zoom", "Sprint", "Throw Grenade"};

TEST_F(HuntScenesTest, EachTrainingControlTakesItsTouchAndFeedsTheKit) {
    Load("Only_de_Training", 0);
    GameObject* ui = GameObject::Find("TrainingUI");
    ASSERT_NE(ui, nullptr);
    auto* course = ui->GetComponent<InstructionController>();
    ASSERT_NE(course, nullptr);
    // Every control at once: none may lie over another or be covered by a hint.
    for (auto field : kControls)
        if (course->*field) (course->*field)->SetActive(true);
    for (GameObject* hint : {course->moveObj.get(), course->rotateObj.get(), course->grenadeObj.get()})
        if (hint) hint->SetActive(true);
    const Rect screen{0, 0, 1280, 720};
    for (std::size_t i = 0; i < C::Steps().size(); ++i) {
        const std::string element = C::Steps()[i].element;
        SCOPED_TRACE(element);
        GameObject* control = (course->*kControls[i]).get();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->name, element);
        const Rect r = ComputeUIFrame(control->transform()).screenRect();
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                    r.y + r.height <= screen.height);
        const std::vector<Graphic*> hits = UIRaycaster::Raycast({r.x + r.width / 2, r.y + r.height / 2});
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front()->gameObject->name, element);
        for (std::size_t k = 1; k < hits.size(); ++k)
            for (const C::Step& other : C::Steps()) EXPECT_NE(hits[k]->gameObject->name, other.element);
        if (const auto* stick = control->GetComponent<TouchJoystick>()) EXPECT_EQ(stick->xAxis, kFeeds[i]);
        else if (const auto* button = control->GetComponent<TouchButton>()) EXPECT_EQ(button->control, kFeeds[i]);
        else ADD_FAILURE() << "neither a stick nor a button";
    }
}

TEST_F(HuntScenesTest, TheShootingRangePutsTheCommandoOnItsFiringLineOnlyWhileTraining) {
    Load("Only_de_Training", 0);
    GameObject* player = GameObject::Find("FPS Player");
    GameObject* point = GameObject::Find("Start Point");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(point, nullptr);
    EXPECT_LT((player->transform()->position() - point->transform()->position()).magnitude(), 0.05f);
    // Down the lane, the reticle lies on a target from the first frame.
    const GameObject* reticle = GameObject::Find("Simple Aim");
    ASSERT_NE(reticle, nullptr);
    EXPECT_EQ(reticle->GetComponent<Image>()->color.ToHex(), "#00FF00FF");

    // Coming in from a mission: no range, and the commando stays where the scene put it.
    Load("Only_de_Training", 1);
    EXPECT_EQ(GameObject::Find("Shooting Range"), nullptr);
    player = GameObject::Find("FPS Player");
    ASSERT_NE(player, nullptr);
    EXPECT_GT((player->transform()->position() - Vector3(0, 1, -14)).magnitude(), 5.0f);
}

std::string Clock(float seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", int(seconds) / 60, int(seconds) % 60);
    return buf;
}

TEST_F(HuntScenesTest, TheBriefingsBandTableSaysWhatTheBriefingDoes) {
    Load("Objective", 0);
    int nextLevel = 1;
    for (int row = 1;; ++row) {
        const std::string band = "Canvas/Briefing/Band Table/Band " + std::to_string(row);
        const Text* levels = TextOf(band + "/Levels");
        if (!levels) break;
        SCOPED_TRACE(levels->text);
        int first = 0, last = 0;
        if (std::sscanf(levels->text.c_str(), "%d - %d", &first, &last) < 2) last = first;
        // The rows cover the levels one after the other, each a whole band.
        EXPECT_EQ(first, nextLevel);
        nextLevel = last + 1;
        const std::optional<Objective::Band> b = Objective::BandOf(first);
        ASSERT_TRUE(b.has_value());
        const std::optional<Objective::Band> end = Objective::BandOf(last);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->time, b->time);
        EXPECT_EQ(end->minimum, b->minimum);
        const std::optional<Objective::Band> after = Objective::BandOf(last + 1);
        EXPECT_TRUE(!after || after->minimum != b->minimum || after->time != b->time || b->fixedEnemies >= 0);
        const std::string count = b->fixedEnemies >= 0 ? std::to_string(b->fixedEnemies)
                                                       : std::to_string(b->minimum) + " - " + std::to_string(b->maximum - 1);
        ASSERT_NE(TextOf(band + "/Terrorists"), nullptr);
        EXPECT_EQ(TextOf(band + "/Terrorists")->text, count);
        ASSERT_NE(TextOf(band + "/Time"), nullptr);
        EXPECT_EQ(TextOf(band + "/Time")->text, Clock(b->time));
    }
    EXPECT_EQ(nextLevel, 1001);  // every level the briefing sizes, and none past it
    EXPECT_FALSE(Objective::BandOf(nextLevel).has_value());
}

}  // namespace
