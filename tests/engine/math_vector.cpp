/*
 * Pins down the numeric rules of the vector types: how close counts as equal, what zero or tiny
 * input gives, which way angles and cross products turn, and where moves and blends stop. Cases
 * are small enough to work out by hand. A tolerance of 0 marks results that floats hold exactly,
 * and a small one allows for roots, divisions and trigonometry. Signed angles are also checked
 * against quaternion rotations, so the two conventions cannot drift apart. The SmoothDamp tests
 * feed each result and velocity into the next call.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "math_expect.h"

using namespace engine;

namespace {

TEST(Vector3, EqualityUsesTheEngineTolerance) {
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(v == v + Vector3(3e-6f, 0, 0));   // squared distance 9e-12
    EXPECT_TRUE(v == v + Vector3(0, 9e-6f, 0));   // 8.1e-11, still under 1e-10
    // The squared distance is about 1.2e-10, just over the limit, so vectors further apart than
    // 1e-5 are different.
    EXPECT_FALSE(v == v + Vector3(0, 0, 1.1e-5f));
    EXPECT_TRUE(v != v + Vector3(2e-5f, 0, 0));
}

TEST(Vector3, NormalizedGivesZeroForTinyVectors) {
    // The input has a clear direction but is too short to be scaled up, so the result is zero and
    // not (1, 0, 0). Components are compared one by one because == would also accept a tiny
    // leftover.
    const Vector3 tiny = Vector3(1e-6f, 0, 0).normalized();
    EXPECT_EQ(tiny.x, 0.0f);
    EXPECT_EQ(tiny.y, 0.0f);
    EXPECT_EQ(tiny.z, 0.0f);
    EXPECT_VEC3_NEAR(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f);
    Vector3 v(0, -5, 0);
    v.Normalize();
    EXPECT_VEC3_NEAR(v, Vector3::down, 0.0f);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
    EXPECT_EQ(Vector3(2, 3, 6).sqrMagnitude(), 49.0f);
}

TEST(Vector3, CrossFollowsLeftHandedAxes) {
    // Going round in the order right, up, forward, two neighbours give the third. Swapping the
    // operands flips the sign, as in the last line.
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back, 0.0f);
}

TEST(Vector3, AnglesAndSignedAngles) {
    struct Case {
        Vector3 from, to, axis;
        float expected;  // signed about axis
    };
    // Length does not matter (right against right * 5 is 0), and a zero vector gives 0 instead of
    // NaN.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90},
        {Vector3::forward, Vector3::left, Vector3::up, -90},
        {Vector3::forward, Vector3::down, Vector3::right, 90},
        {Vector3::right, Vector3::up, Vector3::forward, 90},
        {Vector3::right, Vector3(1, 1, 0), Vector3::forward, 45},
        {Vector3::right, Vector3::right * 5, Vector3::up, 0},
        {Vector3::zero, Vector3::up, Vector3::up, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.expected), 1e-3f);
        // The sign agrees with a positive rotation about the axis.
        if (c.expected != 0.0f) {
            // Cases of 0 degrees are left out because the zero vector has no direction: turning it
            // gives zero again, which would not match up.
            const Vector3 turned = Quaternion::AngleAxis(c.expected, c.axis) * c.from.normalized();
            EXPECT_VEC3_NEAR(turned, c.to.normalized(), 1e-5f);
        }
    }
    // Opposite vectors have a zero cross product and so no side to take a sign from; only the
    // unsigned angle is compared.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, 1e-3f);
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v(3, 4, 5);
    // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2, and
    // 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5), 1e-6f);
    // A zero axis would mean dividing by zero; instead nothing is projected and the plane version
    // keeps all of v.
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3::zero), Vector3::zero, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane(v, Vector3::zero), v, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(6, 0, -5), 0.0f);
}

TEST(Vector3, ClampMoveAndLerp) {
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0), 0.0f);

    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0), 1e-6f);
    // Only 1 is left to go, less than the step of 3, so the move ends exactly on the target. A
    // negative step, as in the next line, moves away from it.
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3), Vector3(10, 0, 0), 0.0f);
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), -2), Vector3(-2, 0, 0), 1e-6f);

    const Vector3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_VEC3_NEAR(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, 15), 1e-6f);
    // Lerp limits t to 1 and stops at b, while LerpUnclamped carries on to twice b.
    EXPECT_VEC3_NEAR(Vector3::Lerp(a, b, 2.0f), b, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::LerpUnclamped(a, b, 2.0f), b * 2.0f, 1e-5f);
    // Each component is chosen on its own, so the result can be a mix that equals neither input.
    EXPECT_VEC3_NEAR(Vector3::Min(Vector3(1, 5, -3), Vector3(2, 4, -4)), Vector3(1, 4, -4), 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Max(Vector3(1, 5, -3), Vector3(2, 4, -4)), Vector3(2, 5, -3), 0.0f);
}

TEST(Vector3, SmoothDampStopsAtTheTarget) {
    Vector3 current(0, 0, 0), velocity;
    const Vector3 target(3, -4, 0);
    for (int i = 0; i < 400; ++i) {
        // The velocity is updated in place and must be kept between calls, or the easing would
        // start from rest every step. The 400 steps make 8 s, 32 times the smoothing time.
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 50.0f);
        // Never past the target along the line of approach.
        EXPECT_LE(Vector3::Dot(current - target, target.normalized()), 1e-5f);
    }
    EXPECT_VEC3_NEAR(current, target, 1e-3f);

    // The speed limit acts on the length of the step, not per axis.
    Vector3 c2, v2;
    for (int i = 0; i < 10; ++i) {
        const Vector3 before = c2;
        // At most 2 * 0.1 = 0.2 per step, plus 1% for rounding. A limit on each axis would let
        // this diagonal move reach about 0.35.
        c2 = Vector3::SmoothDamp(c2, Vector3(100, 100, 100), v2, 0.1f, 2.0f, 0.1f);
        EXPECT_LE((c2 - before).magnitude(), 2.0f * 0.1f * 1.01f);
    }
}

TEST(Vector3, IndexingOperatorsAndConversions) {
    Vector3 v(1, 2, 3);
    v[1] = 7;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    v += Vector3::one;
    v *= 2.0f;
    EXPECT_VEC3_NEAR(v, Vector3(4, 16, 8), 0.0f);
    EXPECT_VEC3_NEAR(-v / 4.0f, Vector3(-1, -4, -2), 0.0f);

    // Written as plain initialisations, so these lines compile only while the conversions are
    // implicit. Going up fills with 0, going down drops the last component.
    const Vector3 from2 = Vector2(5, 6);
    EXPECT_VEC3_NEAR(from2, Vector3(5, 6, 0), 0.0f);
    const Vector2 to2 = Vector3(5, 6, 7);
    EXPECT_EQ(to2.x, 5.0f);
    EXPECT_EQ(to2.y, 6.0f);
    const Vector4 to4 = Vector3(1, 2, 3);
    EXPECT_EQ(to4.w, 0.0f);
    EXPECT_VEC3_NEAR(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3), 0.0f);
}

TEST(Vector2, AnglesMovesAndEquality) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, -1)), 180.0f, 1e-3f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_TRUE(Vector2::Perpendicular(Vector2::right) == Vector2::up);
    EXPECT_TRUE(Vector2::Reflect(Vector2(1, -1), Vector2::up) == Vector2(1, 1));
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 4) == Vector2(0, 4));
    // The length is 50, so both components are scaled by 5 / 50.
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(30, 40), 5) == Vector2(3, 4));
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1 + 5e-6f, 1));
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1 + 2e-5f, 1));
    EXPECT_TRUE(Vector2(2, 3) * Vector2(4, 5) == Vector2(8, 15));
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized() == Vector2::zero);

    Vector2 c, vel;
    // 6 s is 30 smoothing times, enough to settle within the tolerance of ==.
    for (int i = 0; i < 300; ++i) c = Vector2::SmoothDamp(c, Vector2(1, 2), vel, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(c == Vector2(1, 2));
}

TEST(Vector4, ArithmeticAndNormalization) {
    const Vector4 v(1, 2, 2, 4);
    // The squares add up to 1 + 4 + 4 + 16 = 25; w counts like the other components.
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_TRUE(v.normalized() == Vector4(0.2f, 0.4f, 0.4f, 0.8f));
    EXPECT_TRUE(Vector4(1e-7f, 0, 0, 0).normalized() == Vector4::zero);
    EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::one), 9.0f);
    EXPECT_TRUE(Vector4::Lerp(Vector4::zero, v, 0.5f) == v * 0.5f);
    EXPECT_TRUE(Vector4::MoveTowards(Vector4::zero, Vector4(0, 0, 0, 10), 1) == Vector4(0, 0, 0, 1));
}

}  // namespace
