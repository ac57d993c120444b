// The City people, cars and intros as the levels place them (assets/prefabs/City*.json), in a
// small City scene: real rifle bullets against the targets' zones, a civilian shot, a runner
// through a "Fail" volume, a car at its stop volume, a helicopter intro and a meeting chair.
#include "GamePlayFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "actors/Charactor_Run_AI.h"
#include "actors/Nav_Move.h"
#include "actors/TagActive.h"
#include "actors/Women_run.h"
#include "actors/rotation1.h"
#include "actors/triggerenter.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Prefabs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/follow.h"

namespace gameplaytest {
namespace {

using namespace engine;

// Places shipped City prefabs in a scene built by hand, lets real frames, physics and scripts act
// on them, and checks what they did. SetUp selects mode 0, level 0 and one enemy, which the kill
// count and the names of failure events depend on. A typical test places its actors, wires in the
// goals or targets that a level would supply, runs frames, and then reads components, statics or
// the analytics journal. Place and Child can return null after a failed lookup, and Shoot returns
// only once its bullet is gone or its frame limit is reached.
class CityActors : public GamePlayTest {
protected:
    void SetUp() override {
        // The base set-up resets the game state and deletes all prefs, so it has to run before the
        // mode, level index and enemy count are written.
        GamePlayTest::SetUp();
        PlayerPrefs::SetInt(PrefsKeys::Mode, 0);
        GlobalScripts::CurrLevelIndex = 0;
        GlobalScripts::totalEnemy = 1;
        scene_ = World::Get().CreateScene("CityModeGamePlay");
        World::Get().ActivateScene(scene_, true);
    }
    void TearDown() override {
        // The static instance outlives a single test, so the reference is dropped here and the
        // next test cannot pick up this scene's UI.
        GamePlayUIManager::instance.reset();
        GlobalScripts::totalEnemy = 0;
        GamePlayTest::TearDown();
    }

    static GameObject* Place(const std::string& prefab, Vector3 pos, float yaw = 0.0f) {
        GameObject* copy = Object::Instantiate(Prefabs::Get(prefab), pos, Quaternion::Euler(0, yaw, 0));
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in
        // functions returning void. A missing copy is reported and null still goes back to the
        // caller.
        EXPECT_NE(copy, nullptr) << prefab;
        return copy;
    }
    static GameObject* Child(GameObject* root, const std::string& path) {
        // The path is relative to the root, with slashes between levels. A null root or an unknown
        // path gives null, which callers that chain straight on would dereference.
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject : nullptr;
    }
    static void Ground() {
        auto* ground = new GameObject("Ground");
        // The box is one unit high and centred at -0.5, so its top face lies at y = 0, where the
        // actors are placed.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->transform()->SetLocalScale({200, 1, 200});
        ground->AddComponent<BoxCollider>();
    }
    // A rifle bullet from `from` at the point, flown until it is gone.
    static void Shoot(Vector3 from, Vector3 at) {
        GameObject* bullet = Object::Instantiate(Prefabs::Get("SniperBullet"), from, Quaternion::LookRotation(at - from));
        ASSERT_NE(bullet, nullptr);
        // The Ref turns false once the bullet is destroyed, which ends the loop below without
        // touching a dead pointer. The limit of 1200 frames keeps a bullet that hits nothing from
        // hanging the test.
        Ref<GameObject> flying(bullet);
        bullet->GetComponent<AS_Bullet>()->SetEnabled(true);
        for (int i = 0; i < 1200 && flying; ++i) Frames(1);
        EXPECT_FALSE(flying) << "the bullet is still flying";
    }
    // The mission UI as far as a failure needs it.
    static GamePlayUIManager* Ui() {
        auto* ui = (new GameObject("UIManager"))->AddComponent<GamePlayUIManager>();
        ui->failedPanel = new GameObject("Failed Panel");
        // Both panel and text start hidden, so a later activeSelf() on the panel proves that the
        // failure opened it.
        ui->failedPanel->SetActive(false);
        auto* text = new GameObject("Failed Text", &RectTransform::StaticType());
        text->SetActive(false);
        ui->failedText = text->AddComponent<Text>();
        // One entry is enough, because SetUp plays level index 0.
        ui->kills = {1};
        return ui;
    }
    // Something tagged "Player" that the physics sees move, as the rig's body is.
    static GameObject* Player(Vector3 pos) {
        auto* player = new GameObject("Player");
        player->tag = "Player";
        player->AddComponent<CharacterController>();
        player->transform()->SetPosition(pos);
        return player;
    }

    static int Sent(const std::string& event) {
        int n = 0;
        // Each comparison adds 0 or 1. The journal is cleared in the base set-up, so the count
        // covers this test alone.
        for (const auto& e : services::AnalyticsJournal::Events()) n += e.event == event;
        return n;
    }

    Scene* scene_ = nullptr;
};

// One row of the zone table. The body field picks the branch of the test: an empty one means the
// target survives and hpLeft is compared, while a name means it dies and hpLeft is ignored.
struct ZoneShot {
    const char* prefab;
    const char* zone;  // path below the target's root
    int shots;
    int hpLeft;        // when it lives on
    const char* body;  // the body left by a kill, or "" when it lives
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the row in its messages,
// so it must stay in the namespace of ZoneShot.
void PrintTo(const ZoneShot& c, std::ostream* os) { *os << c.prefab << " " << c.zone << " x" << c.shots; }

class TargetZones : public CityActors, public ::testing::WithParamInterface<ZoneShot> {};

// The shooter stands 12 units in front of the target, at its head's height.
TEST_P(TargetZones, ABulletInAZoneDamagesTheTargetByItsMultiplierAndAKillLeavesItsBody) {
    const ZoneShot c = GetParam();
    GameObject* target = Place(c.prefab, {0, 0, 0});
    ASSERT_NE(target, nullptr);
    auto* damage = target->GetComponent<DamageManager>();
    ASSERT_NE(damage, nullptr);
    // Two frames let the prefab's scripts start before the first shot, and anything they log above
    // plain information fails the check that follows.
    Frames(2);
    EXPECT_EQ(Complaints(), "");
    GameObject* zone = Child(target, c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;

    // Watches the component rather than the raw pointer, so a target that is unexpectedly
    // destroyed fails ASSERT_TRUE(alive) instead of being read after its removal.
    Ref<DamageManager> alive(damage);
    // The zone's position is read again for each bullet, so a figure that its animation has moved
    // between shots is still hit where the zone is now.
    for (int i = 0; i < c.shots; ++i) Shoot({0, 1.7f, 12}, zone->transform()->position());
    if (std::string(c.body).empty()) {
        ASSERT_TRUE(alive);
        EXPECT_FALSE(damage->dead());
        EXPECT_EQ(damage->HP, c.hpLeft);
        EXPECT_EQ(DamageManager::KilledAnimal, 0);
        EXPECT_EQ(GlobalScripts::totalEnemy, 1);
        return;
    }
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(GlobalScripts::totalEnemy, 0);  // the City hook counted it once
    // Instantiate appends "(Clone)" to the prefab's name, so the body is searched for under that
    // longer name.
    GameObject* body = GameObject::Find(std::string(c.body) + "(Clone)");
    ASSERT_NE(body, nullptr) << "no " << c.body;
    EXPECT_FALSE(target->activeSelf());
    // It falls where the target stood and ends up lying on the ground.
    Frames(300);
    Transform* figure = body->transform()->Find("Figure");
    ASSERT_NE(figure, nullptr);
    // The dot product of two unit vectors is the cosine of their angle: below 0.2 means the figure
    // leans more than about 78 degrees from upright. The absolute value accepts a fall to either
    // side.
    EXPECT_LT(std::abs(Vector3::Dot(figure->up(), Vector3::up)), 0.2f);
    EXPECT_LT((body->transform()->position() - Vector3{0, 0, 0}).magnitude(), 0.01f);
}

// The surviving rows fit 35 damage a hit from 100 HP: one leg hit leaves 65 and two torso hits
// leave 30. A third hit makes 105, which is why the three-shot rows expect a body. Head and heart
// rows must kill with a single bullet, so those zones have to multiply the damage by at least 100
// / 35, about 2.9.
INSTANTIATE_TEST_SUITE_P(
    City, TargetZones,
    ::testing::Values(ZoneShot{"CityTargetPhone", "Figure/Head", 1, 0, "CityTargetPhoneDown"},
                      ZoneShot{"CityTargetGun", "Figure/Heart", 1, 0, "CityTargetGunDown"},
                      ZoneShot{"CityTargetBriefcase", "Figure/Hip L/Leg", 1, 65, ""},
                      ZoneShot{"CityTargetLaptop", "Figure/Torso", 2, 30, ""},
                      ZoneShot{"CityTargetBomber", "Figure/Torso", 3, 0, "CityTargetBomberSlump"},
                      ZoneShot{"CityTargetRunner", "Figure/Head", 1, 0, "CityTargetRunnerDown"},
                      ZoneShot{"CityTargetRunnerGun", "Figure/Heart", 1, 0, "CityTargetRunnerGunDown"},
                      ZoneShot{"CityTargetMasked", "Figure/Hip R/Leg", 3, 0, "CityTargetMaskedSlump"}));

TEST_F(CityActors, AFollowedHitOnAHeadPaysOnceAndTheReticleLocksOnTargetsButNotOnCivilians) {
    GameObject* target = Place("CityTargetMasked", {0, 0, 0});
    GameObject* civilian = Place("CityCivilianWoman", {3, 0, 0});
    Frames(2);
    // The zone tags are what sets a target apart from a civilian here: each target zone must be
    // Head or Body, while the civilian's zones stay Untagged.
    for (const char* zone : {"Figure/Head", "Figure/Torso", "Figure/Heart", "Figure/Hip R/Leg"}) {
        const std::string tag = Child(target, zone)->tag;
        EXPECT_TRUE(tag == "Head" || tag == "Body") << zone << " is tagged " << tag;
    }
    for (const char* zone : {"Figure/Head", "Figure/Torso", "Figure/Hip R/Leg"})
        EXPECT_EQ(Child(civilian, zone)->tag, "Untagged") << zone;

    // The shot was locked, and the bullet camera's slow motion is on: physics steps short
    // enough for the last look-ahead before the impact.
    follow::followChk = true;
    Time::timeScale = 0.015f;
    // The physics step shrinks with the time scale: 0.015 * 0.02 = 0.0003 s. Left at 0.02 s, a
    // step would come only once in many slowed frames, and the bullet would cover far more ground
    // between two looks ahead.
    Time::fixedDeltaTime = 0.015f * 0.02f;
    Shoot({0, 1.7f, 12}, Child(target, "Figure/Head")->transform()->position());
    // The prefs were emptied in set-up, so an exact 2000 also rules out a second payment for the
    // same hit.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Coins), 2000);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(CityActors, AShotCivilianFailsTheLevelAfterTwoPointEightSecondsAndEveryoneStopsWalking) {
    Ground();
    GamePlayUIManager* ui = Ui();
    GameObject* shot = Place("CityCivilianMan", {0, 0, 0});
    GameObject* walker = Place("CityCivilianWoman", {6, 0, 0});
    auto* goal = new GameObject("Goal");
    goal->transform()->SetPosition({6, 0, 40});
    // The goal is assigned while the walker is still off, because Nav_Move reads it when it is
    // enabled.
    walker->GetComponent<Nav_Move>()->goal = goal;
    walker->GetComponent<NavMeshAgent>()->SetEnabled(true);
    walker->GetComponent<Nav_Move>()->SetEnabled(true);
    Frames(10);
    // Proves the woman was really walking, without which the later check that she stands still
    // would mean nothing.
    EXPECT_GT(walker->transform()->position().z, 0.05f);

    Shoot({0, 1.7f, 12}, Child(shot, "Figure/Head")->transform()->position());
    // The clock is read once the bullet is gone. The panel must still be closed 2.7 s later and
    // open by 2.9 s, which pins the delay to 2.8 s within a tenth.
    const double hit = Time::time;
    EXPECT_TRUE(shot->GetComponent<Animator>()->GetBool("Died"));
    Frames(2);
    EXPECT_FALSE(walker->GetComponent<NavMeshAgent>()->enabled());
    // Taken after the agent is off and compared for exact equality later, so even a slight drift
    // during the wait fails the test.
    const float stoppedAt = walker->transform()->position().z;
    while (Time::time < hit + 2.7) Frames(1);
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    EXPECT_EQ(walker->transform()->position().z, stoppedAt);
    while (Time::time < hit + 2.9) Frames(1);
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_EQ(ui->failedText->text, "You Killed the Civilian\u2026!");
}

// Sets up one course for both runner tests. Lay hands its runner and UI back through reference
// parameters and ends with the runner already fleeing, so a test can go straight on to the escape
// or the shot.
class Runner : public CityActors {
protected:
    // A runner 20 units ahead of the player, running away through a "Fail" volume.
    void Lay(GameObject*& runner, GamePlayUIManager*& ui) {
        Ground();
        ui = Ui();
        Player({0, 1, -20});
        auto* fail = new GameObject("Way Out");
        fail->tag = "Fail";
        fail->transform()->SetPosition({0, 1, 15});
        auto* box = fail->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Three units deep around z = 15, the volume spans z = 13.5 to 16.5. With the goal at z =
        // 30 the runner has to cross all of it.
        box->size = {4, 2, 3};
        auto* goal = new GameObject("Goal");
        goal->transform()->SetPosition({0, 0, 30});
        runner = Place("CityTargetRunner", {0, 0, 0});
        runner->GetComponent<Nav_Move>()->goal = goal;
        Frames(5);
        EXPECT_FALSE(runner->GetComponent<Nav_Move>()->enabled());  // calm until the alarm
        // The alarm: its range reaches the player, and it bolts.
        Child(runner, "Alert Range")->SetActive(true);
        // The range object was off until now, so its overlap with the player can only be noticed
        // during these frames, after which the walker and the Run flag must be on.
        Frames(3);
        EXPECT_TRUE(runner->GetComponent<Nav_Move>()->enabled());
        EXPECT_TRUE(runner->GetComponent<Animator>()->GetBool("Run"));
    }
};

TEST_F(Runner, ARunnerOutThroughTheFailVolumeLosesTheLevelOnce) {
    GameObject* runner = nullptr;
    GamePlayUIManager* ui = nullptr;
    Lay(runner, ui);
    // Gives up after 1200 frames, 20 s at 60 frames a second, so a runner that gets stuck fails
    // the assertion below instead of looping for ever.
    for (int i = 0; i < 60 * 20 && !ui->failedPanel->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(ui->failedPanel->activeSelf());
    // The far face is at 16.5, so with 0.1 of slack this shows that the level is lost on leaving
    // the volume, not on entering it at 13.5.
    EXPECT_GT(runner->transform()->position().z, 16.4f);  // out on the far side
    EXPECT_EQ(ui->failedText->text, "Target Got away\u2026");
    EXPECT_EQ(Sent("Failed_City_Level0"), 1);
    Frames(120);
    EXPECT_EQ(Sent("Failed_City_Level0"), 1);
}

TEST_F(Runner, ARunnerShotBeforeTheWayOutStaysDownAndLosesNothing) {
    GameObject* runner = nullptr;
    GamePlayUIManager* ui = nullptr;
    Lay(runner, ui);
    Frames(60);
    Vector3 head = Child(runner, "Figure/Head")->transform()->position();
    // The runner flees towards +z, so the bullet starts 6 units behind the head and slightly above
    // it and catches up from the back.
    Shoot(head + Vector3{0, 0.3f, -6}, head);
    ASSERT_EQ(DamageManager::KilledAnimal, 1);
    GameObject* body = GameObject::Find("CityTargetRunnerDown(Clone)");
    ASSERT_NE(body, nullptr);
    const Vector3 down = body->transform()->position();
    // The volume begins at z = 13.5, so a body below 13 fell before reaching it. The 15 s that
    // follow would expose a failure raised late.
    EXPECT_LT(down.z, 13.0f);
    Frames(60 * 15);
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    EXPECT_EQ(Sent("Failed_City_Level0"), 0);
}

TEST_F(CityActors, ACarDrivesToItsStopVolumeAndStopsThereWithItsWheels) {
    Ground();
    GameObject* car = Place("CityCar", {0, 0, 0});
    auto* goal = new GameObject("Goal");
    goal->transform()->SetPosition({0, 0, 60});
    car->GetComponent<Nav_Move>()->goal = goal;
    // The stop volume as the levels lay it: one trigger for the walker, one per axle.
    auto* stop = new GameObject("Stop");
    stop->transform()->SetPosition({0, 1, 20});
    for (const char* part : {"", "Front Axle", "Rear Axle"}) {
        auto* piece = new GameObject(std::string("Stop ") + part);
        // Passing false keeps the piece's local position at zero, so all three triggers sit on the
        // stop object at z = 20 instead of at the origin.
        piece->transform()->SetParent(stop->transform(), false);
        auto* box = piece->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 2};
        // An empty part name means the car itself, whose walker is to stop. The other two pass an
        // axle, so each trigger switches off its own part.
        piece->AddComponent<triggerenter>()->car = *part ? Child(car, part) : car;
    }
    // Re-enable the walker so it reads its goal, as a scene does on load.
    car->GetComponent<Nav_Move>()->SetEnabled(false);
    car->GetComponent<Nav_Move>()->SetEnabled(true);
    Frames(60 * 8);
    const float z = car->transform()->position().z;
    // The window is 5 units either side of the stop at z = 20, leaving room for where the car's
    // colliders meet the trigger and for rolling out.
    EXPECT_GT(z, 15.0f);
    EXPECT_LT(z, 25.0f);
    EXPECT_FALSE(car->GetComponent<Nav_Move>()->enabled());
    EXPECT_FALSE(Child(car, "Front Axle")->GetComponent<rotation1>()->enabled());
    EXPECT_FALSE(Child(car, "Rear Axle")->GetComponent<rotation1>()->enabled());
    Frames(120);
    EXPECT_LT(std::abs(car->transform()->position().z - z), 0.5f);
}

TEST_F(CityActors, AHelicopterIntroCrossesRaisesItsAlarmsAndGivesTheDisplayBackAtItsEnd) {
    GameObject* intro = Place("CityHeliIntro", {0, 30, 80});
    auto* display = new GameObject("gameplay");
    display->SetActive(false);
    auto* range = new GameObject("Alert Range");
    range->SetActive(false);
    // The prefab cannot refer to objects outside itself, so the display and the alarm's range are
    // wired in by hand before anything plays.
    intro->GetComponent<ShowHide>()->target = display;
    Child(intro, "Alarm 1")->GetComponent<TagActive>()->Check = range;
    // Half a second with the animation still off shows that the helicopter does not appear by
    // itself.
    Frames(30);
    EXPECT_FALSE(Child(intro, "Heli")->activeSelf());  // unseen until the intro step
    intro->GetComponent<Animation>()->SetEnabled(true);
    intro->GetComponent<AudioSource>()->SetEnabled(true);
    Seconds(1.0f);
    EXPECT_TRUE(Child(intro, "Heli")->activeSelf());
    EXPECT_TRUE(intro->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(range->activeSelf());
    Seconds(2.0f);
    EXPECT_TRUE(range->activeSelf());
    EXPECT_FALSE(display->activeSelf());
    // The checks fall at 1.0, 3.0 and 6.2 s after the start: helicopter visible, then alarm raised
    // with the display still hidden, then display back and helicopter gone.
    Seconds(3.2f);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_FALSE(Child(intro, "Heli")->activeSelf());
    EXPECT_EQ(Complaints(), "");
}

TEST_F(CityActors, ACompanionSetsOffOnlyOnceHerPartnerWalks) {
    Ground();
    GameObject* man = Place("CityCivilianMan", {0, 0, 0});
    GameObject* woman = Place("CityCompanion", {1, 0, 0});
    auto goal = [](const char* name, Vector3 at) {
        auto* g = new GameObject(name);
        g->transform()->SetPosition(at);
        return g;
    };
    man->GetComponent<Nav_Move>()->goal = goal("His Goal", {0, 0, 30});
    woman->GetComponent<Nav_Move>()->goal = goal("Her Goal", {1, 0, 30});
    woman->GetComponent<Women_run>()->Enemy = man;
    // She already has a goal and a partner, so standing at exactly z = 0 for a second shows that
    // only his walking sets her off.
    Seconds(1.0f);
    EXPECT_FALSE(woman->GetComponent<Nav_Move>()->enabled());
    EXPECT_EQ(woman->transform()->position().z, 0.0f);
    man->GetComponent<NavMeshAgent>()->SetEnabled(true);
    man->GetComponent<Nav_Move>()->SetEnabled(true);
    // The two waits bracket her delay of 0.2 s: at 0.1 s she must still stand, at 0.3 s her walker
    // must be on.
    Seconds(0.1f);
    EXPECT_FALSE(woman->GetComponent<Nav_Move>()->enabled());  // 0.2 s behind him
    Seconds(0.2f);
    EXPECT_TRUE(woman->GetComponent<Nav_Move>()->enabled());
    Seconds(2.0f);
    EXPECT_GT(woman->transform()->position().z, 1.0f);
}

TEST_F(CityActors, AMeetingChairTipsOverOnlyOnceItsAnimatorIsOn) {
    GameObject* chair = Place("CityChair", {0, 0, 0});
    Transform* frame = chair->transform()->Find("Frame");
    Seconds(1.0f);
    // Above 0.99 means within about 8 degrees of upright; below 0.2, checked after the animator
    // has run, means tipped by more than about 78 degrees.
    EXPECT_GT(Vector3::Dot(frame->up(), Vector3::up), 0.99f);
    chair->GetComponent<Animator>()->SetEnabled(true);
    Seconds(1.0f);
    EXPECT_LT(Vector3::Dot(frame->up(), Vector3::up), 0.2f);
}

}  // namespace
}  // namespace gameplaytest
