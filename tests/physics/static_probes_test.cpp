// The agents' probes of the static world (a ray straight down, an upright capsule) answered from
// the world's index of static colliders by the ground they cover: the same answers as a query
// through Bullet's whole tree, over ground with every kind of shape, squares of the index
// crossed on both sides of zero, colliders too wide for its squares, and colliders that leave,
// start moving or are no obstacle at all.
#include "PhysicsFixture.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <cmath>
#include <set>

#include "engine/physics/Queries.h"

namespace phystest {

using namespace engine;

class StaticProbes : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Wider than the index's squares: looked at by every query.
        Solid(Floor(40.0f));
        Solid(Box("Block", {3.0f, 0.5f, -2.0f}, {2.0f, 1.0f, 2.0f}));
        // Across the squares round the origin, on both sides of zero.
        Solid(Box("Slab", {0.0f, 1.25f, 0.0f}, {9.0f, 0.5f, 0.7f}));
        BoxCollider* ramp = Box("Ramp", {-6.0f, 0.4f, 5.0f}, {3.0f, 0.3f, 6.0f});
        ramp->transform->SetRotation(Quaternion::Euler(20.0f, 35.0f, 0.0f));
        Solid(ramp);
        GameObject* ball = Object("Ball", {-8.5f, 1.0f, -8.5f});
        ball->AddComponent<SphereCollider>()->radius = 1.2f;
        Solid(ball->GetComponent<Collider>());
        GameObject* post = Object("Post", {8.2f, 1.0f, 8.2f});
        post->AddComponent<CapsuleCollider>()->radius = 0.6f;
        Solid(post->GetComponent<Collider>());
        GameObject* pad = Object("Pad", {12.0f, 0.3f, -12.0f});
        pad->transform()->SetLocalScale({3.0f, 1.0f, 3.0f});
        pad->AddComponent<MeshCollider>()->mesh = "Cube";
        Solid(pad->GetComponent<Collider>());
        // Long and thin: one column of many squares.
        Solid(Box("Rail", {-14.0f, 0.6f, 0.0f}, {0.4f, 1.2f, 30.0f}));
        // Tall: what a high, wide capsule meets.
        Solid(Box("Mast", {10.0f, 5.0f, -10.0f}, {0.5f, 10.0f, 0.5f}));

        // Never part of the static world.
        Box("Zone", {0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 4.0f})->isTrigger = true;
        BoxCollider* cart = Box("Cart", {6.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 2.0f});
        cart->gameObject->AddComponent<Rigidbody>()->isKinematic = true;
        // Static at first, moving once it has moved; gone once switched off.
        walker_ = Box("Walker", {-3.0f, 1.0f, -6.0f}, {1.0f, 2.0f, 1.0f});
        gone_ = Box("Gone", {5.0f, 0.5f, -9.0f}, {3.0f, 1.0f, 3.0f});
        Solid(walker_);
        Solid(gone_);
        Frames(1);
    }

    void Solid(Collider* c) { solid_.insert(c); }

    // Straight down from y = 5 to y = -3 at (x, z) through the index, and through Bullet's tree
    // with only the colliders the static world holds kept.
    static QueryFilter Static() {
        QueryFilter f;
        f.staticOnly = true;
        f.triggers = false;
        return f;
    }
    void CompareRay(float x, float z) {
        const Vector3 from{x, 5.0f, z}, to{x, -3.0f, z};
        RaycastHit hit;
        const bool found = RayQuery(from, to, Static(), hit);
        NearestRay whole(Static());
        whole.m_rayFromWorld = ToBt(from);
        whole.m_rayToWorld = ToBt(to);
        PhysicsWorld::Get().bullet().rayTest(whole.m_rayFromWorld, whole.m_rayToWorld, whole);
        ASSERT_EQ(found, whole.collider != nullptr) << "at " << x << ", " << z;
        if (!found) return;
        const RaycastHit expected = whole.Hit(from, 8.0f);
        EXPECT_EQ(hit.collider, expected.collider)
            << "at " << x << ", " << z << ": " << hit.collider->name() << " for " << expected.collider->name();
        EXPECT_EQ(hit.distance, expected.distance) << "at " << x << ", " << z;
        EXPECT_EQ(hit.normal, expected.normal) << "at " << x << ", " << z;
        Vector3 point, normal;
        ASSERT_TRUE(SurfaceQuery(from, to, Static(), point, normal));
        EXPECT_EQ(point, expected.point);
        EXPECT_EQ(normal, expected.normal);
    }
    // An upright capsule standing from y = 0.2 to y = 1.6 (or from `low`) at (x, z), the same
    // two ways.
    void CompareCapsule(float x, float z, float radius, float low = 0.2f) {
        const Vector3 bottom{x, low, z}, top{x, low + 1.4f, z};
        const bool found = CapsuleOverlap(bottom, top, radius, Static());
        btCapsuleShape capsule(radius, 1.4f);
        QueryFilter all;
        std::vector<Collider*> touched;
        OverlapQuery(capsule, (bottom + top) * 0.5f, all, &touched);
        bool expected = false;
        for (Collider* c : touched) expected = expected || solid_.count(c) > 0;
        // The static world is what the static filter sees: the list of solid ones is right.
        for (Collider* c : touched)
            if (!solid_.count(c)) {
                EXPECT_TRUE(c->isTrigger || c->attachedRigidbody() || c == walker_) << c->name();
            }
        EXPECT_EQ(found, expected) << "at " << x << ", " << z << " radius " << radius;
        ++(found ? touching_ : clear_);
    }
    void CompareEverywhere() {
        // Steps that fall on the squares' edges (every 4 m) and between them.
        for (float x = -18.0f; x <= 18.0f; x += 0.5f)
            for (float z = -18.0f; z <= 18.0f; z += 0.5f) {
                CompareRay(x, z);
                CompareRay(x + 0.13f, z - 0.29f);
                CompareCapsule(x + 0.07f, z + 0.21f, 0.3f);
                CompareCapsule(x - 0.31f, z + 0.05f, 1.1f);
                // Wider than the index is made for (every static collider is looked at), high
                // enough to meet only the mast.
                if (std::fmod(x, 3.0f) == 0.0f && std::fmod(z, 3.0f) == 0.0f) CompareCapsule(x, z, 9.0f, 13.0f);
            }
    }

    std::set<const Collider*> solid_;
    int touching_ = 0, clear_ = 0;  // capsule answers of each kind
    BoxCollider* walker_ = nullptr;
    BoxCollider* gone_ = nullptr;
};

TEST_F(StaticProbes, AnswerAsTheWholeTreeDoes) {
    CompareEverywhere();
    EXPECT_GT(touching_, 0);
    EXPECT_GT(clear_, 0);
    touching_ = clear_ = 0;
    // The high, wide capsule alone: it meets the mast from some spots and not from others.
    CompareCapsule(10.0f, -10.0f, 9.0f, 13.0f);
    CompareCapsule(-10.0f, 10.0f, 9.0f, 13.0f);
    EXPECT_EQ(touching_, 1);
    EXPECT_EQ(clear_, 1);
    // The floor itself, far from anything else, and the ground beyond it.
    RaycastHit hit;
    ASSERT_TRUE(RayQuery({30.0f, 5.0f, 30.0f}, {30.0f, -3.0f, 30.0f}, Static(), hit));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_FALSE(RayQuery({45.0f, 5.0f, 45.0f}, {45.0f, -3.0f, 45.0f}, Static(), hit));
    // On the walker's spot its box is hit; off the floor's edge a capsule meets nothing.
    ASSERT_TRUE(RayQuery({-3.0f, 5.0f, -6.0f}, {-3.0f, -3.0f, -6.0f}, Static(), hit));
    EXPECT_EQ(hit.collider, walker_);
    EXPECT_FALSE(CapsuleOverlap({45.0f, 0.2f, 45.0f}, {45.0f, 1.6f, 45.0f}, 0.5f, Static()));
}

TEST_F(StaticProbes, FollowColliderThatMoveLeaveAndReturn) {
    // The walker walks off (a moving collider from now on), the block is switched off.
    walker_->transform->SetPosition({-3.0f, 1.0f, -3.0f});
    solid_.erase(walker_);
    gone_->SetEnabled(false);
    solid_.erase(gone_);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(RayQuery({-3.0f, 5.0f, -6.0f}, {-3.0f, -3.0f, -6.0f}, Static(), hit));
    EXPECT_EQ(hit.collider->name(), "Floor") << "where the walker stood";
    ASSERT_TRUE(RayQuery({5.0f, 5.0f, -9.0f}, {5.0f, -3.0f, -9.0f}, Static(), hit));
    EXPECT_EQ(hit.collider->name(), "Floor") << "where the switched-off block was";
    CompareEverywhere();

    // Back on, and a new static collider over several squares.
    gone_->SetEnabled(true);
    Solid(gone_);
    Solid(Box("Late", {-9.0f, 0.75f, 9.0f}, {7.0f, 1.5f, 2.0f}));
    Frames(1);
    ASSERT_TRUE(RayQuery({-11.0f, 5.0f, 9.0f}, {-11.0f, -3.0f, 9.0f}, Static(), hit));
    EXPECT_EQ(hit.collider->name(), "Late");
    CompareEverywhere();
}

}  // namespace phystest
