// Civilians, fleeing targets, their companions, animals that turn aggressive and random
// skins: who starts running when, who fails the mission, and what never happens twice.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/ChangeAi.h"
#include "actors/Charactor_Run_AI.h"
#include "actors/Civilian_run_AI.h"
#include "actors/NPCTexture.h"
#include "actors/Nav_Move.h"
#include "actors/Women_run.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/Gun.h"
#include "weapon/Hit_Civilian.h"

namespace actorstest {
namespace {

using namespace engine;

// Builds tiny scenes in code, fires trigger callbacks or kills targets by hand, then moves time on
// with Frames and RunTo and looks at which components are on. The behaviours talk to each other
// through static flags and instance references, which outlive a single test. The fixture therefore
// clears them both before and after each test, so one test's dead civilian or old UI cannot decide
// the next one. Handlers such as OnTriggerEnter are called directly, so the moment of contact is
// exact and no physics has to produce it.
void ResetRunners() {
    Civilian_run_AI::isRunning = false;
    DamageManager::isDead = false;
    DamageManager::KilledAnimal = 0;
    Hit_Civilian::CivilianDead = false;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    GamePlayUIManager::instance = {};
    Gun::instance = {};
}

// A runner: animator, stopped agent, walker switched off, as the scenes set them up.
struct Runner {
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    Nav_Move* walker = nullptr;

    // Running() needs all three switches on and Calm() needs all three off, so a half-started
    // runner satisfies neither and fails whichever check is made.
    bool Running() const { return animator->GetBool("Run") && agent->enabled() && walker->enabled(); }
    bool Calm() const { return !animator->GetBool("Run") && !agent->enabled() && !walker->enabled(); }
};

class RunnersTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        ResetRunners();
    }
    // The statics are cleared after the base teardown, so nothing it does can leave a flag set for
    // the next test.
    void TearDown() override {
        ActorsTest::TearDown();
        ResetRunners();
    }

    // Agent and walker are switched off as soon as they are added, so Calm() holds from the start
    // and a later Running() can only come from the behaviour under test.
    static Runner MakeRunner(const std::string& name) {
        Runner r;
        r.go = Object(name);
        r.animator = r.go->AddComponent<Animator>();
        r.agent = r.go->AddComponent<NavMeshAgent>();
        r.agent->SetEnabled(false);
        r.walker = r.go->AddComponent<Nav_Move>();
        r.walker->SetEnabled(false);
        return r;
    }

    // The in-mission UI with its failure panel and reason text.
    GamePlayUIManager* Ui() {
        // Panel and text both start inactive, so finding them active later proves that the failure
        // path ran.
        auto* ui = Object("UI")->AddComponent<GamePlayUIManager>();
        ui->failedPanel = Object("FailedPanel", nullptr, false);
        auto* text = new GameObject("FailedText", &RectTransform::StaticType());
        text->SetActive(false);
        ui->failedText = text->AddComponent<Text>();
        return ui;
    }

    // A target that is killed outright by the rifle kit.
    static void Kill(DamageManager* target) { target->ApplyDamage(target->HP, {}, 10.0f, 0); }
};

TEST_F(RunnersTest, ACivilianRunsOnceAfterATargetDies) {
    Runner civ = MakeRunner("Civilian");
    auto* ai = civ.go->AddComponent<Civilian_run_AI>();
    auto* target = Object("Target")->AddComponent<DamageManager>();
    // Two frames with a living target come first, to show that it is the death and not the mere
    // start of the scene that sets the civilian off.
    Frames(2);
    EXPECT_TRUE(civ.Calm());

    Kill(target);
    Frames(1);
    EXPECT_TRUE(civ.Running());
    EXPECT_TRUE(ai->running());
    const Vector3 afterStart = civ.go->transform()->position();
    EXPECT_GT(afterStart.z, 0.0f);  // the push along the facing

    // No second switch-on: the walker switched off stays off, and no more pushes.
    civ.walker->SetEnabled(false);
    // The target stays dead during these twenty frames. A behaviour that reacted to the flag on
    // each frame would switch the walker on again and push the civilian further, so both are
    // compared.
    Frames(20);
    EXPECT_FALSE(civ.walker->enabled());
    EXPECT_EQ(civ.go->transform()->position(), afterStart);
}

TEST_F(RunnersTest, APlayerContactStartsACivilianHalfASecondLaterAndTwoContactsActAsOne) {
    Runner civ = MakeRunner("Civilian");
    auto* ai = civ.go->AddComponent<Civilian_run_AI>();
    Collider* player = Toucher("Player");
    Collider* crate = Toucher("Untagged", "Crate");
    Frames(1);
    ai->OnTriggerEnter(crate);
    ai->OnTriggerEnter(player);
    // Counting from the first contact, the second comes at 0.2 s and the next check at about 0.52
    // s, just past the first call's 0.5 s. The second call would fall due at 0.7 s, and the last
    // check at about 1.02 s lies beyond it.
    RunTo(Now() + 0.2);
    ai->OnTriggerEnter(player);
    EXPECT_TRUE(civ.Calm());
    RunTo(Now() + 0.32);
    EXPECT_TRUE(civ.Running());
    const Vector3 afterStart = civ.go->transform()->position();
    RunTo(Now() + 0.5);  // the second contact's call has come and gone
    EXPECT_EQ(civ.go->transform()->position(), afterStart);
}

TEST_F(RunnersTest, AfterACivilianIsShotAContactDoesNotStartOthersButATargetDeathStill) {
    Runner civ = MakeRunner("Civilian");
    auto* ai = civ.go->AddComponent<Civilian_run_AI>();
    auto* target = Object("Target")->AddComponent<DamageManager>();
    Frames(1);
    Hit_Civilian::CivilianDead = true;
    ai->OnTriggerEnter(Toucher("Player"));
    // One second is well past the half-second delay, so calm here means the contact was refused
    // and not merely late. The death of a target takes another route, which ignores CivilianDead
    // and needs just one frame.
    RunTo(Now() + 1.0);
    EXPECT_TRUE(civ.Calm());
    Kill(target);
    Frames(1);
    EXPECT_TRUE(civ.Running());
}

TEST_F(RunnersTest, AShotCivilianWithACallPendingStaysDown) {
    Runner civ = MakeRunner("Civilian");
    auto* ai = civ.go->AddComponent<Civilian_run_AI>();
    Frames(1);
    // The delayed call is already scheduled when the behaviour is switched off, so it must have no
    // effect when it falls due.
    ai->OnTriggerEnter(Toucher("Player"));
    // Its hit zone switches the behaviour off when the shot lands.
    ai->SetEnabled(false);
    RunTo(Now() + 1.0);
    EXPECT_TRUE(civ.Calm());
}

TEST_F(RunnersTest, AFleeingTargetBoltsAtThePlayerAndTheRifleLeavesTheScope) {
    GameObject* rifle = Object("Rifle", nullptr, false);
    Gun* gun = rifle->AddComponent<Gun>();
    // The rifle object is inactive, so the test fills Gun::instance itself instead of relying on
    // the component to register.
    Gun::instance = gun;
    gun->Zooming = true;
    Runner t = MakeRunner("Target");
    auto* ai = t.go->AddComponent<Charactor_Run_AI>();
    Frames(1);
    ai->OnTriggerEnter(Toucher("Untagged", "Crate"));
    EXPECT_TRUE(t.Calm());
    EXPECT_TRUE(gun->Zooming);
    // No frame passes between this contact and the checks: a target bolts inside the handler,
    // unlike a civilian with its half-second delay.
    ai->OnTriggerEnter(Toucher("Player"));
    EXPECT_TRUE(t.Running());
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(RunnersTest, ATargetLeavingAFailVolumeLosesTheMissionEvenBeforeThePlayerCame) {
    GamePlayUIManager* ui = Ui();
    Runner t = MakeRunner("Target");
    auto* ai = t.go->AddComponent<Charactor_Run_AI>();
    Frames(1);
    // Leaving an untagged volume must change nothing; only the tag "Fail" counts. The player never
    // touches this target, so losing the mission does not depend on it having started to run.
    ai->OnTriggerExit(Toucher("Untagged", "Street"));
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    ai->OnTriggerExit(Toucher("Fail"));
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_EQ(ui->failedText->text, "Target Got away\u2026");
    EXPECT_TRUE(ui->failedText->gameObject->activeSelf());
}

TEST_F(RunnersTest, ADeadFleeingTargetStopsRunningAndCanNoLongerGetAway) {
    GamePlayUIManager* ui = Ui();
    Runner t = MakeRunner("Target");
    auto* target = t.go->AddComponent<DamageManager>();
    auto* ai = t.go->AddComponent<Charactor_Run_AI>();
    Frames(1);
    ai->OnTriggerEnter(Toucher("Player"));
    ASSERT_TRUE(t.Running());
    Kill(target);
    // The death is noticed in the frame after the kill. From then on both handlers must do
    // nothing, so a body sliding out of a fail volume cannot lose the mission.
    Frames(1);
    EXPECT_TRUE(t.Calm());
    ai->OnTriggerExit(Toucher("Fail"));
    ai->OnTriggerEnter(Toucher("Player"));
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    EXPECT_TRUE(t.Calm());
}

TEST_F(RunnersTest, ATargetLeavingAFailVolumeAfterTheLevelIsDecidedChangesNothing) {
    GamePlayUIManager* ui = Ui();
    Runner t = MakeRunner("Target");
    auto* ai = t.go->AddComponent<Charactor_Run_AI>();
    Frames(1);
    // The count is set to zero after the first frame and before Complete_level, so the level is
    // already won when the target leaves. The empty text shows that the failure path was not even
    // partly taken.
    GlobalScripts::totalEnemy = 0;
    ui->Complete_level();  // the last target is down
    ai->OnTriggerExit(Toucher("Fail"));
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    EXPECT_EQ(ui->failedText->text, "");
}

TEST_F(RunnersTest, ACompanionFollowsItsPartner0point2sLaterAndStaysCalmWithoutIt) {
    Runner man = MakeRunner("Man");
    Runner woman = MakeRunner("Woman");
    woman.go->AddComponent<Women_run>()->Enemy = man.go;
    // A companion whose partner was removed before it ever moved.
    Runner widow = MakeRunner("Widow");
    GameObject* gone = Object("Gone");
    widow.go->AddComponent<Women_run>()->Enemy = gone;
    // The partner is destroyed after being assigned, so the companion holds a reference to
    // something gone, not one that was never filled.
    Object::Destroy(gone);
    Frames(5);
    EXPECT_TRUE(woman.Calm());

    // Only the man's walker is switched on, so that alone is the companion's cue. After the frame
    // that notices it, 0.15 s is still short of the 0.2 s delay and 0.25 s is past it.
    man.walker->SetEnabled(true);
    Frames(1);
    RunTo(Now() + 0.15);
    EXPECT_TRUE(woman.Calm());
    RunTo(Now() + 0.1);
    EXPECT_TRUE(woman.Running());
    RunTo(Now() + 1.0);
    EXPECT_TRUE(widow.Calm());
}

struct RangeCase {
    float distance;
    bool swaps;
};

// Deriving from RunnersTest gives each range case the same reset of the statics.
class ChangeAiRange : public RunnersTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ChangeAiRange, AnAnimalTurnsAggressiveOnlyStrictlyInsideItsRange) {
    const RangeCase& c = GetParam();
    GameObject* player = Object("Player");
    player->tag = "Player";
    player->transform()->SetPosition({0, 0, c.distance});
    GameObject* angry = Object("AngryBear");
    // The template stands 100 units away, so a copy found at the origin must have been placed
    // where the bear stood and not where the template is.
    angry->transform()->SetPosition({100, 0, 0});
    GameObject* bear = Object("Bear");
    auto* agent = bear->AddComponent<NavMeshAgent>();
    agent->SetEnabled(false);
    auto* ai = bear->AddComponent<ChangeAi>();
    ai->AggrasiveModel = angry;
    // The swap destroys the bear, and a raw pointer could not tell. The Ref turns false once the
    // object is gone, and for the same reason ai and agent are read only in the branch without a
    // swap.
    Ref<GameObject> calm = bear;
    Frames(2);
    EXPECT_EQ(bool(calm), !c.swaps);
    EXPECT_EQ(Logged("Its Working Change"), c.swaps);
    GameObject* copy = GameObject::Find("AngryBear(Clone)");
    EXPECT_EQ(copy != nullptr, c.swaps);
    if (copy) {
        EXPECT_EQ(copy->transform()->position(), Vector3(0, 0, 0));
    } else {
        EXPECT_FLOAT_EQ(ai->distance, c.distance);
        EXPECT_FALSE(agent->enabled());
    }
}

// 25 is exact in a float, so this pair pins the comparison down: 24.9 swaps, 25.0 does not. Zero
// covers a player standing on the animal.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeAiRange,
                         ::testing::Values(RangeCase{24.9f, true}, RangeCase{25.0f, false}, RangeCase{40.0f, false},
                                           RangeCase{0.0f, true}));

TEST_F(RunnersTest, AnAnimalSwapsOnceEvenWhenAskedAgain) {
    GameObject* player = Object("Player");
    player->tag = "Player";
    GameObject* angry = Object("Wolf");
    angry->transform()->SetPosition({100, 0, 0});
    auto* ai = Object("Dog")->AddComponent<ChangeAi>();
    ai->AggrasiveModel = angry;
    // Both requests come within one frame, before the dog can be gone. Copies are counted through
    // the log line, since Find would return a single object however many there were.
    ai->InstiateAggrasiveAnimal();
    ai->InstiateAggrasiveAnimal();
    Frames(1);
    int copies = 0;
    for (const LogLine& l : Log::Recent())
        if (l.text == "Its Working Change") ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_NE(GameObject::Find("Wolf(Clone)"), nullptr);
}

TEST_F(RunnersTest, EachCharacterWearsOneOfItsSkins) {
    const std::vector<std::string> skins = {"skin_a", "skin_b", "skin_c"};
    std::vector<MeshRenderer*> renderers;
    // A fixed seed makes the draws repeatable. With free draws, twelve picks would miss one of the
    // three skins about 2% of the time, since 3 * (2/3)^12 is roughly 0.023.
    Random::InitState(7);
    for (int i = 0; i < 12; ++i) {
        GameObject* go = Object("Walker" + std::to_string(i));
        renderers.push_back(go->AddComponent<MeshRenderer>());
        go->AddComponent<NPCTexture>()->enemyTexture = skins;
    }
    Frames(1);
    std::vector<bool> seen(skins.size(), false);
    for (MeshRenderer* r : renderers) {
        int index = -1;
        for (size_t k = 0; k < skins.size(); ++k)
            if (r->material.mainTexture == skins[k]) index = int(k);
        // This has to stop the test when no skin matched, because an index of -1 would be used on
        // the next line to write outside seen.
        ASSERT_GE(index, 0) << r->material.mainTexture;
        seen[size_t(index)] = true;
        EXPECT_TRUE(Logged("Texture " + std::to_string(index)));
    }
    // Twelve draws over three skins: every skin, the last one included, comes out.
    EXPECT_EQ(seen, std::vector<bool>(skins.size(), true));
}

TEST_F(RunnersTest, ACharacterWithoutSkinsKeepsItsOwnAndTheSceneAuthorIsTold) {
    GameObject* go = Object("Walker");
    auto* r = go->AddComponent<MeshRenderer>();
    // The renderer gets a recognisable skin first, so an empty list that blanked or replaced it
    // would show.
    r->material.mainTexture = "own";
    go->AddComponent<NPCTexture>();
    Frames(1);
    EXPECT_EQ(r->material.mainTexture, "own");
    EXPECT_TRUE(Logged("NPCTexture on 'Walker' has no enemyTexture in the inspector !"));
}

}  // namespace
}  // namespace actorstest
