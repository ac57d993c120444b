// Ray casts: nearest against all hits, lengths, layer masks, triggers, activation, shapes.
#include <algorithm>
#include <functional>
#include <map>

#include "PhysicsFixture.h"

namespace phystest {

using namespace engine;

namespace {

// Distances of RaycastAll's hits by object name (the order is not guaranteed).
std::map<std::string, float> ByName(const std::vector<RaycastHit>& hits) {
    std::map<std::string, float> out;
    // Hits whose colliders share a name fall into one entry, so the map's size counts hits only
    // while the names differ.
    for (const RaycastHit& h : hits) out[h.collider->name()] = h.distance;
    return out;
}

}  // namespace

// The boxes stand on layers 0, 8 and 9 in order of distance, so a layer mask alone decides which
// of them is nearest and how many are hit.
class Raycasts : public PhysicsTest {
protected:
    // Unit boxes straight ahead along +z at 5, 10 and 15: near faces at 4.5, 9.5, 14.5.
    void SetUp() override {
        PhysicsTest::SetUp();
        near_ = Box("Near", {0, 0, 5});
        mid_ = Box("Mid", {0, 0, 10}, Vector3::one, 8);
        far_ = Box("Far", {0, 0, 15}, Vector3::one, 9);
    }
    BoxCollider *near_ = nullptr, *mid_ = nullptr, *far_ = nullptr;
};

TEST_F(Raycasts, NearestHitAndEveryHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    // With no body involved, the hit's transform is the collider's own; on a body it is the
    // body's, as the car test below checks.
    EXPECT_EQ(hit.transform, near_->transform);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // Normals point out of the face that was hit, so against a ray along +z the near face gives
    // -1.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Not normalised on purpose: the length of the direction must not matter.
    const auto all = ByName(Physics::RaycastAll({0, 0, 0}, {0, 0, 3}));
    // Distances stay in world units: measured in multiples of the direction given, the first would
    // come out as 4.5 / 3 = 1.5.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all.at("Near"), 4.5f, 1e-3f);
    EXPECT_NEAR(all.at("Mid"), 9.5f, 1e-3f);
    EXPECT_NEAR(all.at("Far"), 14.5f, 1e-3f);

    // From the far side the nearest is the other end, from a point between them the middle one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    // Coming from z = 30, the first face met is Far's back at 15.5, whose normal points along +z
    // towards the ray's origin.
    EXPECT_EQ(hit.collider, far_);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 7}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, mid_);
    // The origin lies past Near, which ends at z = 5.5, and Mid's face is at 9.5, so 9.5 - 7 =
    // 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Rays that miss, point away or have no direction find nothing.
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::zero).empty());
}

TEST_F(Raycasts, LengthLimitsBothKinds) {
    struct Case {
        float maxDistance;
        std::size_t hits;
    };
    // The lengths fall between the faces at 4.5, 9.5 and 14.5: 4.0 stops short of Near, while 10.0
    // passes Mid's face but not Far's. Zero and negative lengths find nothing, and do not mean
    // unlimited.
    for (const Case& c : {Case{4.0f, 0}, Case{4.6f, 1}, Case{10.0f, 2}, Case{2000.0f, 3}, Case{Physics::kInfinity, 3},
                          Case{0.0f, 0}, Case{-5.0f, 0}}) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance).size(), c.hits);
        // The single cast must agree with the full one: it reports a hit exactly when the list is
        // not empty.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance), c.hits > 0);
    }
}

TEST_F(Raycasts, LayerMasks) {
    struct Case {
        const char* what;
        int mask;
        const char* nearest;  // null: no hit
        std::size_t all;
    };
    // Bit n of a mask lets layer n through, so ~1 clears only bit 0 and leaves Mid and Far, two
    // hits with Mid the nearer.
    const Case cases[] = {
        {"all layers", Physics::AllLayers, "Near", 3},
        {"default layer only", 1 << 0, "Near", 1},
        {"layer 8 only", 1 << 8, "Mid", 1},
        {"layers 8 and 9", (1 << 8) | (1 << 9), "Mid", 2},
        {"layer 9 only", 1 << 9, "Far", 1},
        {"everything but the default layer", ~1, "Mid", 2},
        {"nothing", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask);
        EXPECT_EQ(found, c.nearest != nullptr);
        // The expectation above does not end the test when it fails, so the null name has to be
        // kept out of the string comparison here.
        if (found && c.nearest) EXPECT_EQ(hit.collider->name(), c.nearest);
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask).size(), c.all);
    }
    // A layer change at run time counts at once; "Ignore Raycast" is left out unless asked for.
    near_->gameObject->layer = 2;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mid_);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider, near_);
}

TEST_F(Raycasts, TriggersAreHitUnlessLeftOut) {
    // The zone's face at z = 1.5 lies in front of Near's at 4.5, so the zone is the nearest hit
    // whenever triggers count.
    BoxCollider* zone = Box("Zone", {0, 0, 2});
    zone->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 4u);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near_);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              3u);

    // The global switch decides for queries that do not say, and only for those.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    // An explicit Collide wins over the switch, which is still off at this point.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);

    // A collider made a trigger at run time changes with the next frame.
    Physics::queriesHitTriggers = true;
    near_->isTrigger = true;
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    // The zone and Near are both triggers by now, so a cast that ignores triggers passes through
    // two boxes before it reaches Mid.
    EXPECT_EQ(hit.collider, mid_);
}

TEST_F(Raycasts, OnlyActiveEnabledCollidersTakePart) {
    // Asks on all layers, so a change in the answer comes from activity or destruction and not
    // from a mask. A miss gives "none", which keeps the null collider from being read.
    auto nearest = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers) ? hit.collider->name()
                                                                                     : std::string("none");
    };
    EXPECT_EQ(nearest(), "Near");
    // No frame runs between the switches and the casts in this test, so activity and enabling must
    // reach the queries at once.
    near_->gameObject->SetActive(false);
    EXPECT_EQ(nearest(), "Mid");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers).size(), 2u);
    near_->gameObject->SetActive(true);
    EXPECT_EQ(nearest(), "Near");

    near_->SetEnabled(false);
    EXPECT_EQ(nearest(), "Mid");
    near_->SetEnabled(true);
    EXPECT_EQ(nearest(), "Near");

    // Deactivating a parent takes the children's colliders out too.
    GameObject* holder = Object("Holder");
    // The child's face at z = 0.5 hides Near, so Near coming back as the nearest shows that the
    // child's collider has left.
    BoxCollider* child = Box("Child", {0, 0, 1});
    child->transform->SetParent(holder->transform());
    EXPECT_EQ(nearest(), "Child");
    holder->SetActive(false);
    EXPECT_EQ(nearest(), "Near");

    // Destroy gets a frame to take effect, whereas DestroyImmediate below is followed by a cast
    // straight away.
    Object::Destroy(near_->gameObject);
    Frames(1);
    EXPECT_EQ(nearest(), "Mid");
    // Only the collider component goes here, not its object, and that alone must open the way to
    // Far.
    Object::DestroyImmediate(mid_);
    EXPECT_EQ(nearest(), "Far");
}

TEST_F(Raycasts, CollidersFollowTheirTransforms) {
    near_->transform->SetPosition({0, 0, 3});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Moved out of the way (turned, then slid aside), and moving again later.
    near_->transform->SetPosition({5, 0, 3});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mid_);
    near_->transform->SetPosition({0, 0, 1});
    // SyncTransforms takes the place of a frame: the moved box must be found at its new position
    // without a physics step.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);

    // Following a moving parent.
    GameObject* carrier = Object("Carrier", {20, 0, 0});
    near_->transform->SetParent(carrier->transform(), false);
    // Set after parenting, so it counts from the carrier: the box stands at (20, 0, 2) in the
    // world.
    near_->transform->SetLocalPosition({0, 0, 2});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    // Only the parent moves. The box ends at z = 4 + 2 = 6, so its near face is at 5.5 although
    // its own local position never changed.
    carrier->transform()->SetPosition({20, 0, 4});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(Raycasts, ShapesAndScale) {
    struct Case {
        const char* what;
        std::function<Collider*(GameObject*)> make;
        Vector3 scale;
        float top;  // where a ray from high above meets the shape (the object is at the origin)
    };
    // The tops are the shapes' default sizes times the scale: the box scaled by 3 reaches 0.5 * 3
    // = 1.5. A sphere stays round and takes the largest axis, so {1, 1, 4} gives 0.5 * 4 = 2 even
    // in y.
    const Case cases[] = {
        {"box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, Vector3::one, 0.5f},
        {"box scaled", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 3, 1}, 1.5f},
        {"box with a centre",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             // Centre and size are both in the object's own space, so the scale of 2 applies to
             // their sum: (1 + 2 / 2) * 2 = 4.
             b->center = {0, 1, 0};
             b->size = {1, 2, 1};
             return b;
         },
         {1, 2, 1}, 4.0f},
        {"sphere", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, Vector3::one, 0.5f},
        {"sphere takes the largest scale", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, {1, 1, 4}, 2.0f},
        {"capsule upright", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); }, Vector3::one, 1.0f},
        {"capsule lying along x",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             // Direction 0 lays the capsule's axis along x, so its top is the radius, 0.5, instead
             // of the 1.0 of the upright one.
             c->direction = 0;
             return c;
         },
         Vector3::one, 0.5f},
        {"mesh plane",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->mesh = "Plane";
             return m;
         },
         {0.1f, 1, 0.1f}, 0.0f},
        {"mesh cube", [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->mesh = "Cube";
             return m;
         },
         {2, 2, 2}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Object(c.what);
        // The scale is in place before the collider is added, so the shape has to take it into
        // account when it is made.
        go->transform()->SetLocalScale(c.scale);
        Collider* col = c.make(go);
        RaycastHit hit;
        // Just off the centre: off the mesh's vertices, on the round shapes' tops within 1e-3.
        ASSERT_TRUE(Physics::Raycast({0.013f, 50, 0.017f}, Vector3::down, hit));
        EXPECT_EQ(hit.collider, col);
        // The ray is about 0.021 off the centre. On a sphere of radius 0.5 that lowers the hit by
        // 0.021 * 0.021 / (2 * 0.5), roughly 0.0005, well within the tolerance.
        EXPECT_NEAR(hit.point.y, c.top, 2e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-2f);
        EXPECT_NEAR(col->bounds().max().y, c.top, 2e-3f);
        // The collider's own ray test sees it alone.
        ASSERT_TRUE(col->Raycast(Ray({0.013f, 50, 0.017f}, Vector3::down), hit, 100.0f));
        EXPECT_NEAR(hit.point.y, c.top, 2e-3f);
        // Each case stands at the origin, so a leftover would spoil the next: the box reaching up
        // to 4 would hide the sphere of radius 0.5.
        Object::DestroyImmediate(go);
    }
}

TEST_F(Raycasts, BoundsFollowCentreScaleAndActivity) {
    BoxCollider* box = Box("Sized", {10, 0, 0}, {2, 1, 1});
    box->center = {0, 1, 0};
    box->transform->SetLocalScale({1, 2, 1});
    // Read without a frame after the changes. The centre is 1 * 2 = 2 up, and the extents are half
    // of size times scale: 2 * 1 / 2 in x, 1 * 2 / 2 in y and 1 / 2 in z.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.extents.z, 0.5f, 1e-3f);
    box->gameObject->SetActive(false);
    b = box->bounds();
    // An inactive collider has no extent at all; it does not keep its last bounds.
    EXPECT_EQ(b.extents, Vector3::zero);
}

TEST_F(Raycasts, HitsOnBodiesNameTheColliderAndTheBody) {
    // A body made of two boxes, and a collider on a child of it.
    GameObject* car = Object("Car", {0, 0, 30});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // Front and roof sit on the same object, so the checks compare collider pointers; a name could
    // not tell the two apart.
    auto* front = car->AddComponent<BoxCollider>();
    front->center = {0, 0, -1};
    auto* roof = car->AddComponent<BoxCollider>();
    roof->center = {0, 2, 0};
    GameObject* flag = Object("Flag", {}, car);
    flag->transform()->SetLocalPosition({0, 4, 0});
    auto* flagBox = flag->AddComponent<BoxCollider>();

    struct Case {
        Vector3 origin;
        Collider* expected;
        float distance;
    };
    // The rays run at heights 0, 2 and 4, one for each part. Front is centred at z = 29 with its
    // face at 28.5, hence 28.5 - 20 = 8.5; the other two have theirs at 29.5.
    for (const Case& c : {Case{{0, 0, 20}, front, 8.5f}, Case{{0, 2, 20}, roof, 9.5f}, Case{{0, 4, 20}, flagBox, 9.5f}}) {
        SCOPED_TRACE(c.expected->name());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(hit.rigidbody, rb);
        // The transform is the body's even when the flag on the child object was hit; only the
        // collider tells which part it was.
        EXPECT_EQ(hit.transform, car->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    EXPECT_EQ(front->attachedRigidbody(), rb);
    EXPECT_EQ(flagBox->attachedRigidbody(), rb);

    // One part switched off leaves the others in place.
    front->SetEnabled(false);
    RaycastHit hit;
    // At height 0 front was the only part in the way, so with it off the ray runs its 20 units to
    // z = 40 without a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit, 20.0f));
    ASSERT_TRUE(Physics::Raycast({0, 2, 20}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, roof);
    // Without the body the parts stay as plain colliders.
    Object::DestroyImmediate(rb);
    ASSERT_TRUE(Physics::Raycast({0, 2, 20}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, roof);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, car->transform());
}

TEST_F(Raycasts, OverlapsAndSphereCasts) {
    // The sphere spans z = 4.5 to 10.5. Near ends at 5.5 and Mid begins at 9.5, both 2 away from
    // the centre, while Far begins 7 away.
    const auto around = Physics::OverlapSphere({0, 0, 7.5f}, 3.0f);
    std::vector<std::string> names;
    for (Collider* c : around) names.push_back(c->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mid", "Near"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 7.5f}, 3.0f, Physics::AllLayers));
    // With radius 1 the sphere covers only z = 6.5 to 8.5, inside the gap between Near and Mid.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 7.5f}, 1.0f, Physics::AllLayers));
    EXPECT_TRUE(Physics::CheckCapsule({0, -3, 5}, {0, 3, 5}, 0.2f, Physics::AllLayers));
    // At x = 2 the capsule reaches in no further than 1.8, clear of Near's side at 0.5.
    EXPECT_FALSE(Physics::CheckCapsule({2, -3, 5}, {2, 3, 5}, 0.2f, Physics::AllLayers));

    // A fat ray touches a box that a thin one passes by.
    RaycastHit hit;
    // The ray passes Near's side at x = 0.5 with 0.3 to spare, while a sphere of radius 0.5
    // reaches in to 0.3 and touches. The length of 6 keeps Mid out of both casts.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 6.0f));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 6.0f));
    EXPECT_EQ(hit.collider, near_);
}

}  // namespace phystest
