// The laser turret: "Damage" at its rate to what the beam hits, the beam drawn to the hit.
#include "PhysicsFixture.h"
#include "kits/turret/LaserTurret.h"

namespace phystest {

using namespace engine;

class Turret : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* go = Object("Turret");
        go->AddComponent<BoxCollider>();  // its own body must not stop the beam
        line_ = go->AddComponent<LineRenderer>();
        turret_ = go->AddComponent<LaserTurret>();
        turret_->damage = 7.5f;
        turret_->rate = 2.0f;
        turret_->range = 50.0f;
        target_ = Box("Target", {0, 0, 10})->gameObject->AddComponent<DamageTaker>();
    }
    // Frames of 1/8 s: exact in binary, so the damage times are too.
    static void Run(int frames) { Frames(frames, 0.125); }
    LineRenderer* line_ = nullptr;
    LaserTurret* turret_ = nullptr;
    DamageTaker* target_ = nullptr;
};

TEST_F(Turret, DamagesWhatTheBeamHitsAtItsRate) {
    Run(9);  // 1.125 s: at once, then every half second
    EXPECT_EQ(target_->hits, 3);
    EXPECT_FLOAT_EQ(target_->total, 22.5f);
    ASSERT_EQ(target_->times.size(), 3u);
    EXPECT_FLOAT_EQ(target_->times[1] - target_->times[0], 0.5f);
    EXPECT_FLOAT_EQ(target_->times[2] - target_->times[1], 0.5f);
    ASSERT_EQ(line_->positionCount(), 2);
    EXPECT_NEAR(line_->GetPosition(1).z, 9.5f, 1e-3f);
    EXPECT_EQ(turret_->target(), target_->GetComponent<Collider>());
}

TEST_F(Turret, TheNearestThingTakesTheBeam) {
    DamageTaker* shield = Box("Shield", {0, 0, 5})->gameObject->AddComponent<DamageTaker>();
    Run(4);
    EXPECT_EQ(target_->hits, 0);
    EXPECT_EQ(shield->hits, 1);
    EXPECT_NEAR(turret_->beamEnd().z, 4.5f, 1e-3f);
    // Out of the way: the beam goes on to the target, which is damaged at once.
    shield->gameObject->SetActive(false);
    Run(1);
    EXPECT_EQ(target_->hits, 1);
}

TEST_F(Turret, NothingInRangeOrNotFiring) {
    target_->transform->SetPosition({0, 0, 60});
    Run(8);
    EXPECT_EQ(target_->hits, 0);
    EXPECT_NEAR(line_->GetPosition(1).z, 50.0f, 1e-3f);
    EXPECT_EQ(turret_->target(), nullptr);
    target_->transform->SetPosition({0, 0, 10});
    turret_->firing = false;
    Run(8);
    EXPECT_EQ(target_->hits, 0);
    EXPECT_EQ(line_->positionCount(), 0);
    // Turned towards it, firing again.
    turret_->firing = true;
    turret_->transform->SetRotation(Quaternion::Euler(0, 90, 0));
    target_->transform->SetPosition({10, 0, 0});
    Run(1);
    EXPECT_EQ(target_->hits, 1);
}

}  // namespace phystest
