// Trigger and collision messages: once per contact on both sides, and on leaving the world.
#include "PhysicsFixture.h"

namespace phystest {

using namespace engine;

namespace {

std::vector<std::string> Take() { return std::exchange(ContactLog::lines, {}); }

}  // namespace

class Triggers : public PhysicsTest {
protected:
    // A trigger box at x = 5 and a kinematic ball at the origin, each with a logging script.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone_ = Box("Zone", {5, 0, 0}, {2, 2, 2});
        zone_->isTrigger = true;
        zone_->gameObject->AddComponent<ContactLog>();
        MakeBall();
    }
    void MakeBall() {
        ball_ = Object("Ball");
        ball_->AddComponent<SphereCollider>()->radius = 0.5f;
        ball_->AddComponent<Rigidbody>()->isKinematic = true;
        ball_->AddComponent<ContactLog>();
    }
    // Moves the ball to x and runs one physics step.
    void BallAt(float x) {
        ball_->transform()->SetPosition({x, 0, 0});
        Frames(1);
    }
    BoxCollider* zone_ = nullptr;
    Ref<GameObject> ball_;
};

TEST_F(Triggers, EnterAndExitOnceEachOnBothSides) {
    BallAt(1);
    EXPECT_TRUE(Take().empty());
    BallAt(4);
    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Ball.enter.Zone", "Zone.enter.Ball"}));
    // Staying inside (and moving about) reports nothing more.
    for (float x : {4.5f, 5.0f, 5.5f, 5.0f}) BallAt(x);
    Frames(10);
    EXPECT_TRUE(Take().empty());
    BallAt(9);
    got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Ball.exit.Zone", "Zone.exit.Ball"}));
    Frames(5);
    EXPECT_TRUE(Take().empty());
    // A second visit is a second contact.
    BallAt(5);
    BallAt(20);
    EXPECT_EQ(Take().size(), 4u);
}

TEST_F(Triggers, LeavingTheWorldEndsTheContactOnce) {
    struct Case {
        const char* what;
        std::function<void(GameObject* ball)> leave;
        std::function<void(GameObject* ball)> comeBack;  // null: gone for good
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject* b) { b->SetActive(false); }, [](GameObject* b) { b->SetActive(true); }},
        {"collider disabled", [](GameObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(false); },
         [](GameObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(true); }},
        {"object destroyed", [](GameObject* b) { Object::Destroy(b); }, nullptr},
        {"collider destroyed", [](GameObject* b) { Object::Destroy(b->GetComponent<SphereCollider>()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!ball_) MakeBall();
        BallAt(5);
        EXPECT_EQ(Take().size(), 2u);
        c.leave(ball_);
        Frames(3);
        // The zone hears of it once; the ball's own script only while its object is active.
        std::vector<std::string> got = Take();
        EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.exit.Ball"), 1) << testing::PrintToString(got);
        EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.enter.Ball"), 0);
        if (c.comeBack) {
            // Back in the same place: a new contact.
            c.comeBack(ball_);
            Frames(1);
            got = Take();
            EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.enter.Ball"), 1) << testing::PrintToString(got);
            BallAt(-5);
            Take();
        } else {
            Object::Destroy(ball_);
            Frames(1);
            ball_ = nullptr;
            Take();
        }
    }
    // The trigger side leaving works the same way.
    MakeBall();
    BallAt(5);
    Take();
    zone_->gameObject->SetActive(false);
    std::vector<std::string> got = Take();
    EXPECT_EQ(got, (std::vector<std::string>{"Ball.exit.Zone"}));
    Frames(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, WhoReportsContacts) {
    // Two static colliders never report each other, even overlapping.
    BoxCollider* wall = Box("Wall", {5, 0, 0});
    wall->gameObject->AddComponent<ContactLog>();
    Frames(3);
    EXPECT_TRUE(Take().empty());
    // A collider that moves is no longer static: it enters like a body.
    wall->transform->SetPosition({5, 0.1f, 0});
    Frames(1);
    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Wall.enter.Zone", "Zone.enter.Wall"}));
    // A character controller walking in reports too.
    GameObject* walker = Object("Walker", {5, 0, 8});
    auto* cc = walker->AddComponent<CharacterController>();
    cc->height = 1.0f;
    cc->radius = 0.3f;
    walker->AddComponent<ContactLog>();
    Frames(1);
    cc->Move({0, 0, -7});
    Frames(1);
    got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Walker.enter.Zone", "Zone.enter.Walker"}));
}

TEST_F(Triggers, MessagesReachDisabledScriptsOnActiveObjects) {
    zone_->gameObject->GetComponent<ContactLog>()->SetEnabled(false);
    BallAt(5);
    std::vector<std::string> got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.enter.Ball"), 1);
}

TEST_F(Triggers, ScriptsMayDestroyWhatTheyTouch) {
    // A zone that destroys whatever enters it, at once, from inside the message.
    zone_->gameObject->AddComponent<Eater>();
    Ref<GameObject> second = Object("Second", {5, 0, 0});
    second->AddComponent<SphereCollider>();
    second->AddComponent<Rigidbody>()->isKinematic = true;
    second->AddComponent<ContactLog>();
    BallAt(5);
    EXPECT_FALSE(ball_.get());
    EXPECT_FALSE(second.get());
    std::vector<std::string> got = Take();
    // Each one entered once and left once; nothing about them comes later.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.enter.Ball"), 1) << testing::PrintToString(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.enter.Second"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.exit.Ball"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Zone.exit.Second"), 1);
    Frames(3);
    EXPECT_TRUE(Take().empty());
}

class Collisions : public PhysicsTest {};

TEST_F(Collisions, FallingBodyReportsTheLandingOnce) {
    BoxCollider* floor = Floor();
    floor->gameObject->AddComponent<ContactLog>();
    GameObject* crate = Object("Crate", {0, 2, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<ContactLog>();
    Frames(150);
    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Crate.collision.Floor", "Floor.collision.Crate"}));
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);

    // What the crate was told: the floor, its transform, no body, a contact below pointing up.
    const Collision& c = ContactLog::lastCollisions.at("Crate");
    EXPECT_EQ(c.collider, floor);
    EXPECT_EQ(c.gameObject, floor->gameObject);
    EXPECT_EQ(c.transform, floor->transform);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.15f);  // the first step of contact sinks in a little
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);
    EXPECT_EQ(c.contacts[0].thisCollider, crate->GetComponent<Collider>());
    // The floor was told about the crate and its body.
    const Collision& f = ContactLog::lastCollisions.at("Floor");
    EXPECT_EQ(f.gameObject, crate);
    EXPECT_EQ(f.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_LT(f.contacts[0].normal.y, -0.9f);
}

TEST_F(Collisions, KinematicAndStaticContactsAreNotCollisions) {
    Floor()->gameObject->AddComponent<ContactLog>();
    GameObject* lift = Object("Lift", {0, 0.4f, 0});
    lift->AddComponent<BoxCollider>();
    lift->AddComponent<Rigidbody>()->isKinematic = true;
    lift->AddComponent<ContactLog>();
    Frames(20);
    EXPECT_TRUE(Take().empty());
}

}  // namespace phystest
