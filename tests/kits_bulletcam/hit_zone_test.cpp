// The hit zone's base impact handling: effects at the point, a push on a rigid body, a hit
// sound at the point.
#include "BulletCamFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"

namespace bctest {

using namespace engine;

TEST_F(BulletCamTest, ZoneImpactPlaysEffectsSoundAndPushesItsBody) {
    Physics::SetGravity({0, 0, 0});
    World& w = World::Get();
    w.SetTargetScene(w.templateScene());
    GameObject* spark = Object("Spark");
    w.SetTargetScene(nullptr);

    GameObject* crate = Box("Crate", {0, 0, 10}, Vector3::one, true);
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    auto* zone = crate->GetComponent<RecordingZone>();
    zone->HitEffects = {Ref<GameObject>(), spark};  // an empty entry is skipped
    zone->EffectLifeTime = 0.5f;
    zone->HitSounds = {Asset<AudioClip>(), AudioClip::Create("thud", 2.0f)};
    AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
    bullet->HitForce = 4;
    Launch(bullet);
    Ref<AS_Bullet> alive(bullet);
    for (int i = 0; i < 10 && alive; ++i) Frames(1);
    ASSERT_FALSE(alive);

    GameObject* copy = GameObject::Find("Spark(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), crate->transform());
    EXPECT_NEAR(copy->transform()->forward().z, -1.0f, 1e-4f);  // out of the struck face
    GameObject* sound = GameObject::Find("One shot audio");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetComponent<AudioSource>()->clip->name, "thud");
    EXPECT_NEAR(Vector3::Distance(sound->transform()->position(), {0, 0, 9.5f}), 0.0f, 1e-3f);

    Frames(1);
    EXPECT_NEAR(body->velocity().z, 4.0f / body->mass, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    Ref<GameObject> effect(copy);
    Frames(30);  // the effect's life time, in game time
    EXPECT_FALSE(effect);
}

}  // namespace bctest
