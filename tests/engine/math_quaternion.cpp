/*
 * Fixes the rotation conventions and edge cases of the quaternion type. Most checks rotate vectors
 * and compare where they land, or compare rotations with the sign ignored, because q and -q turn
 * vectors alike. Euler conversion is tested both from a table with known angles and over many
 * generated rotations, with extra weight on gimbal lock. Slerp has a stricter check: a separate
 * reference blend in this code must agree with it in every bit, both through a prepared arc and
 * through a direct call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Random.h"
#include "math_expect.h"

using namespace engine;

namespace {

// The three axes alone determine a rotation; the fourth probe mixes all components, so an error
// too small to notice on one axis can still add up.
const Vector3 kProbes[] = {Vector3::right, Vector3::up, Vector3::forward, Vector3(0.3f, -0.5f, 0.8f)};

TEST(Quaternion, PositiveTurnsFollowTheAxisConventions) {
    struct Case {
        Vector3 axis, in, out;
    };
    const Case cases[] = {
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::up, Vector3::right, Vector3::back},
        {Vector3::right, Vector3::forward, Vector3::down},
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::forward, Vector3::up, Vector3::left},
    };
    for (const Case& c : cases) {
        EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, c.axis) * c.in, c.out, 1e-6f) << "about " << c.axis;
        // The axes in the table are unit vectors, so scaling one by 90 gives Euler angles with a
        // single 90 in the matching slot. Both ways of building the turn must then agree.
        const Vector3 euler(c.axis.x * 90, c.axis.y * 90, c.axis.z * 90);
        EXPECT_VEC3_NEAR(Quaternion::Euler(euler) * c.in, c.out, 1e-6f) << "Euler " << euler;
    }
}

TEST(Quaternion, EulerTurnsZThenXThenY) {
    // Worked by hand: z +90 takes up to left, then x does nothing to left, then y +90 takes
    // left to forward. The reverse order would leave up on left.
    EXPECT_VEC3_NEAR(Quaternion::Euler(0, 90, 90) * Vector3::up, Vector3::forward, 1e-6f);
    // x +90 takes forward down; y then spins about the vertical and leaves it there.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 90, 0) * Vector3::forward, Vector3::down, 1e-6f);
    // z first: right -> up; x +90: up -> forward; y +90: forward -> right.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 90, 90) * Vector3::right, Vector3::right, 1e-6f);

    const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {80, -35, 120}, {10, 0, -90}, {200, 300, 45}};
    for (const Vector3& e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        for (const Vector3& v : kProbes) {
            // Reads from the inside out: z is applied first, then x, then y, all about fixed axes.
            // As a product this is y * x * z.
            const Vector3 byHand = Quaternion::AngleAxis(e.y, Vector3::up) *
                                   (Quaternion::AngleAxis(e.x, Vector3::right) *
                                    (Quaternion::AngleAxis(e.z, Vector3::forward) * v));
            EXPECT_VEC3_NEAR(q * v, byHand, 1e-5f) << "Euler " << e << " on " << v;
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // what eulerAngles reports
    };
    // Reported angles lie in [0, 360), so 400 comes back as 40 and -45 as 315. A pitch of 120 has
    // a twin at 180 - 120 = 60 with heading and roll both turned by 180, and that twin is the one
    // reported. 89.9 and -89.95 are close to the lock but must still keep heading and roll apart.
    // At the lock itself only a combination survives: 30 - 40 = -10 gives 350 at +90, and 30 + 40
    // = 70 at -90.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{-30, -10, -170}, {330, 350, 190}},
        {{45, 400, -45}, {45, 40, 315}},
        {{120, 0, 0}, {60, 180, 180}},     // pitch past vertical flips heading and roll
        {{89.9f, 10, 20}, {89.9f, 10, 20}},
        {{-89.95f, 200, 30}, {270.05f, 200, 30}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},      // locked: roll folds into heading (y - z)
        {{-90, 30, 40}, {270, 70, 0}},     // locked the other way: y + z
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in;
            EXPECT_LT(e[i], 360.0f) << c.in;
            // Comparing through DeltaAngle lets 359.99 count as close to 0; a plain difference
            // would fail at the wrap.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-2f)
                << "Euler " << c.in << " reports " << e << ", expected " << c.expected;
        }
        // The angles may be one of several equal descriptions, so the rebuilt rotation is checked
        // as well.
        EXPECT_SAME_ROTATION(Quaternion::Euler(e), q);
    }
}

TEST(Quaternion, EulerAnglesRoundTripForManyRotations) {
    // The fixed seed gives the same inputs in each run, so a failure can be repeated.
    RandomStream rng(1234);
    for (int i = 0; i < 2000; ++i) {
        Vector3 in(rng.Range(-180.0f, 180.0f), rng.Range(-360.0f, 360.0f), rng.Range(-360.0f, 360.0f));
        // One round in four lands within 0.01 degrees of gimbal lock, alternating between +90 and
        // -90. Uniform angles would hardly ever come that close.
        if (i % 4 == 0) in.x = (i % 8 == 0 ? 90.0f : -90.0f) + rng.Range(-0.01f, 0.01f);  // near lock
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 e = q.eulerAngles();
        for (int k = 0; k < 3; ++k) {
            // ASSERT stops at the first bad rotation, so a broken conversion does not print
            // thousands of failures.
            ASSERT_GE(e[k], 0.0f) << in;
            ASSERT_LT(e[k], 360.0f) << in;
        }
        const Quaternion back = Quaternion::Euler(e);
        // Compares rotations and not angles, since a pitch beyond 90 degrees comes back as a
        // different but equal triple.
        ASSERT_PRED_FORMAT2(mathtest::SameRotation, back, q) << "Euler " << in << " -> " << e;
        // A probe may move by 2e-5 at most, far tighter than the roughly 0.16 degrees that
        // SameRotation accepts.
        for (const Vector3& v : kProbes) ASSERT_PRED_FORMAT3(mathtest::Near3, back * v, q * v, 2e-5f);
    }
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up}, {Vector3::right, Vector3::up},  {Vector3::back, Vector3::up},
        {Vector3(1, 1, 1), Vector3::up}, {Vector3(-2, -1, 0.5f), Vector3::up},
        {Vector3::forward, Vector3::right},  // rolled onto its side
        {Vector3(0, 0, 5), Vector3(0, 3, 3)},  // up need not be perpendicular
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // The inputs include vectors that are not of unit length, and the result must still be a
        // unit quaternion.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_VEC3_NEAR(q * Vector3::forward, c.forward.normalized(), 1e-5f) << c.forward;
        // Up stays in the plane of forward and the wanted up, on its side.
        const Vector3 up = q * Vector3::up;
        // The cross product is the normal of the plane through the wanted up and forward, so a
        // zero dot keeps the resulting up in that plane. The next check rules out the upside-down
        // answer, which would pass this one.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::back) * Vector3::right, Vector3::left, 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right, 1e-6f);

    // A zero direction gives no heading, so the result falls back to identity.
    EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Looking straight along up has no defined roll; it still looks the right way.
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down, 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3(0, 7, 0)) * Vector3::forward, Vector3::up, 1e-6f);
}

TEST(Quaternion, FromToRotation) {
    // Opposite vectors have a zero cross product and so no natural axis; the code must pick a
    // perpendicular one, and whichever it picks satisfies the checks below. The last pair is
    // parallel with different lengths and must give no turn.
    const Vector3 pairs[][2] = {
        {Vector3::right, Vector3::up},         {Vector3::forward, Vector3(1, 2, 3)},
        {Vector3::forward, Vector3::back},     {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},       {Vector3(1, 1, 0), Vector3(-1, -1, 0)},
        {Vector3(0, 0, 2), Vector3(0, 0, 9)},
    };
    for (const auto& p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_VEC3_NEAR(q * p[0].normalized(), p[1].normalized(), 1e-5f) << p[0] << " -> " << p[1];
        // Reaching the target is not enough: the angle must equal the one between the vectors,
        // which rules out an added twist about the target direction.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(p[0], p[1]), 1e-2f);
    }
    EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, SlerpEndpointsClampingAndShortestPath) {
    const Quaternion a = Quaternion::AngleAxis(10, Vector3::up);
    const Quaternion b = Quaternion::AngleAxis(100, Vector3::up);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0), a);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 1), b);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, -1), a);
    // t is clamped to 0..1, so 3 ends at b. SlerpUnclamped keeps going instead: 10 + 2 * 90 = 190.
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 3), b);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(55, Vector3::up));
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(190, Vector3::up));

    // The same rotation with the other sign: still the 90 degree way, not 270.
    const Quaternion bNeg{-b.x, -b.y, -b.z, -b.w};
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, bNeg, 0.5f), Quaternion::AngleAxis(55, Vector3::up));
    // Halfway, the normalized straight blend meets the arc by symmetry, so Lerp can be compared
    // with the same 55 degrees. At other values of t the two differ.
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, bNeg, 0.5f), Quaternion::AngleAxis(55, Vector3::up));
    // Across the 180 seam: 170 to -170 passes through 180, not through 0.
    const Quaternion mid = Quaternion::Slerp(Quaternion::AngleAxis(170, Vector3::up),
                                             Quaternion::AngleAxis(-170, Vector3::up), 0.5f);
    EXPECT_VEC3_NEAR(mid * Vector3::forward, Vector3::back, 1e-5f);

    // Unit results even from non-unit inputs, and steady for nearly equal rotations.
    const Quaternion s = Quaternion::Slerp(Quaternion(0, 0, 0, 2), Quaternion(0, 2, 0, 2), 0.3f);
    EXPECT_NEAR(Quaternion::Dot(s, s), 1.0f, 1e-5f);
    // Only 0.001 degrees apart, so the sine of the angle is nearly zero and dividing by it loses
    // precision. A NaN result would fail the check as well.
    const Quaternion near = Quaternion::AngleAxis(10.001f, Vector3::up);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, near, 0.5f), Quaternion::AngleAxis(10.0005f, Vector3::up));
    const Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
}

// The blend written out with every sine, as the reference the arc form must match bit for bit
// (replays depend on it).
Quaternion SlerpBySines(Quaternion a, Quaternion b, float t) {
    // Normalizing comes before the dot product, because acos needs the cosine between unit
    // quaternions.
    a = Quaternion::Normalize(a);
    b = Quaternion::Normalize(b);
    double cosTheta = Quaternion::Dot(a, b);
    // A negative dot means the long way round. Negating b keeps its rotation and makes the blend
    // take the short arc.
    if (cosTheta < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Plain linear weights, kept when the cosine is above 0.9995, where the rotations are less
    // than about 3.6 degrees apart and sin(theta) gets small. Otherwise the sines replace them:
    // for 10 and 100 degrees theta is 45 degrees, and t = 0.5 gives both weights sin(22.5) /
    // sin(45), about 0.541.
    double wa = 1.0 - t, wb = t;
    if (cosTheta <= 0.9995) {
        const double theta = std::acos(cosTheta);
        wa = std::sin((1.0 - t) * theta) / std::sin(theta);
        wb = std::sin(double(t) * theta) / std::sin(theta);
    }
    // The sums are formed in double and narrowed to float before the final normalize. Moving the
    // narrowing, or reordering the arithmetic, can change the last bit and so the expected result.
    return Quaternion::Normalize({float(a.x * wa + b.x * wb), float(a.y * wa + b.y * wb),
                                  float(a.z * wa + b.z * wb), float(a.w * wa + b.w * wb)});
}

TEST(Quaternion, SlerpThroughAReusedArcIsBitForBitTheSineBlend) {
    // The rows cover the separate paths: the ordinary arc, the sign flip, the linear blend, the
    // initial normalize, and zeros whose sign has to survive.
    const Quaternion pairs[][2] = {
        {Quaternion::AngleAxis(10, Vector3::up), Quaternion::AngleAxis(100, Vector3::up)},
        {Quaternion::Euler(10, 20, 30), Quaternion(0.0f, -0.5f, 0.0f, -0.8660254f)},  // the other sign
        {Quaternion::AngleAxis(10, Vector3::up), Quaternion::AngleAxis(10.001f, Vector3::up)},  // straight
        {Quaternion(0, 0, 0, 2), Quaternion(0, 2, 0, 2)},  // not unit
        {Quaternion(-0.0f, 0.0f, -0.0f, 1.0f), Quaternion(0.0f, -0.3f, 0.0f, 0.9f)},  // signed zeros
    };
    // Includes a negative zero, a tiny step and values outside 0..1, as neither path under test
    // clamps t.
    const float ts[] = {0.0f, -0.0f, 1.0f, 0.25f, 0.5f, 0.999f, 1e-7f, -0.5f, 2.0f};
    for (const auto& pair : pairs) {
        // One arc serves all the t values, so this also shows that evaluating it at one t does not
        // depend on the others.
        const Quaternion::Arc arc = Quaternion::SlerpArc(pair[0], pair[1]);
        for (const float t : ts) {
            const Quaternion want = SlerpBySines(pair[0], pair[1], t);
            for (const Quaternion got : {Quaternion::Along(arc, t), Quaternion::SlerpUnclamped(pair[0], pair[1], t)}) {
                // memcmp compares the stored bits, so 0.0 and -0.0 count as different although ==
                // on floats calls them equal.
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << "t " << t << ": " << got.x << " " << got.y << " " << got.z << " " << got.w << " want " << want.x
                    << " " << want.y << " " << want.z << " " << want.w;
            }
        }
    }
}

TEST(Quaternion, AngleRotateTowardsAndInverse) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    // The extra turn is multiplied on the right, so it happens in the frame of a, and the angle
    // between a and b is 90 whatever a is. The axis is deliberately not of unit length.
    const Quaternion b = a * Quaternion::AngleAxis(90, Vector3(1, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-2f);
    EXPECT_EQ(Quaternion::Angle(a, Quaternion(-a.x, -a.y, -a.z, -a.w)), 0.0f);

    // The third argument is a limit in degrees: 10 of the 90 are used and 80 remain. With a limit
    // of 500 the turn stops at b instead of passing it.
    const Quaternion step = Quaternion::RotateTowards(a, b, 10);
    EXPECT_NEAR(Quaternion::Angle(a, step), 10.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, b), 80.0f, 1e-2f);
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 500), b);

    for (const Vector3& v : kProbes) {
        EXPECT_VEC3_NEAR(Quaternion::Inverse(a) * (a * v), v, 1e-5f);
        EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);  // b is applied first
    }
    EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity);
    // The engine's == is sign-sensitive: q and -q compare unequal.
    EXPECT_FALSE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // Starts at a value no valid result has, so an output left unwritten would show up in the
    // check.
    float angle = -1;
    Vector3 axis;
    Quaternion::AngleAxis(75, Vector3(0, 0, -3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vector3::back, 1e-5f);

    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // A zero turn has no axis of its own, so a fixed one, right, is reported rather than a
    // division by zero.
    EXPECT_VEC3_NEAR(axis, Vector3::right, 0.0f);

    // A zero axis and a zero quaternion cannot be normalized, and both must turn into identity
    // instead of NaN.
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);
    EXPECT_SAME_ROTATION(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity);
    // Dividing (0, 3, 0, 3) by its length gives about 0.7071 in y and w, the sine and cosine of 45
    // degrees, and so a full turn of 90.
    EXPECT_SAME_ROTATION(Quaternion(0, 3, 0, 3).normalized(), Quaternion::AngleAxis(90, Vector3::up));
}

}  // namespace
