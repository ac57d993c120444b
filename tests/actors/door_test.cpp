// Mission 5's door: the partner's call at start, the breach sequence with its voice lines, the
// controls coming up, and the charge going off.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/BombExpolsion.h"
#include "actors/DoorDestory.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "kits/character/AI.h"
#include "menus/LevelMenu.h"

namespace actorstest {

using namespace engine;

using Lines = std::vector<std::string>;

// Build only assembles the scene. The door's Start runs in the first frame after it, so a test can
// plant stale state before that and must run a frame before it relies on anything Start looks up.
class DoorBreach : public ActorsTest {
protected:
    // The scene as mission 5 has it, not started yet: the partner, the level's control layout
    // with its movement stick hidden, a sound source, the charge and the door script.
    void Build(bool partnerByName = true) {
        // "SoldierGoodNPC" is the name the door searches for. With the other name the search finds
        // nothing and the decoy assigned below has to stay.
        partner = Object(partnerByName ? "SoldierGoodNPC" : "Partner");
        partnerAI = partner->AddComponent<AI>();
        partnerAI->patrolOnce = true;

        // Created inactive so that the level number and the stick are in place before the menu is
        // first enabled.
        GameObject* menuObject = Object("LevelMenu", nullptr, false);
        auto* menu = menuObject->AddComponent<LevelMenu>();
        menu->Level = 5;
        menu->JoyStick = joystick = Object("JoyStick");
        menuObject->SetActive(true);

        speaker = Object("Speaker")->AddComponent<AudioSource>();
        // Silent on its own, so that the clip log holds only what the door starts.
        speaker->playOnAwake = false;
        bomb = Object("Bomb", nullptr, false);

        door = Object("Door trigger")->AddComponent<DoorDestory>();
        decoy = Object("Configured partner");
        door->NPCGOOD = decoy;
        door->bomb = bomb;
        door->follow = AudioClip::Create("follow", 30.0f);
        door->letsgo = AudioClip::Create("letsgo", 30.0f);
        door->lead = AudioClip::Create("lead", 30.0f);
    }

    Ref<GameObject> partner, decoy, joystick, bomb;
    AI* partnerAI = nullptr;
    AudioSource* speaker = nullptr;
    DoorDestory* door = nullptr;
};

// Start has three effects here: it clears the static flag, replaces the decoy with the partner
// found by name, and finds the sound source although Build never assigned one.
TEST_F(DoorBreach, AtStartThePartnerIsFoundAndCalledTwoSecondsLater) {
    DoorDestory::play = true;  // left over from an earlier door
    Build();
    const double t0 = Now();
    Frames(1);  // Start
    EXPECT_FALSE(DoorDestory::play);
    EXPECT_EQ(door->NPCGOOD.get(), partner.get());
    EXPECT_EQ(door->otherfx.get(), speaker);

    // The pair of checks brackets the two-second wait: two frames early nothing has played, and
    // the second check leaves a frame for a wait that only began inside the first frame.
    RunTo(t0 + 1.96);
    EXPECT_EQ(clips->started, Lines{});
    RunTo(t0 + 2.03);
    EXPECT_EQ(clips->started, Lines{"follow@1"});
}

TEST_F(DoorBreach, WithoutThePartnerByNameTheConfiguredOneStays) {
    Build(false);
    Frames(1);
    EXPECT_EQ(door->NPCGOOD.get(), decoy.get());
}

TEST_F(DoorBreach, TheBoxStartsTheBreachInGameTime) {
    Build();
    Frames(1);
    // Lets the opening call play and be cleared, so the log below holds the breach's own lines
    // only.
    RunTo(Now() + 2.1);  // past the call
    clips->started.clear();
    EXPECT_FALSE(joystick->activeSelf());

    // Half speed: the waits below are in game time.
    Time::timeScale = 0.5f;
    // Each 0.02 s frame now moves game time by 0.01 s. A wait of three real seconds would end at
    // 1.5 s of game time, and the check at 2.96 s would catch it.
    const double t0 = Now();
    door->OnTriggerEnter(Toucher("box"));
    RunTo(t0 + 2.96);
    EXPECT_TRUE(partnerAI->patrolOnce);
    EXPECT_FALSE(partnerAI->followPlayer);
    EXPECT_FALSE(DoorDestory::play);

    // The first wait ends at 3 s and frees the partner and sets the flag. The charge, the stick
    // and the voice line belong to the next step, one second later.
    RunTo(t0 + 3.02);
    EXPECT_FALSE(partnerAI->patrolOnce);
    EXPECT_TRUE(partnerAI->followPlayer);
    EXPECT_TRUE(DoorDestory::play);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_EQ(clips->started, Lines{});

    RunTo(t0 + 4.03);
    EXPECT_TRUE(bomb->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_EQ(clips->started, Lines{"letsgo@1"});

    RunTo(t0 + 5.96);
    EXPECT_EQ(clips->started, Lines{"letsgo@1"});
    // The third wait takes two more seconds, 3 + 1 + 2 = 6. The 0.04 s of slack covers three waits
    // that each end a frame of 0.01 s late.
    RunTo(t0 + 6.04);
    EXPECT_EQ(clips->started, (Lines{"letsgo@1", "lead@1"}));
}

TEST_F(DoorBreach, OnlyTheBoxOpensTheDoor) {
    Build();
    Frames(1);
    // All three are sent in before any time passes, and the ten seconds that follow outlast the
    // whole six-second breach, so a late step would show as well.
    for (const char* tag : {"Player", "Untagged", "Heli"}) door->OnTriggerEnter(Toucher(tag));
    RunTo(Now() + 10.0);
    EXPECT_FALSE(DoorDestory::play);
    EXPECT_FALSE(partnerAI->followPlayer);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_EQ(clips->started, Lines{"follow@1"});
}

// Build is not called, so the door has no partner, speaker, charge, clips or layout to work with.
// Running past six seconds takes the sequence through its later steps too, with those references
// empty.
TEST_F(DoorBreach, WithoutPartnerSpeakerOrLayoutTheFlagIsStillSet) {
    auto* bare = Object("Bare door")->AddComponent<DoorDestory>();
    Frames(1);
    const double t0 = Now();
    bare->OnTriggerEnter(Toucher("box"));
    RunTo(t0 + 6.1);
    EXPECT_TRUE(DoorDestory::play);
}

class BreachCharge : public ActorsTest {
protected:
    // The charge is assembled inactive because enabling it is what sets it off. Its fields must be
    // filled by then, and each test chooses the moment.
    void SetUp() override {
        ActorsTest::SetUp();
        blastTemplate = Object("Blast");
        blastTemplate->transform()->SetPosition({0, 2, 0});
        doorObject = Object("Door");
        camera = Object("CameraLevel5");
        pad = Object("LookTrackPad", nullptr, false);
        chargeObject = Object("Charge", nullptr, false);
        chargeObject->transform()->SetPosition({10, 0, 0});
        auto* charge = chargeObject->AddComponent<BombExpolsion>();
        charge->expolsion = blastTemplate;
        charge->Door = doorObject;
        charge->CameraLevel5 = camera;
        charge->LookTrackPad = pad;
    }
    // Blasts are created as children of the charge, which has no others, so the child count is the
    // number of blasts.
    int Blasts() const { return chargeObject->transform()->childCount(); }

    Ref<GameObject> blastTemplate, doorObject, camera, pad, chargeObject;
};

TEST_F(BreachCharge, TheBlastAppearsOnTheChargeAndTheWayOpensAfterOneAndAHalfSeconds) {
    const double t0 = Now();
    chargeObject->SetActive(true);
    ASSERT_EQ(Blasts(), 1);
    Transform* blast = chargeObject->transform()->GetChild(0);
    // The template's own position serves as an offset from the charge: (10, 0, 0) plus (0, 2, 0)
    // gives (10, 2, 0).
    EXPECT_EQ(blast->position(), (Vector3{10, 2, 0}));
    EXPECT_TRUE(blast->gameObject->activeInHierarchy());

    // Up to this point the blast is the only change. The door and camera going and the look pad
    // appearing all belong to the one delayed step at 1.5 s.
    RunTo(t0 + 1.46);
    EXPECT_TRUE(doorObject->activeSelf());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(pad->activeSelf());
    RunTo(t0 + 1.52);
    EXPECT_FALSE(doorObject->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(pad->activeSelf());
}

// The charge is switched off and on with no frame between, so the second blast does not depend on
// the first one's delay having run out.
TEST_F(BreachCharge, EveryEnablingSetsOffAnotherBlast) {
    chargeObject->SetActive(true);
    chargeObject->SetActive(false);
    chargeObject->SetActive(true);
    EXPECT_EQ(Blasts(), 2);
}

}  // namespace actorstest
