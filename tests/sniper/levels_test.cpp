// City and Forest level managers: the level switch by slot, target placement on distinct
// positions, and the Forest levels' infrared view with its cool-down.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SeaFixture.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/AnimationClip.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sniper/GameLevelsManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GamePlay_UI_Handler.h"
#include "sniper/Game_Controller.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelsContoller.h"
#include "sniper/MissionController.h"

namespace seatest {
namespace {

using namespace engine;

// Placement k sits at x = k (and a turn of k degrees), so a wrong entry shows in the numbers.
Vector3 Spot(int k) { return {float(k), 1.0f, -2.0f}; }
Quaternion Turn(int k) { return Quaternion::Euler(0.0f, float(k), 0.0f); }

class LevelsTest : public SeaTest {
protected:
    // The new scene becomes the target for the objects made after it, and Copies later searches
    // this same scene.
    void NewScene(const char* name) {
        scene = World::Get().CreateScene(name);
        World::Get().SetTargetScene(scene);
    }
    // Makes separate objects for managers that take a list of transforms. Root makes children of
    // one object for those that take a parent.
    static std::vector<Ref<Transform>> Placements(int n) {
        std::vector<Ref<Transform>> out;
        for (int k = 0; k < n; ++k) {
            GameObject* go = Object("Placement " + std::to_string(k));
            go->transform()->SetPositionAndRotation(Spot(k), Turn(k));
            out.emplace_back(go->transform());
        }
        return out;
    }
    // A root whose children are n positions at Spot(k).
    static GameObject* Root(const char* name, int n) {
        GameObject* root = Object(name);
        for (int k = 0; k < n; ++k) {
            Object(std::string(name) + " " + std::to_string(k), root)->transform()->SetPositionAndRotation(Spot(k), Turn(k));
        }
        return root;
    }
    // Index of the position a copy stands on (-1 when on none).
    static int PositionOf(const GameObject* copy, int n) {
        // Spots lie one unit apart in x, so at most one can match. A copy left at its template's
        // place or moved off its spot gives -1.
        for (int k = 0; k < n; ++k) {
            if (copy->transform()->position() == Spot(k)) return k;
        }
        return -1;
    }
    // Live copies in the scene whose name starts with `name`.
    std::vector<GameObject*> Copies(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* go : scene->GetRootGameObjects()) {
            // The whole name is compared, so copies of "Animal 12" are not taken for "Animal 1".
            // Only root objects are looked at, which leaves out the templates under their parent,
            // and objects waiting to be destroyed are skipped.
            if (go->name == name + "(Clone)" && !go->destroyPending()) out.push_back(go);
        }
        return out;
    }
};

// The manager of a scene with `slots` levels (all hidden), a player with a body, a camera.
struct ManagerRig {
    GameLevelsManager* manager = nullptr;
    GameObject* player = nullptr;
    GameObject* body = nullptr;
    GameObject* camera = nullptr;
};

class GameLevelsManagerTest : public LevelsTest {
protected:
    // With levels left at -1 there are as many level objects as slots. A smaller number gives a
    // list that is too short while the placements stay complete.
    ManagerRig Make(int slots, int levels = -1) {
        ManagerRig rig;
        // Made inactive and switched on only at the end, so that the manager wakes with its lists
        // already filled.
        GameObject* go = Object("GameLevelsManager", nullptr, false);
        rig.manager = go->AddComponent<GameLevelsManager>();
        rig.player = Object("Player");
        rig.body = Object("Body", rig.player);
        rig.camera = Object("StartCamera");
        rig.manager->_player = rig.player;
        rig.manager->Started_Camera = rig.camera;
        rig.manager->PlayerPositions = Placements(slots);
        for (int k = 0; k < slots; ++k) {
            GameObject* view = Object("View " + std::to_string(k));
            // Views sit 10 units above the player spots and are turned 100 degrees further, so
            // swapping the two lists would show in both position and rotation.
            view->transform()->SetPositionAndRotation(Spot(k) + Vector3{0, 10, 0}, Turn(k + 100));
            rig.manager->Camera_Positions.emplace_back(view->transform());
        }
        for (int k = 0; k < (levels < 0 ? slots : levels); ++k) {
            rig.manager->all_Levels.emplace_back(Object("Level " + std::to_string(k), nullptr, false));
        }
        go->SetActive(true);
        return rig;
    }
};

TEST_F(GameLevelsManagerTest, ModeAndIndexPickTheSlot) {
    struct Case {
        int mode;
        int index;
        int slot;
    };
    // Mode 1 uses the index itself as the slot and the other modes add 15: mode 0 with index 2
    // gives 17. Mode 3 shows that any value other than 1 is handled like City.
    const Case cases[] = {{0, 2, 17}, {1, 12, 12}, {1, 0, 0}, {0, 0, 15}, {3, 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.index);
        ResetForCase();
        NewScene(c.mode == 1 ? "ForestModeGamePlay" : "CityModeGamePlay");
        PlayerPrefs::SetInt(PrefsKeys::Mode, c.mode);
        GlobalScripts::CurrLevelIndex = c.index;
        ManagerRig rig = Make(20);
        Go();
        Frames(1);

        EXPECT_EQ(rig.manager->tempLevel, c.slot);
        // All twenty are checked, so a second level left on fails as well as a wrong one.
        for (int k = 0; k < 20; ++k) EXPECT_EQ(rig.manager->all_Levels[size_t(k)]->activeSelf(), k == c.slot) << k;
        const Vector3 view = Spot(c.slot) + Vector3{0, 10, 0};
        EXPECT_EQ(rig.camera->transform()->position(), view);
        EXPECT_TRUE(rig.camera->transform()->rotation() == Turn(c.slot + 100));
        EXPECT_EQ(rig.player->transform()->position(), Spot(c.slot));
        EXPECT_TRUE(rig.player->transform()->rotation() == Turn(c.slot));
    }
}

TEST_F(GameLevelsManagerTest, TheBodyStaysPinnedToItsSpotButKeepsItsFacing) {
    NewScene("CityModeGamePlay");
    GlobalScripts::CurrLevelIndex = 2;
    ManagerRig rig = Make(18);
    Go();
    Frames(1);
    // Moves and turns the body away from its spot. One frame later the position must be back on
    // slot 17, from index 2 + 15, while the turn of 33 degrees stays.
    rig.body->transform()->SetPositionAndRotation({50, 0, 50}, Turn(33));
    Frames(1);
    EXPECT_EQ(rig.body->transform()->position(), Spot(17));
    EXPECT_TRUE(rig.body->transform()->rotation() == Turn(33));
}

TEST_F(GameLevelsManagerTest, ShortListsAreNamedAndTheOtherStepsStillRun) {
    NewScene("CityModeGamePlay");
    GlobalScripts::CurrLevelIndex = 2;  // slot 17, past the three levels
    // Eighteen placements reach slot 17 but three levels do not. The level switch fails alone, and
    // the player must still be moved.
    ManagerRig rig = Make(18, 3);
    Go();
    Frames(3);
    EXPECT_TRUE(Logged("GameLevelsManager has no all_Levels entry 17 in the inspector !"));
    EXPECT_EQ(rig.player->transform()->position(), Spot(17));

    // No placements at all: logged, nothing moves, frames go on.
    ResetForCase();
    NewScene("CityModeGamePlay");
    rig = Make(0, 0);
    Go();
    Frames(3);
    // Entry 16 is 15 plus the index 1 that is in force after the reset.
    EXPECT_TRUE(Logged("GameLevelsManager has no PlayerPositions entry 16 in the inspector !"));
    EXPECT_TRUE(Logged("GameLevelsManager has no Camera_Positions entry 16 in the inspector !"));
    EXPECT_EQ(rig.body->transform()->position(), Vector3::zero);
}

TEST_F(GameLevelsManagerTest, TheFirstManagerStaysInstanceUntilItIsGone) {
    NewScene("CityModeGamePlay");
    Go();
    // Set beforehand so that it can be seen that a new manager turns the sound back on.
    AudioListener::pause = true;
    ManagerRig first = Make(17);
    EXPECT_FALSE(AudioListener::pause);
    ManagerRig second = Make(17);
    EXPECT_EQ(GameLevelsManager::instance.get(), first.manager);
    // The second manager is still alive at this point but does not step in. The place stays empty
    // until the next manager is created, and the third one takes it.
    engine::Object::DestroyImmediate(first.manager->gameObject);
    ManagerRig third = Make(17);
    EXPECT_EQ(GameLevelsManager::instance.get(), third.manager);
    (void)second;
}

// The UI's City intro starts one of the level manager's helicopters (level 4: slot 0), the
// older UI one of the older controller's (level 6: slot 3).
TEST_F(LevelsTest, TheUiIntroStartsTheLevelManagersHelicopter) {
    PlayerPrefs::SetInt(PrefsKeys::Mode, 0);
    struct Case {
        bool older;
        int index, slot;
    };
    for (const Case c : {Case{false, 4, 0}, Case{true, 6, 3}}) {
        // Both are static and would otherwise carry the list of the previous round into this one.
        GamePlayUIManager::helycopters = nullptr;
        GamePlay_UI_Handler::helycopters = nullptr;
        GlobalScripts::CurrLevelIndex = c.index;
        std::vector<Ref<GameObject>> helis;
        for (int k = 0; k < 15; ++k) {
            GameObject* heli = Object("Heli " + std::to_string(k));
            // Off at the start, so the one found enabled must have been started by the intro.
            heli->AddComponent<Animation>()->SetEnabled(false);
            helis.emplace_back(heli);
        }
        GameObject* manager = Object(c.older ? "Old Controller" : "Level Manager");
        if (c.older) manager->AddComponent<Game_Controller>()->helycopter = helis;
        else manager->AddComponent<GameLevelsManager>()->helycopter = helis;
        GameObject* ui = Object("UI");
        // Calling delay directly leaves out the wait, so no frames have to run before the check.
        if (c.older) ui->AddComponent<GamePlay_UI_Handler>()->delay();
        else ui->AddComponent<GamePlayUIManager>()->delay();
        for (int k = 0; k < 15; ++k)
            EXPECT_EQ(helis[std::size_t(k)]->GetComponent<Animation>()->enabled(), k == c.slot) << "slot " << k;
        Object::DestroyImmediate(manager);
        Object::DestroyImmediate(ui);
        for (auto& h : helis) Object::DestroyImmediate(h.get());
        // The static references are cleared as well, so the next round starts with no manager
        // registered.
        GameLevelsManager::instance.reset();
        Game_Controller::instance.reset();
    }
}

TEST_F(LevelsTest, GameControllerUsesTheIndexItselfAndMovesNoCamera) {
    NewScene("CityModeGamePlay");
    PlayerPrefs::SetInt(PrefsKeys::Mode, 0);
    // Index 2 must pick entry 2 even though the mode is City. GameLevelsManager would add 15 here.
    GlobalScripts::CurrLevelIndex = 2;
    GameObject* go = Object("Game_Controller", nullptr, false);
    auto* gc2 = go->AddComponent<Game_Controller>();
    GameObject* player = Object("Player");
    GameObject* camera = Object("Camera");
    gc2->_player = player;
    gc2->Started_Camera = camera;
    gc2->PlayerPositions = Placements(4);
    // The camera is given places to go, so its staying at the origin shows that the controller
    // does not use them, not that it had none.
    gc2->Camera_Positions = Placements(4);
    for (int k = 0; k < 4; ++k) gc2->all_Levels.emplace_back(Object("Level " + std::to_string(k), nullptr, false));
    go->SetActive(true);
    Go();
    EXPECT_EQ(Game_Controller::instance.get(), gc2);
    auto* later = Object("Later")->AddComponent<Game_Controller>();
    // The newest controller takes the shared reference, whereas in GameLevelsManager the first one
    // keeps it.
    EXPECT_EQ(Game_Controller::instance.get(), later);  // the last one created
    Frames(2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(gc2->all_Levels[size_t(k)]->activeSelf(), k == 2) << k;
    EXPECT_EQ(player->transform()->position(), Spot(2));
    EXPECT_TRUE(player->transform()->rotation() == Turn(2));
    EXPECT_EQ(camera->transform()->position(), Vector3::zero);
    // The later one has no lists: named, no crash.
    EXPECT_TRUE(Logged("Game_Controller has no all_Levels entry 2 in the inspector !"));
}

// A Forest scene's controller: 12 level objects, 16 levels of counts and times, `positions`
// target positions, 16 templates, 3 player positions.
class LevelsContollerTest : public LevelsTest {
protected:
    // Builds the whole scene around an inactive controller, switches it on and runs one frame, so
    // the level is already set up when this returns.
    LevelsContoller* Make(int index, int targets, int positions) {
        NewScene("ForestModeGamePlay");
        GlobalScripts::CurrLevelIndex = index;
        GameObject* go = Object("LevelsContoller", nullptr, false);
        lc = go->AddComponent<LevelsContoller>();
        lc->AllLevels = Object("AllLevels");
        for (int k = 0; k < 10; ++k) Object("Forest " + std::to_string(k), lc->AllLevels, false);
        lc->TargetsObject = Object("Templates", nullptr, false);
        for (int k = 0; k < 16; ++k) {
            // Only the level under test gets the wanted number and all others get 1, so a count
            // read from the wrong entry shows.
            lc->TargetCount.push_back(k == index ? targets : 1);
            // Each level has its own time, 60 plus its index: level 12 gets 72 and level 3 gets
            // 63.
            lc->TimeCount.push_back(60.0f + float(k));
            Object("Animal " + std::to_string(k), lc->TargetsObject);
        }
        lc->Targets_Root = Root("Target spots", positions);
        lc->Player_Root = Root("Player spots", 3);
        fps = Object("FPSCamera");
        filter = fps->AddComponent<RgbFilter>();
        filter->SetEnabled(false);
        animalCamera = Object("AnimalCamera")->AddComponent<Camera>();
        animalCamera->SetEnabled(false);
        lc->infraimg = Object("InfraBar")->AddComponent<Image>();
        button = Object("InfraButton")->AddComponent<Button>();
        attention = button->gameObject->AddComponent<Animation>();
        auto pulse = std::make_shared<AnimationClip>();
        pulse->length = 1.0f;
        // A looping clip does not end by itself, so when the button's animation stops, something
        // must have stopped it.
        pulse->wrapMode = WrapMode::Loop;
        attention->AddClip(pulse, "pulse");
        attention->Play("pulse");
        go->SetActive(true);
        Go();
        Frames(1);
        return lc;
    }
    // A set drops duplicates, so its size equals the number of animals only if no two share a
    // spot. An animal standing on none adds -1.
    std::set<int> AnimalSpots(int positions) const {
        std::set<int> spots;
        for (const Ref<GameObject>& a : lc->Animals) {
            if (a) spots.insert(PositionOf(a.get(), positions));
        }
        return spots;
    }
    LevelsContoller* lc = nullptr;
    GameObject* fps = nullptr;
    RgbFilter* filter = nullptr;
    Camera* animalCamera = nullptr;
    Button* button = nullptr;
    Animation* attention = nullptr;
};

TEST_F(LevelsContollerTest, ForestTwelvePlacesItsAnimalsOnDistinctSpots) {
    // Placement draws at random, so several fixed seeds are tried. Each gives a repeatable run,
    // and the trace names the one that fails.
    for (int seed : {0, 1, 7, 42, 1234}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ResetForCase();
        Random::InitState(seed);
        Make(12, 6, 8);
        EXPECT_EQ(lc->Total_TargetCount, 6);
        EXPECT_FLOAT_EQ(LevelsContoller::ClockTime, 72.0f);
        ASSERT_EQ(lc->Animals.size(), 6u);
        const std::set<int> spots = AnimalSpots(8);
        EXPECT_EQ(spots.size(), 6u);
        EXPECT_EQ(spots.count(-1), 0u);
        int taken = 0;
        // Taken spots are flagged with 1, so the sum is the number of spots used and must match
        // the six animals.
        for (int k = 0; k < 8; ++k) taken += lc->isallocated[size_t(k)];
        EXPECT_EQ(taken, 6);
        EXPECT_EQ(Copies("Animal 12").size(), 6u);
        EXPECT_EQ(lc->RandomPostions.size(), 8u);
        EXPECT_EQ(lc->PlayerPostions.size(), 3u);
        // Above index 9 the level objects are not used.
        for (int k = 0; k < 10; ++k) EXPECT_FALSE(lc->AllLevels->transform()->GetChild(k)->gameObject->activeSelf());
    }
}

// Below index 10 the level has its own object, which is switched on, and no animals are placed.
// The target count and the time are still read from the lists.
TEST_F(LevelsContollerTest, LowIndicesSwitchOnTheirLevelAndPlaceNothing) {
    Make(3, 4, 8);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(lc->AllLevels->transform()->GetChild(k)->gameObject->activeSelf(), k == 3);
    EXPECT_TRUE(lc->Animals.empty());
    EXPECT_TRUE(Copies("Animal 3").empty());
    EXPECT_EQ(lc->Total_TargetCount, 4);
    EXPECT_FLOAT_EQ(LevelsContoller::ClockTime, 63.0f);
}

TEST_F(LevelsContollerTest, MoreAnimalsThanSpotsPlacesWhatFitsAndSaysSo) {
    // Nine animals on five spots: five are placed, each on its own spot, and the shortage is
    // logged. Drawing must stop when no spot is free.
    Make(14, 9, 5);
    EXPECT_EQ(AnimalSpots(5).size(), 5u);
    EXPECT_EQ(Copies("Animal 14").size(), 5u);
    EXPECT_TRUE(Logged("LevelsContoller asks for 9 targets but has 5 target positions in the inspector !"));
}

TEST_F(LevelsContollerTest, ShortListsAreNamedNotACrash) {
    NewScene("ForestModeGamePlay");
    GlobalScripts::CurrLevelIndex = 11;
    lc = Object("LevelsContoller")->AddComponent<LevelsContoller>();
    // TimeCount stays empty and TargetCount ends before entry 11. Both must be named, so the first
    // missing entry may not stop the second lookup.
    lc->TargetCount = {1, 1};
    Go();
    Frames(2);
    EXPECT_TRUE(Logged("LevelsContoller has no TimeCount entry 11 in the inspector !"));
    EXPECT_TRUE(Logged("LevelsContoller has no TargetCount entry 11 in the inspector !"));
    EXPECT_EQ(lc->Total_TargetCount, 0);

    ResetForCase();
    NewScene("ForestModeGamePlay");
    GlobalScripts::CurrLevelIndex = 10;
    lc = Object("LevelsContoller")->AddComponent<LevelsContoller>();
    // Eleven entries just reach index 10, so the counts and times are found and the missing
    // template is the first thing to report.
    lc->TargetCount.assign(11, 2);
    lc->TimeCount.assign(11, 30.0f);
    lc->Targets_Root = Root("Spots", 4);
    Go();
    Frames(2);
    EXPECT_TRUE(Logged("LevelsContoller has no TargetsObject child entry 10 in the inspector !"));
}

TEST_F(LevelsContollerTest, InfraredRunsItsTimeThenTheButtonCoolsDown) {
    Make(12, 2, 4);
    // Fog is turned on first, so it can be seen going off with the view and coming back after it.
    RenderSettings::fog = true;
    ASSERT_TRUE(attention->isPlaying());
    lc->Infra_Active(button);
    EXPECT_TRUE(LevelsContoller::isInfrared);
    EXPECT_EQ(lc->infra_btn.get(), button);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(attention->isPlaying());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Pressed), 1);
    EXPECT_TRUE(filter->enabled());
    EXPECT_TRUE(animalCamera->enabled());
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(lc->infraimg->fillAmount(), 1.0f);

    Run(2.5);
    // Half of the five seconds has passed, so the bar stands at 2.5 / 5 = 0.5. The tolerance
    // covers the uneven end of the last frames.
    EXPECT_NEAR(lc->infraimg->fillAmount(), 0.5f, 0.03f);
    EXPECT_TRUE(LevelsContoller::isInfrared);

    Run(2.6);  // past 5 s: the view reverts, the button still waits
    EXPECT_FALSE(LevelsContoller::isInfrared);
    EXPECT_FALSE(filter->enabled());
    EXPECT_FALSE(animalCamera->enabled());
    EXPECT_TRUE(RenderSettings::fog);
    // The time is back at its full five seconds, ready for the next use.
    EXPECT_FLOAT_EQ(lc->infraTime, 5.0f);
    EXPECT_FALSE(button->interactable);

    // The button comes back about ten seconds after the press, five for the view and five to cool
    // down: still locked at 9.9 s, free at 10.2 s.
    Run(4.8);
    EXPECT_FALSE(button->interactable);
    Run(0.3);
    EXPECT_TRUE(button->interactable);
}

TEST_F(LevelsContollerTest, TheButtonsOwnBindingPassesTheButton) {
    Make(12, 2, 4);
    EventCall call;
    call.target = lc->gameObject;
    call.component = &LevelsContoller::StaticType();
    // The method is looked up by name, as a stored binding does it. If it were not registered
    // under this name the result would be null, hence the check before it is used.
    call.method = LevelsContoller::StaticType().FindMethod("Infra_Active");
    // A dynamic call passes on the control that raised the event, so Infra_Active receives the
    // button itself. The check on infra_btn confirms it.
    call.dynamic = true;
    ASSERT_NE(call.method, nullptr);
    button->onClick.calls.push_back(call);
    button->Press();
    EXPECT_TRUE(LevelsContoller::isInfrared);
    EXPECT_EQ(lc->infra_btn.get(), button);
    EXPECT_FALSE(button->interactable);
    button->Press();  // not pressable while the view is on or cooling down
    Run(10.2);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(LevelsContoller::isInfrared);
}

TEST_F(LevelsContollerTest, ANewForestSceneStartsOutOfInfrared) {
    Make(12, 2, 4);
    lc->Infra_Active(button);
    Run(1.0);
    ASSERT_TRUE(LevelsContoller::isInfrared);
    // Kept from the old scene to show that the button is really gone after the reset.
    const Ref<Button> oldRef = button;

    // The next scene comes while the view is on: the flag and the view start over, and the
    // old button (gone with its scene) is never reached.
    World::Reset();
    // isInfrared is static and outlives its scene, and the old controller never got to end its
    // view. The new one has to clear the flag by itself.
    Make(12, 2, 4);
    EXPECT_FALSE(LevelsContoller::isInfrared);
    EXPECT_FALSE(filter->enabled());
    EXPECT_FALSE(animalCamera->enabled());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(lc->infra_btn);
}

TEST_F(LevelsContollerTest, ActiveMainPlayerTakesTheChosenSpot) {
    Make(12, 2, 4);
    GameObject* player = Object("Player", nullptr, false);
    // The scene has three player spots, so 2 is the last valid number and the 3 used below is the
    // first one past the end.
    lc->PlayerPosNo = 2;
    lc->ActiveMainPlayer(player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform()->position(), Spot(2));
    EXPECT_TRUE(player->transform()->rotation() == Turn(2));
    EXPECT_EQ(lc->MainPlayer.get(), player);

    GameObject* other = Object("Other", nullptr, false);
    lc->PlayerPosNo = 3;
    lc->ActiveMainPlayer(other);
    // A refused number changes nothing: the second player stays hidden and the first remains
    // MainPlayer.
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(lc->MainPlayer.get(), player);
    EXPECT_TRUE(Logged("LevelsContoller has no player position 3 in the inspector !"));
}

class MissionControllerTest : public LevelsTest {
protected:
    // Entry t of counts says how many copies of "Kind t" are wanted, and total is the overall
    // number. Positions is the number of target spots.
    MissionController* Make(std::vector<int> counts, int total, int positions) {
        NewScene("CityModeGamePlay");
        GameObject* go = Object("MissionController", nullptr, false);
        mc = go->AddComponent<MissionController>();
        mc->Targets_Root = Root("Spots", positions);
        mc->Player_Root = Root("Player spots", 2);
        GameObject* templates = Object("Templates", nullptr, false);
        // The kinds are made before counts is moved into the controller, because the loop still
        // needs its size.
        for (size_t t = 0; t < counts.size(); ++t) mc->TargetsObject.emplace_back(Object("Kind " + std::to_string(t), templates));
        mc->TargetCount = std::move(counts);
        mc->Total_TargetCount = total;
        shown = Object("Shown", nullptr, false);
        hidden = Object("Hidden");
        mc->EnableObjects = {shown};
        mc->DisableObjects = {hidden};
        go->SetActive(true);
        Go();
        Frames(1);
        return mc;
    }
    MissionController* mc = nullptr;
    GameObject* shown = nullptr;
    GameObject* hidden = nullptr;
};

TEST_F(MissionControllerTest, TwoOfTheFirstKindAndOneOfTheSecondOnDistinctSpots) {
    for (int seed : {0, 3, 99}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ResetForCase();
        Random::InitState(seed);
        Make({2, 1}, 3, 5);
        const auto first = Copies("Kind 0");
        const auto second = Copies("Kind 1");
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 1u);
        std::set<int> spots;
        // Copies of both kinds go into one set, so a spot shared between two kinds would be
        // noticed too.
        for (GameObject* c : {first[0], first[1], second[0]}) spots.insert(PositionOf(c, 5));
        EXPECT_EQ(spots.size(), 3u);
        EXPECT_EQ(spots.count(-1), 0u);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(hidden->activeSelf());
    }
}

TEST_F(MissionControllerTest, NoTotalPlacesNothingButStillSwitchesObjects) {
    // The counts ask for three copies but the total is zero, and the total wins. Switching the
    // objects does not depend on it.
    Make({2, 1}, 0, 5);
    EXPECT_TRUE(Copies("Kind 0").empty());
    EXPECT_TRUE(Copies("Kind 1").empty());
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(MissionControllerTest, MoreTargetsThanSpotsPlacesWhatFits) {
    Make({3, 3}, 6, 4);
    // The kinds are served in order: all three of the first kind are placed, which leaves one of
    // the four spots for the second.
    EXPECT_EQ(Copies("Kind 0").size() + Copies("Kind 1").size(), 4u);
    EXPECT_EQ(Copies("Kind 0").size(), 3u);
    EXPECT_TRUE(Logged("MissionController asks for more targets than its 4 target positions in the inspector !"));
    EXPECT_TRUE(shown->activeSelf());
}

TEST_F(MissionControllerTest, ActiveMainPlayerTakesTheChosenSpot) {
    // No targets and no target spots are needed here. The two player spots are always made, so 1
    // is the last valid number.
    Make({}, 0, 0);
    GameObject* player = Object("Player", nullptr, false);
    mc->PlayerPosNo = 1;
    mc->ActiveMainPlayer(player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform()->position(), Spot(1));
    EXPECT_EQ(mc->MainPlayer.get(), player);
}

TEST(FreePosition, TakesOnlyFreeSpotsAndSaysWhenNoneIsLeft) {
    std::vector<int> none;
    // With no entries or no free one the answer is -1 at once. Redrawing until a free spot turns
    // up would never end here.
    EXPECT_EQ(MissionController::TakeFreePosition(none), -1);
    std::vector<int> full{1, 1, 1};
    EXPECT_EQ(MissionController::TakeFreePosition(full), -1);
    // Only the first is free: draws past it scan to the end, find nothing and draw again.
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        std::vector<int> one{0, 1, 1, 1, 1, 1};
        EXPECT_EQ(MissionController::TakeFreePosition(one), 0);
        // The spot handed out is marked in the caller's list, which is what keeps the next call
        // from taking it again.
        EXPECT_EQ(one, std::vector<int>(6, 1));
    }
    // Every spot exactly once, then no more.
    std::vector<int> all(7, 0);
    std::set<int> taken;
    // Seven calls on seven free spots must give seven different results. The list is then full, so
    // one more call gives -1.
    for (int k = 0; k < 7; ++k) taken.insert(MissionController::TakeFreePosition(all));
    EXPECT_EQ(taken.size(), 7u);
    EXPECT_EQ(MissionController::TakeFreePosition(all), -1);
}

}  // namespace
}  // namespace seatest
