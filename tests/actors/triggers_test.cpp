// Trigger volumes: which tag or object name does what, and that nothing else does.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/LevelTrigger.h"
#include "actors/Nav_Move.h"
#include "actors/ShipTrigger.h"
#include "actors/rotation1.h"
#include "actors/soundscript.h"
#include "actors/triggerenter.h"
#include "actors/triggerscript.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace actorstest {

using namespace engine;

namespace {

// playOnAwake is cleared so that isPlaying() turns true only when something starts the source.
// Effects() looks at it after the frames have run, so the clip has to outlast them.
AudioSource* Source(GameObject* go, const std::string& clip) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Create(clip, 5.0f);
    return s;
}

// The animator is off from the start, so finding it enabled later means that the script switched
// it on.
Animator* StoppedAnimator(GameObject* go) {
    auto* a = go->AddComponent<Animator>();
    a->SetEnabled(false);
    return a;
}

}  // namespace

// A volume with every target of the name keys wired up, all off to begin with.
class NamedVolume : public ActorsTest {
protected:
    // Builds one full set of targets and points the member pointers at it. The tests that loop
    // call World::Reset() first and then this, so each case starts with targets that no earlier
    // touch has changed.
    void Make(const std::string& name) {
        GameObject* sounds = Object("Sounds");
        coin = Source(sounds, "coin");
        checkpoint = Source(Object("Checkpoint", sounds), "checkpoint");
        hit = Object("Hitparticle", nullptr, false);
        hit1 = Object("Hitparticle1", nullptr, false);
        // The bridge's controller sits on the bridge, above the object the script names.
        GameObject* bridge = Object("Bridge");
        // Effects() watches this animator on the parent, while the script is handed only the
        // child. The "bridge" entry therefore appears only if the script finds its way up from the
        // part.
        bridgeAnim = StoppedAnimator(bridge);
        GameObject* bridgePart = Object("Bridge part", bridge);
        GameObject* down = Object("Down plank");
        downAnim = StoppedAnimator(down);
        GameObject* up = Object("Up plank");
        upAnim = StoppedAnimator(up);
        fires = {Object("Fire A", nullptr, false), Object("Fire B", nullptr, false)};

        stick = Object("Stick");
        body = stick->AddComponent<Rigidbody>();
        // Kinematic and without gravity is the resting state. Effects() reports "falls" as soon as
        // either of the two has changed.
        body->isKinematic = true;
        body->useGravity = false;
        // The volume is a child of the stick, so hiding the volume leaves the stick active, and
        // moving the stick carries the volume along.
        volume = Object(name, stick);
        auto* script = volume->AddComponent<triggerscript>();
        script->bridgeAnimator = bridgePart;
        script->downPlank = down;
        script->upPlank = up;
        script->Hitparticle = hit;
        script->Hitparticle1 = hit1;
        script->coinAudio = coin;
        script->checkpointClip = checkpoint;
        for (GameObject* f : fires) script->fireOpeners.push_back(f);
        // The local variable hides the member of the same name, so the member has to be reached
        // through this.
        this->script = script;
    }

    // What the touch changed, in a fixed order, for one comparison per case.
    std::vector<std::string> Effects() const {
        // Reads the present state of the targets, not a history of calls. The order of the checks
        // is the order in which the expected lists must be written: a coin with a checkpoint is
        // "coin", "checkpoint", "hit", "hit1", "hidden".
        std::vector<std::string> out;
        if (coin->isPlaying()) out.push_back("coin");
        if (checkpoint->isPlaying()) out.push_back("checkpoint");
        if (hit->activeSelf()) out.push_back("hit");
        if (hit1->activeSelf()) out.push_back("hit1");
        if (!volume->activeSelf()) out.push_back("hidden");
        if (bridgeAnim->enabled()) out.push_back("bridge");
        if (downAnim->enabled()) out.push_back("down");
        if (upAnim->enabled()) out.push_back("up");
        // Both openers must be on for this entry, so a script that stops after the first of its
        // list does not count as having opened the fires.
        if (fires[0]->activeSelf() && fires[1]->activeSelf()) out.push_back("fires");
        if (body->useGravity || !body->isKinematic) out.push_back("falls");
        return out;
    }

    // These pointers belong to the world that the latest Make() filled and must not be read before
    // it has run.
    AudioSource* coin = nullptr;
    AudioSource* checkpoint = nullptr;
    Ref<GameObject> hit, hit1, volume, stick;
    std::vector<GameObject*> fires;
    Animator* bridgeAnim = nullptr;
    Animator* downAnim = nullptr;
    Animator* upAnim = nullptr;
    Rigidbody* body = nullptr;
    triggerscript* script = nullptr;
};

// Keys are found anywhere in the name and their effects add up. "default" brings coin and hit,
// "Circle" brings checkpoint and hit1, and both hide the volume, so "default Circle" gives all
// five entries. "GoUpPlank" starts both planks, while "GoDownPlank" starts only the one.
TEST_F(NamedVolume, EachKeyOfTheNameDoesItsPart) {
    struct Case {
        const char* name;
        std::vector<std::string> effects;
    };
    const std::vector<Case> cases = {
        {"Coin default 3", {"coin", "hit", "hidden"}},
        {"Circle 2", {"checkpoint", "hit1", "hidden"}},
        {"default Circle", {"coin", "checkpoint", "hit", "hit1", "hidden"}},
        {"bridgeAnimator", {"bridge"}},
        {"GoDownPlank", {"down"}},
        {"GoUpPlank", {"down", "up"}},
        {"OffsetTrue", {"hidden"}},
        {"OffsetFalse", {"hidden"}},
        {"fireopener 1", {"fires"}},
        {"GoUpPlank fireopener", {"down", "up", "fires"}},
        // Markers only, and keys are matched with their case.
        {"PlaneRotTrigger", {}},
        {"WaterColorQuad", {}},
        {"circle", {}},
        {"Default", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Make(c.name);
        // The handler is called directly, so these cases need no colliders on the volume and
        // depend on the name and tag alone.
        script->OnTriggerEnter(Toucher("Player"));
        Frames(2);
        EXPECT_EQ(Effects(), c.effects);
    }
}

TEST_F(NamedVolume, OnlyThePlayerSetsItOff) {
    for (const char* tag : {"Untagged", "Enemy", "Heli", "Drone"}) {
        SCOPED_TRACE(tag);
        World::Reset();
        // This name holds a key for every entry that Effects() can report, so an empty result
        // means that the tag check stopped all of them. The odd spelling of the stick's key must
        // stay as it is, since the matching is by text.
        Make("default Circle bridgeAnimator GoUpPlank fireopener bridge_stick-triiger");
        script->OnTriggerEnter(Toucher(tag));
        // More frames than in the test above, because the stick's fall comes with a delay and
        // would not show right after the touch.
        Frames(20);
        EXPECT_TRUE(Effects().empty());
    }
}

TEST_F(NamedVolume, TheBridgeStickLetsTheBridgeFallAFifthOfASecondLater) {
    Make("bridge_stick-triiger");
    // The delay is counted from the touch, so the test does not depend on what the clock reads
    // when it begins.
    const double touched = Now();
    script->OnTriggerEnter(Toucher("Player"));
    // The two looks enclose the moment of the fall: at 0.18 s both flags must be untouched, and at
    // 0.2 s both must have changed. Falling needs the pair, as a kinematic body ignores gravity.
    RunTo(touched + 0.18);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    RunTo(touched + 0.2);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"falls"}));
}

TEST_F(NamedVolume, APlayerWalkingInThroughThePhysicsStepCollectsTheCoin) {
    Make("default coin");
    auto* zone = volume->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    // Moving the stick takes the volume to x = 5, where its box, 2 wide, covers x from 4 to 6. The
    // player's sphere at the origin reaches only to 0.5.
    stick->transform()->SetPosition({5, 0, 0});

    GameObject* player = Object("Player");
    player->tag = "Player";
    player->AddComponent<SphereCollider>()->radius = 0.5f;
    player->AddComponent<Rigidbody>()->isKinematic = true;
    // These frames with the player far away show that the volume does not go off by merely being
    // in the world.
    Frames(2);
    EXPECT_TRUE(Effects().empty());
    // At x = 4.5 the sphere of radius 0.5 covers 4 to 5 and so lies within the box. The step
    // itself has to notice this, since nobody calls the handler here.
    player->transform()->SetPosition({4.5f, 0, 0});
    Frames(2);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"coin", "hit", "hidden"}));
}

// The props that react to one tag each: the drone goal, the ship zone, the warning sound and
// the road block.
class TagTriggers : public ActorsTest {};

TEST_F(TagTriggers, EachReactsToItsOwnTagOnly) {
    // Four of the tags have a prop that answers to them; "Heli" and "box" have none and must leave
    // everything as it was.
    const std::vector<std::string> tags = {"Drone", "Radar", "Player", "Untagged", "Heli", "box"};
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        World::Reset();
        // The log is emptied for each tag, or the line written in the "Player" round would still
        // be found in the "Untagged" round after it.
        Log::ClearRing();
        clips->started.clear();
        GameManager::instance.reset();
        // The flag is static and outlives World::Reset(). The "Radar" round leaves it false, so
        // without this line the "Player" round would start from the wrong value.
        ShipTrigger::levelCheck = true;
        LossRecorder* controller = Controller();

        auto* goal = Object("Drone goal")->AddComponent<LevelTrigger>();
        auto* zone = Object("Ship zone")->AddComponent<ShipTrigger>();
        auto* warning = Object("Warning")->AddComponent<soundscript>();
        auto* speaker = Object("Speaker")->AddComponent<AudioSource>();
        speaker->playOnAwake = false;
        warning->otherfx = speaker;
        warning->whosethre = AudioClip::Create("whose", 3.0f);
        GameObject* car = Object("Car");
        car->AddComponent<NavMeshAgent>();
        auto* walker = car->AddComponent<Nav_Move>();
        auto* wheels = car->AddComponent<rotation1>();
        auto* block = Object("Road block")->AddComponent<triggerenter>();
        block->car = car;

        Collider* other = Toucher(tag);
        // All four props get the same touch, so one that answers to another prop's tag is caught
        // as well.
        for (MonoBehaviour* prop : std::vector<MonoBehaviour*>{goal, zone, warning, block}) prop->OnTriggerEnter(other);
        Frames(1);

        // The whole list is compared, so reporting the loss twice would fail just as not reporting
        // it would.
        EXPECT_EQ(controller->reasons, tag == "Drone" ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(ShipTrigger::levelCheck, tag != "Radar");
        EXPECT_EQ(clips->started, tag == "Player" ? std::vector<std::string>{"whose@1"} : std::vector<std::string>{});
        EXPECT_EQ(Logged("sound whose thre"), tag == "Player");
        EXPECT_EQ(walker->enabled(), tag != "Untagged");
        EXPECT_EQ(wheels->enabled(), tag != "Untagged");
        // The agent's stop goes along with the walker being switched off; the last test of this
        // group shows that disabling Nav_Move alone stops it.
        EXPECT_EQ(car->GetComponent<NavMeshAgent>()->isStopped, tag == "Untagged");
    }
}

// Three stages of missing wiring: a warning without speaker or clip, a road block without a car,
// and a road block whose car has neither agent, walker nor wheels.
TEST_F(TagTriggers, PropsWithNothingWiredStillTakeTheirTouch) {
    auto* warning = Object("Warning")->AddComponent<soundscript>();
    auto* block = Object("Road block")->AddComponent<triggerenter>();
    GameObject* bareCar = Object("Bare car");
    auto* bareBlock = Object("Second block")->AddComponent<triggerenter>();
    bareBlock->car = bareCar;
    warning->OnTriggerEnter(Toucher("Player"));
    block->OnTriggerEnter(Toucher("Untagged"));
    bareBlock->OnTriggerEnter(Toucher("Untagged"));
    Frames(1);
    // The line is still logged without a speaker; nothing else to check but that all went on.
    EXPECT_TRUE(Logged("sound whose thre"));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(TagTriggers, TheWalkerHeadsForItsGoalWhileOnAndStopsWhenOff) {
    GameObject* goal = Object("Goal");
    goal->transform()->SetPosition({12, 0, -4});
    // The car stays inactive until the goal is set, because the walker sends the agent off at the
    // moment it is enabled.
    GameObject* car = Object("Car", nullptr, false);
    auto* agent = car->AddComponent<NavMeshAgent>();
    auto* walker = car->AddComponent<Nav_Move>();
    walker->goal = goal;
    car->SetActive(true);
    EXPECT_EQ(agent->destination(), (Vector3{12, 0, -4}));
    EXPECT_FALSE(agent->isStopped);

    walker->SetEnabled(false);
    EXPECT_TRUE(agent->isStopped);
    // The goal moves while the walker is off. Switching it on again must read the position afresh
    // and give (-3, 0, 7), not the (12, 0, -4) of the first time.
    goal->transform()->SetPosition({-3, 0, 7});
    walker->SetEnabled(true);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_EQ(agent->destination(), (Vector3{-3, 0, 7}));
}

}  // namespace actorstest
