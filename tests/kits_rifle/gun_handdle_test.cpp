// The weapon handler: the camera hand-over at start, switching rifles, and the controls that
// reach the rifle in hand.
#include "RifleFixture.h"
#include "engine/render/Camera.h"
#include "kits/rifle/GunHanddle.h"

namespace rifletest {

using namespace engine;

class Handler : public RifleTest {
protected:
    // Player > Camera (fov 55) > two rifles; the handler on the player, not started yet.
    void SetUp() override {
        RifleTest::SetUp();
        player = Make("Player");
        GameObject* camObject = Make("Camera", player);
        camera = camObject->AddComponent<Camera>();
        camera->fieldOfView = 55;
        for (const char* name : {"Rifle1", "Rifle2"}) {
            GameObject* go = Make(name, camObject);
            rifles.push_back(go->AddComponent<TestRifle>());
        }
        handler = player->AddComponent<GunHanddle>();
        for (TestRifle* r : rifles) handler->Guns.push_back(r->gameObject);
    }
    // Starts the handler and forgets the calls of the start.
    void Started() {
        Frames(1);
        for (TestRifle* r : rifles) r->calls.clear();
    }
    using Calls = std::vector<std::string>;

    GameObject* player = nullptr;
    Camera* camera = nullptr;
    std::vector<TestRifle*> rifles;
    GunHanddle* handler = nullptr;
};

TEST_F(Handler, GivesEveryRifleTheCameraAndPutsTheFirstInHand) {
    Frames(3);
    for (TestRifle* r : rifles) {
        EXPECT_EQ(r->NormalCamera.get(), camera);
        EXPECT_FLOAT_EQ(r->fovTemp, 55.0f);
    }
    EXPECT_EQ(rifles[0]->calls, Calls{"SetActive(1)"});
    EXPECT_EQ(rifles[1]->calls, Calls{"SetActive(0)"});
}

TEST_F(Handler, ACameraSetOnTheHandlerWinsAndEntriesWithoutARifleAreSkipped) {
    GameObject* scopeObject = Make("Scope");
    auto* scope = scopeObject->AddComponent<Camera>();
    scope->fieldOfView = 30;
    handler->NormalCamera = scope;
    handler->Guns.insert(handler->Guns.begin() + 1, Make("Crate"));
    handler->GunIndex = 2;
    Frames(1);
    for (TestRifle* r : rifles) {
        EXPECT_EQ(r->NormalCamera.get(), scope);
        EXPECT_FLOAT_EQ(r->fovTemp, 30.0f);
    }
    EXPECT_TRUE(Log::Contains("Guns[1] carries no rifle"));
    EXPECT_EQ(rifles[0]->calls, Calls{"SetActive(0)"});
    EXPECT_EQ(rifles[1]->calls, Calls{"SetActive(1)"});
    // Fire goes to the rifle in hand even with a gap in the list.
    Press("Fire");
    EXPECT_EQ(rifles[1]->calls, (Calls{"SetActive(1)", "Shoot"}));
}

TEST_F(Handler, EachControlCallsTheRifleInHandOncePerPress) {
    struct Case {
        const char* control;
        const char* call;
    };
    const Case cases[] = {
        {"Fire", "Shoot"},
        {"Zoom", "ZoomToggle"},
        {"Zoom In", "ZoomDelta(1)"},
        {"Zoom Out", "ZoomDelta(-1)"},
        {"Reload", "Reload"},
        {"Offset Up", "OffsetAdjust(0,1)"},
        {"Offset Down", "OffsetAdjust(0,-1)"},
        {"Offset Right", "OffsetAdjust(1,0)"},
        {"Offset Left", "OffsetAdjust(-1,0)"},
    };
    Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Press(c.control, 5);  // held for 5 frames: still one press
        Press(c.control);
        EXPECT_EQ(rifles[0]->calls, (Calls{c.call, c.call}));
        EXPECT_TRUE(rifles[1]->calls.empty());
        rifles[0]->calls.clear();
    }
    // The step of the aim correction is the handler's.
    handler->offsetStep = 3;
    Press("Offset Left");
    EXPECT_EQ(rifles[0]->calls, Calls{"OffsetAdjust(-3,0)"});
}

TEST_F(Handler, SelectionControlsSwitchTheRifleInHand) {
    struct Step {
        const char* control;
        int inHand;             // afterwards
        Calls first, second;    // the rifles' calls it made
    };
    const Step steps[] = {
        {"Select Next Weapon", 1, {"SetActive(0)"}, {"SetActive(1)"}},
        {"Select Next Weapon", 0, {"SetActive(1)"}, {"SetActive(0)"}},  // wraps round
        {"Select Previous Weapon", 1, {"SetActive(0)"}, {"SetActive(1)"}},
        {"Select Weapon 2", 1, {}, {}},  // already in hand: nothing
        {"Select Weapon 1", 0, {"SetActive(1)"}, {"SetActive(0)"}},
        {"Select Weapon 3", 0, {}, {}},  // no third rifle
    };
    Started();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.control);
        Press(s.control);
        EXPECT_EQ(handler->GunIndex, s.inHand);
        EXPECT_EQ(rifles[0]->calls, s.first);
        EXPECT_EQ(rifles[1]->calls, s.second);
        for (TestRifle* r : rifles) r->calls.clear();
    }
    // A switch and a shot in the same frame: the new rifle fires.
    TouchControls::SetButton("Select Next Weapon", true);
    TouchControls::SetButton("Fire", true);
    Frames(1);
    EXPECT_EQ(rifles[0]->calls, Calls{"SetActive(0)"});
    EXPECT_EQ(rifles[1]->calls, (Calls{"SetActive(1)", "Shoot"}));
}

// A busy rifle stays in hand; the switch asked for meanwhile comes when it is free, and a
// later choice replaces an earlier one.
TEST_F(Handler, ASwitchWaitsWhileTheRifleInHandIsBusy) {
    Started();
    rifles[0]->busy = true;
    Press("Select Next Weapon");
    Frames(5);
    EXPECT_EQ(handler->GunIndex, 0);
    EXPECT_TRUE(rifles[0]->calls.empty());
    Press("Fire");
    EXPECT_EQ(rifles[0]->calls, Calls{"Shoot"}) << "the controls still reach it";
    rifles[0]->calls.clear();
    rifles[0]->busy = false;
    Frames(1);
    EXPECT_EQ(handler->GunIndex, 1);
    EXPECT_EQ(rifles[0]->calls, Calls{"SetActive(0)"});
    EXPECT_EQ(rifles[1]->calls, Calls{"SetActive(1)"});

    for (TestRifle* r : rifles) r->calls.clear();
    rifles[1]->busy = true;
    Press("Select Weapon 1");
    Press("Select Weapon 2");  // changed its mind: the one in hand
    rifles[1]->busy = false;
    Frames(2);
    EXPECT_EQ(handler->GunIndex, 1);
    EXPECT_TRUE(rifles[0]->calls.empty());
    EXPECT_TRUE(rifles[1]->calls.empty());
}

TEST_F(Handler, ADestroyedRifleIsLeftAlone) {
    Started();
    Object::Destroy(rifles[0]->gameObject);
    Frames(1);
    Press("Fire");
    Press("Select Next Weapon");
    Press("Fire");
    EXPECT_EQ(rifles[1]->calls, (Calls{"SetActive(1)", "Shoot"}));
}

}  // namespace rifletest
