// A bullet's flight: what it tells the preset and the zone, in which order and from where; the
// damage it sends; the destruction hook; hits that stay exact at any physics step.
#include <functional>

#include "BulletCamFixture.h"

namespace bctest {

using namespace engine;

using Texts = std::vector<std::string>;

class BulletFlight : public BulletCamTest {
protected:
    void SetUp() override {
        BulletCamTest::SetUp();
        Object("Preset")->AddComponent<RecordingPreset>();
        ListenForDestruction();
    }
    // A soldier 40 units down +z: its head is a zone whose front face is at z = 39.5.
    static void Soldier() {
        GameObject* soldier = Object("Soldier", {0, 0, 40});
        soldier->AddComponent<DamageProbe>();
        Box("Head", {0, 0, 40}, Vector3::one, true, soldier);
        Box("Bystander", {5, 0, 40}, Vector3::one, true, soldier);  // same parent, not in the way
    }
    static const Entry* Find(const std::string& text) {
        for (const Entry& e : Journal::entries)
            if (e.text == text) return &e;
        return nullptr;
    }
};

struct DetectionCase {
    const char* name;
    float speed;
    float detectRange, targetRange;
    float firstAtZ, targetAtZ;  // where the bullet was when each detection came
};

// Every zone hit reports the whole sequence in order, however the look-ahead ranges and the
// distance covered per step fall.
TEST_F(BulletFlight, ZoneHitReportsDetectionsImpactAndDamageInOrder) {
    const DetectionCase cases[] = {
        {"long look-ahead sees it at the muzzle", 100, 2000, 30, 0, 10},
        {"short look-ahead sees both in one step", 100, 20, 30, 20, 20},
        {"a step longer than both ranges", 5000, 5, 2, 39.5f, 39.5f},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        Soldier();
        AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, c.speed);
        bullet->DetectRange = c.detectRange;
        bullet->TargetRange = c.targetRange;
        Launch(bullet);
        Ref<AS_Bullet> alive(bullet);
        Frames(30);

        EXPECT_EQ(Journal::Texts(), (Texts{"Shoot", "FirstDetected Head", "TargetDetected Head", "TargetHited Head",
                                           "OnHit Head", "ApplyDamage Head 35", "ApplyDamage Soldier 35",
                                           "destroyed"}));
        ASSERT_EQ(Journal::entries.size(), 8u);
        EXPECT_NEAR(Journal::entries[1].bulletZ, c.firstAtZ, 1e-3f);
        EXPECT_NEAR(Journal::entries[2].bulletZ, c.targetAtZ, 1e-3f);
        for (int i = 1; i <= 4; ++i) EXPECT_NEAR(Journal::entries[i].pointZ, 39.5f, 1e-3f) << i;
        EXPECT_NEAR(Journal::entries[3].bulletZ, 39.5f, 1e-3f);  // it stops on the surface
        EXPECT_FALSE(alive);
    }
}

TEST_F(BulletFlight, SoldierHitCarriesShotFacts) {
    Soldier();
    AS_Bullet* bullet = MakeBullet({0, 0, 2}, Vector3::forward, 100);
    bullet->Damage = 60;
    AS_Bullet::onBulletDestroyed.push_back([](AS_Bullet& b) {
        EXPECT_EQ(b.pointShoot, Vector3(0, 0, 2));
        EXPECT_TRUE(b.finished());
    });
    Launch(bullet);
    Frames(30);
    ASSERT_NE(Find("ApplyDamage Head 60"), nullptr);
    ASSERT_NE(Find("ApplyDamage Soldier 60"), nullptr);
    EXPECT_EQ(Find("ApplyDamage Bystander 60"), nullptr);
    auto* head = GameObject::Find("Head")->GetComponent<RecordingZone>();
    EXPECT_EQ(head->RootObject.get(), GameObject::Find("Soldier"));
}

struct ObstacleCase {
    const char* name;
    std::function<void()> build;
    int hitMask;
    Texts expected;
};

// Whatever is not a zone takes the damage but tells the preset nothing.
TEST_F(BulletFlight, ObstaclesTakeDamageWithoutPresetCalls) {
    const auto wall = [] {
        GameObject* house = Object("House", {0, 0, 20});
        house->AddComponent<DamageProbe>();
        Box("Wall", {0, 0, 20}, {4, 4, 1}, false, house)->AddComponent<DamageProbe>();
    };
    const ObstacleCase cases[] = {
        {"a wall", wall, Physics::DefaultRaycastLayers,
         {"Shoot", "ApplyDamage Wall 35", "ApplyDamage House 35", "destroyed"}},
        {"a wall hiding a zone",
         [&] {
             wall();
             Soldier();
         },
         Physics::DefaultRaycastLayers, {"Shoot", "ApplyDamage Wall 35", "ApplyDamage House 35", "destroyed"}},
        {"a zone on a masked layer in front of a wall",
         [&] {
             Box("Ghost", {0, 0, 10}, Vector3::one, true)->layer = 9;
             wall();
         },
         Physics::DefaultRaycastLayers & ~(1 << 9),
         {"Shoot", "ApplyDamage Wall 35", "ApplyDamage House 35", "destroyed"}},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        c.build();
        AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
        bullet->HitMask = c.hitMask;
        Launch(bullet);
        Frames(30);
        EXPECT_EQ(Journal::Texts(), c.expected);
        EXPECT_NEAR(Journal::entries.back().bulletZ, 19.5f, 1e-3f);
    }
}

TEST_F(BulletFlight, MissTimesOutOnceAndIsGone) {
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
    bullet->LifeTime = 0.5f;
    Launch(bullet);
    Ref<AS_Bullet> alive(bullet);
    Frames(20);  // 0.4 s of flight
    ASSERT_TRUE(alive);
    EXPECT_NEAR(bullet->transform->position().z, 40.0f, 1e-3f);
    EXPECT_EQ(Journal::Texts(), Texts{"Shoot"});
    Frames(10);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Journal::Texts(), (Texts{"Shoot", "destroyed"}));
    EXPECT_NEAR(Journal::entries.back().bulletZ, 50.0f, 2.0f + 1e-3f);  // within the step that timed out
    Frames(10);
    EXPECT_EQ(Journal::entries.size(), 2u);
}

struct EndCase {
    const char* name;
    bool target;                                   // a zone in the path
    std::function<void(AS_Bullet*)> midFlight;     // run after a few frames, if set
    std::function<void(AS_Bullet&)> extraListener; // a second listener, if set
};

// The hook fires exactly once however the bullet goes, even when a listener or the end of the
// world destroys it again.
TEST_F(BulletFlight, DestructionHookFiresOnceWhoeverEndsTheBullet) {
    const EndCase cases[] = {
        {"impact", true, nullptr, nullptr},
        {"impact, a listener destroys it at once", true, nullptr,
         [](AS_Bullet& b) { Object::DestroyImmediate(b.gameObject); }},
        {"destroyed by the game in flight", false, [](AS_Bullet* b) { Object::Destroy(b->gameObject); }, nullptr},
        {"destroyed at once in flight", false, [](AS_Bullet* b) { Object::DestroyImmediate(b->gameObject); }, nullptr},
        {"the world ends in flight", false, [](AS_Bullet*) { World::Reset(); }, nullptr},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        if (c.extraListener) AS_Bullet::onBulletDestroyed.push_back(c.extraListener);
        if (c.target) Soldier();
        AS_Bullet* bullet = Fire({0, 0, 0}, Vector3::forward, 100);
        Ref<AS_Bullet> alive(bullet);
        Frames(3);
        if (c.midFlight) c.midFlight(bullet);
        Frames(30);
        int fired = 0;
        for (const Entry& e : Journal::entries) fired += e.text == "destroyed";
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(alive);
    }
}

// At the end of its flight the bullet is still whole, so a listener can take back what it
// parented to it (the game's bullet camera) and that object lives on, working.
TEST_F(BulletFlight, ListenerTakesBackWhatItParented) {
    Soldier();
    GameObject* scope = Object("Scope", {0, 1, 0});
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
    GameObject* cam = Object("FollowCam", {0, 0.2f, -1}, bullet->gameObject);
    auto* view = cam->AddComponent<Camera>();
    AS_Bullet::onBulletDestroyed.push_back([scope, cam](AS_Bullet&) { cam->transform()->SetParent(scope->transform()); });
    Launch(bullet);
    Ref<GameObject> camAlive(cam);
    Ref<AS_Bullet> bulletAlive(bullet);
    Frames(30);
    EXPECT_FALSE(bulletAlive);
    ASSERT_TRUE(camAlive);
    EXPECT_EQ(cam->transform()->parent(), scope->transform());
    EXPECT_TRUE(cam->activeInHierarchy());
    EXPECT_TRUE(view->isActiveAndEnabled());
    EXPECT_FALSE(cam->destroyPending());
}

TEST_F(BulletFlight, WaitsDisabledThenLaunchesFromWhereItIsWhenEnabled) {
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100, true);
    Launch(bullet);  // live, but the flight component is still off
    Frames(5);
    EXPECT_EQ(bullet->transform->position(), Vector3(0, 0, 0));
    EXPECT_FALSE(bullet->launched());
    EXPECT_TRUE(Journal::entries.empty());

    Box("Target", {10, 3, 0}, Vector3::one, true);
    bullet->transform->SetPositionAndRotation({0, 3, 0}, Quaternion::LookRotation(Vector3::right));
    bullet->SetEnabled(true);
    EXPECT_EQ(bullet->pointShoot, Vector3(0, 3, 0));
    ASSERT_EQ(Journal::Texts(), Texts{"Shoot"});
    Frames(10);
    ASSERT_NE(Find("TargetHited Target"), nullptr);
    EXPECT_NEAR(Find("TargetHited Target")->bulletZ, 0.0f, 1e-4f);
}

// The bullet's own colliders and children are never struck.
TEST_F(BulletFlight, IgnoresItsOwnColliders) {
    Soldier();
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
    bullet->gameObject->AddComponent<SphereCollider>()->radius = 0.2f;
    Box("Fin", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, true, bullet->gameObject);
    Launch(bullet);
    Frames(30);
    ASSERT_NE(Find("OnHit Head"), nullptr);
    EXPECT_EQ(Find("OnHit Fin"), nullptr);
}

// A target coming at the bullet can move onto the point where one step ended and the next
// begins: the bullet is then inside it, where a ray finds no surface. It is struck all the same,
// whichever way it came and however far it got over the bullet.
TEST_F(BulletFlight, StrikesATargetThatMovedOntoIt) {
    struct MoveCase {
        const char* name;
        Vector3 moveBy;  // the target's move between the two steps
    };
    const MoveCase cases[] = {
        {"head on, just over the bullet", {0, 0, -0.2f}},
        {"head on, the bullet deep inside", {0, 0, -0.6f}},
        {"from the side", {-0.9f, 0, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        // 100 units a second: each step of 0.02 s ends 2 units on, the fifth at z = 10. Head
        // on, the plate's front face is 0.1 past that point.
        // A plate that comes from the side starts beside the path, so that it does not stand
        // in it yet.
        const Vector3 start = c.moveBy.x != 0.0f ? Vector3{0.9f, 0, 10.3f} : Vector3{0, 0, 10.5f};
        GameObject* plate = Box("Plate", start, {1, 1, 0.8f}, true);
        AS_Bullet* bullet = Fire({0, 0, 0}, Vector3::forward, 100);
        Frames(5);
        ASSERT_NEAR(bullet->transform->position().z, 10.0f, 1e-4f);
        ASSERT_EQ(Find("OnHit Plate"), nullptr);
        plate->transform()->SetPosition(plate->transform()->position() + c.moveBy);
        Frames(1);
        const Entry* hit = Find("OnHit Plate");
        ASSERT_NE(hit, nullptr) << "the bullet flew through";
        EXPECT_NEAR(hit->bulletZ, 10.0f, 1e-4f);  // struck where it was when the plate arrived
        EXPECT_NE(Find("ApplyDamage Plate 35"), nullptr);
        EXPECT_NE(Find("destroyed"), nullptr);
    }
}

// What the bullet is launched from inside (the shooter's own body) is never struck: it flies
// out and on to what it was aimed at.
TEST_F(BulletFlight, FliesOutOfTheShootersOwnBody) {
    Soldier();
    Box("Shooter", {0, 0, 0}, {1, 2, 1}, false)->AddComponent<DamageProbe>();
    Ref<AS_Bullet> bullet(Fire({0, 0.6f, 0}, (Vector3{0, 0, 40} - Vector3{0, 0.6f, 0}).normalized(), 100));
    Frames(30);
    EXPECT_EQ(Find("ApplyDamage Shooter 35"), nullptr);
    EXPECT_NE(Find("OnHit Head"), nullptr);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletFlight, GravityBendsThePathAndTurnsTheBullet) {
    Box("Wall", {0, 0, 100.5f}, {50, 50, 1}, false);
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
    bullet->GravityScale = 1.0f;
    Launch(bullet);
    Frames(25);  // 0.5 s: halfway
    const float g = Physics::gravity().y;
    EXPECT_NEAR(bullet->transform->position().y, 0.5f * g * 0.25f, 1e-3f);
    EXPECT_NEAR(bullet->transform->position().z, 50.0f, 1e-3f);
    const Vector3 heading = bullet->transform->forward();
    EXPECT_NEAR(heading.y / heading.z, g * 0.5f / 100.0f, 1e-4f);
    Frames(30);
    ASSERT_EQ(Journal::entries.size(), 2u);  // Shoot, destroyed
    EXPECT_NEAR(Journal::entries.back().bulletZ, 100.0f, 1e-3f);
}

struct StepCase {
    const char* name;
    float fixedStep, timeScale;
    double frameSeconds;
    float speed;
    float face;       // z of the plate's front face
    float thickness;
};

// Wherever the steps end and however small they are, the bullet strikes the plate's front
// face and its flight matches speed times time.
TEST_F(BulletFlight, HitsStayExactAtAnyStep) {
    const StepCase cases[] = {
        {"thin plate, normal step", 0.02f, 1.0f, 0.02, 300, 50, 0.02f},
        {"face exactly where a step ends", 0.01f, 1.0f, 0.01, 100, 5, 0.5f},
        {"final approach slow motion", 0.0003f, 0.015f, 0.02, 300, 10, 0.2f},
        {"deepest slow motion", 0.00008f, 0.004f, 0.02, 300, 3, 0.2f},
        {"long flight in deepest slow motion", 0.00008f, 0.004f, 0.2, 300, 120, 0.2f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        Time::fixedDeltaTime = c.fixedStep;
        Time::timeScale = c.timeScale;
        Box("Plate", {0, 0, c.face + c.thickness / 2}, {2, 2, c.thickness}, true);
        AS_Bullet* bullet = Fire({0, 0, 0}, Vector3::forward, c.speed);
        Ref<AS_Bullet> alive(bullet);
        double lastFlight = 0.0;
        for (int i = 0; i < 5000 && alive; ++i) {
            lastFlight = bullet->flightTime();
            EXPECT_NEAR(bullet->transform->position().z, float(c.speed * lastFlight), 2e-4f);
            Frames(1, c.frameSeconds);
        }
        ASSERT_FALSE(alive);
        const Entry* hit = Find("OnHit Plate");
        ASSERT_NE(hit, nullptr);
        EXPECT_NEAR(hit->pointZ, c.face, 1e-4f);
        EXPECT_NEAR(hit->bulletZ, c.face, 1e-4f);
        EXPECT_LE(c.speed * lastFlight, c.face + 1e-4f);  // never stood past the face
    }
}

}  // namespace bctest
