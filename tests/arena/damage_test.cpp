// Hits reaching the targets and the player through the arena's plumbing: the zones hand
// every kind of hit to the target's DamageManager exactly once, with their part code and
// multiplier, and the turret's "Damage" reaches the player's health.
#include "ArenaFixture.h"

#include "demo/ArenaTargets.h"
#include "engine/loop/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/rifle/DamageManager.h"

namespace arenatest {
namespace {

using namespace engine;

class ZoneTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Time::fixedDeltaTime = 0.02f;
        // A target at z = 10 with a body zone (part 1) and a head zone (part 0, four times).
        auto* root = new GameObject("Target");
        root->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        target = root->AddComponent<DamageManager>();
        body = Zone(root, "Body", {0.0f, 1.5f, 10.0f}, 1, 1.0f);
        head = Zone(root, "Head", {0.0f, 2.4f, 10.0f}, 0, 4.0f);
        DamageManager::onKilled.clear();
        DamageManager::onKilled.push_back([this](DamageManager&, int part) { killedBy.push_back(part); });
        Frames(1);
    }
    void TearDown() override {
        DamageManager::onKilled.clear();
        ArenaTest::TearDown();
    }

    static demo::ArenaHitZone* Zone(GameObject* root, const char* name, Vector3 at, int part, float multiplier) {
        auto* go = new GameObject(name);
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.1f};
        auto* zone = go->AddComponent<demo::ArenaHitZone>();
        zone->partCode = part;
        zone->damageMultiplier = multiplier;
        return zone;
    }
    // A bullet launched from the origin along +z at the height, flown until it is gone.
    static void FireBullet(float height, int damage) {
        auto* go = new GameObject("Bullet");
        go->transform()->SetPosition({0.0f, height, 0.0f});
        auto* b = go->AddComponent<AS_Bullet>();
        b->Damage = damage;
        b->Speed = 100.0f;
        Frames(30);
    }

    DamageManager* target = nullptr;
    demo::ArenaHitZone* body = nullptr;
    demo::ArenaHitZone* head = nullptr;
    std::vector<int> killedBy;
};

TEST_F(ZoneTest, EachKindOfHitCountsOnceWithTheZonesMultiplier) {
    struct Case {
        const char* what;
        float height;  // where the shot crosses the target
        bool bullet;   // a bullet-camera bullet, else a hit-scan shot
        int damage;
        int hpAfter;
    };
    const Case cases[] = {
        {"hit-scan body", 1.5f, false, 25, 75},
        {"hit-scan head", 2.4f, false, 10, 60},
        {"bullet body", 1.5f, true, 30, 70},
        {"bullet head", 2.4f, true, 15, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->HP = 100;
        if (c.bullet) {
            FireBullet(c.height, c.damage);
        } else {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0.0f, c.height, 0.0f}, Vector3::forward, hit, 50.0f));
            WeaponBehavior::DamageHit(hit, Vector3::forward, float(c.damage), 0.0f);
        }
        EXPECT_EQ(target->HP, c.hpAfter);
        EXPECT_FALSE(target->dead());
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_F(ZoneTest, TheKillingHitNamesItsPart) {
    FireBullet(2.4f, 30);  // 120 on the head
    EXPECT_TRUE(target->dead());
    EXPECT_EQ(killedBy, std::vector<int>{0});
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(ZoneTest, ZonesGroupedUnderAnotherObjectStillFindTheirTarget) {
    // Scenes keep targets under a common parent; the zone's root is then that parent.
    auto* group = new GameObject("Targets");
    target->transform->SetParent(group->transform(), true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.5f, 0.0f}, Vector3::forward, hit, 50.0f));
    WeaponBehavior::DamageHit(hit, Vector3::forward, 20.0f, 0.0f);
    EXPECT_EQ(target->HP, 80);
}

TEST_F(ArenaTest, TheTurretsDamageReachesThePlayerThroughTheRelay) {
    auto* go = new GameObject("Player");
    go->AddComponent<CharacterController>();
    auto* player = go->AddComponent<FPSPlayer>();
    go->AddComponent<demo::ArenaDamageRelay>()->multiplier = 1.5f;
    Frames(1);
    go->SendMessage("Damage", 6.0f);
    EXPECT_FLOAT_EQ(player->hitPoints, 91.0f);
}

}  // namespace
}  // namespace arenatest
