/*
 * Holds the scalar math helpers to exact edge-case behaviour: wrapping, angles, rounding,
 * tolerance, clamping, powers of two and damped motion. Most tests walk a table of inputs and
 * expected results and print the failing input. The damping tests instead feed the result and
 * velocity of one step into the next, since the behaviour they check only shows over a run of
 * steps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using namespace engine;

namespace {

struct Wrap {
    float t, length, expected;
};

TEST(Mathf, RepeatWrapsNegativeAndLargeInputs) {
    // Results lie in [0, length) whatever the sign of t: -370 plus two turns of 360 gives 350, and
    // -3 with length 3 gives 0, not 3. A plain fmod would keep the minus sign.
    const Wrap cases[] = {
        {5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {-0.5f, 1, 0.5f}, {0, 3, 0},
        {370, 360, 10}, {-10, 360, 350}, {-370, 360, 350}, {720, 360, 0},
    };
    for (const Wrap& c : cases)
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << "t=" << c.t << " length=" << c.length;
}

TEST(Mathf, PingPongBouncesForNegativeTimeToo) {
    // The wave repeats every 2 * length. With length 2, 5.5 wraps to 1.5 on the rising half, while
    // 3 lies on the falling half and gives 4 - 3 = 1.
    const Wrap cases[] = {
        {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5.5f, 2, 1.5f},
        {-1, 2, 1}, {-3, 2, 1}, {-4, 2, 0}, {-0.25f, 1, 0.25f},
    };
    for (const Wrap& c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-5f) << "t=" << c.t << " length=" << c.length;
}

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    // 10 to 350 is 340 degrees up or 20 down, so -20 wins. A half turn is a tie, and both 180 and
    // -180 must report +180.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90},    {10, 350, -20},   {350, 10, 20},   {-170, 170, -20},
        {170, -170, 20}, {0, 180, 180},   {0, -180, 180},   {720, 10, 10},   {-720, -730, -10},
        {-45, -45, 0},  {1080, -1080, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-3f)
            << c.current << " -> " << c.target;

    for (float a = -1000.0f; a <= 1000.0f; a += 37.3f) {
        const float d = Mathf::DeltaAngle(0.0f, a);
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
        // The remainder is zero when d and a differ by whole turns, so this accepts d as the same
        // direction as a without repeating the wrapping formula under test.
        EXPECT_NEAR(std::remainder(double(d) - a, 360.0), 0.0, 1e-3) << "delta " << d << " for " << a;
    }
}

TEST(Mathf, AngleHelpersGoTheShortWayRound) {
    // The result is not wrapped back into [0, 360): 350 plus half of the 20 degree turn is 360,
    // not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);  // t is clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The 20 degrees left are less than the step of 30, so the target comes back as it was given,
    // 10 rather than 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(-170, 170, 5), -175.0f, 1e-4f);
}

TEST(Mathf, RoundHalvesToEven) {
    struct Case {
        float in;
        int expected;
    };
    // 0.49999997 is the largest float below 0.5. Adding 0.5 to it in float rounds to 1, so a
    // floor(x + 0.5) version would return 1 here. Near 2^23 floats are 0.5 apart, the last range
    // where a half can be stored at all: 8388607.5 goes to the even 8388608, and 8388606.5 down to
    // 8388606.
    const Case cases[] = {
        {0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
        {2.4f, 2},  {2.6f, 3},   {-2.6f, -3}, {-2.4f, -2}, {0.0f, 0},  {0.49999997f, 0},
        {8388607.5f, 8388608},   {8388606.5f, 8388606},   {-8388607.5f, -8388608},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), float(c.expected)) << c.in;
    }
}

TEST(Mathf, FloatToIntConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    // Converting an out-of-range float or a NaN to int is undefined behaviour in C++, so these
    // inputs must be caught before the cast: large values stop at the int limits and NaN becomes
    // 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(2147483520.0f), 2147483520);  // the largest float below 2^31
}

TEST(Mathf, ApproximatelyUsesRelativeAndTinyAbsoluteTolerance) {
    struct Case {
        float a, b;
        bool expected;
    };
    // At 1e6 a gap of 0.5 passes and 2 fails, while at 1 a gap of 0.00001 already fails, so the
    // tolerance grows with the values. Against zero it shrinks to a tiny absolute bound that
    // admits Epsilon but not 1e-40.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true},   {1.0f, 1.00001f, false}, {0.0f, Mathf::Epsilon, true},
        {0.0f, 1e-40f, false},        {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
        {-1.0f, -1.0f - 1e-7f, true}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Mathf, ClampLerpAndSign) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp(2.5f, 0.0f, 3.0f), 2.5f);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    // Mixed int and float arguments take the float overloads.
    EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min(3, -7), -7);
    EXPECT_EQ(Mathf::Abs(-4), 4);
    EXPECT_EQ(Mathf::Clamp01(1.1f), 1.0f);

    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A reversed range works too: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);  // empty range

    // Sign has no zero result; both zeros count as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

    EXPECT_EQ(Mathf::Min({3.0f, -2.0f, 7.0f}), -2.0f);
    EXPECT_EQ(Mathf::Max({-3.0f, -2.0f, -7.0f}), -2.0f);
    EXPECT_EQ(Mathf::Max({4, 9, 1}), 9);
    // An empty list has no smallest element, and the agreed answer is 0.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);

    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);  // no overshoot
    EXPECT_EQ(Mathf::MoveTowards(0, 10, -3), -3.0f);  // negative delta moves away
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 2.0f), 4.0f);
}

TEST(Mathf, ClosestPowerOfTwo) {
    struct Case {
        int in, expected;
    };
    // Ties go up: 3, 6 and 96 lie midway between two powers and take the larger, while 95 drops to
    // 64. Inputs of zero or less give 0. INT_MAX is nearest to 2^31, which an int cannot hold, so
    // it stays at 2^30.
    const Case cases[] = {
        {-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {96, 128}, {95, 64},
        {1000, 1024}, {1 << 30, 1 << 30}, {INT_MAX, 1 << 30},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.expected) << c.in;
    EXPECT_EQ(Mathf::NextPowerOfTwo(513), 1024);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // Zero needs its own check, because the usual n & (n - 1) test would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

TEST(Mathf, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float current = 0.0f, velocity = 0.0f;
    float previous = current;
    // 600 steps of 1/60 s make 10 seconds, over 30 times the smoothing time of 0.3. The velocity
    // is carried from call to call by reference; resetting it would restart the motion at each
    // step.
    for (int i = 0; i < 600; ++i) {
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_LE(current, 10.0f);
        EXPECT_GE(current, previous);  // approaches monotonically
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroTimeStep) {
    float current = 0.0f, velocity = 0.0f;
    const float dt = 0.1f;
    for (int i = 0; i < 20; ++i) {
        const float before = current;
        current = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.1f, 5.0f, dt);
        // A top speed of 5 over 0.1 s allows 0.5 per step; the factor 1.01 leaves room for float
        // rounding.
        EXPECT_LE(current - before, 5.0f * dt * 1.01f) << "step " << i;
    }

    float v = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, v, 0.5f, Mathf::Infinity, 0.0f), 3.0f);
    // With a time step of 0, deriving the velocity as distance / time would give NaN and spoil
    // later steps.
    EXPECT_TRUE(std::isfinite(v));

    float av = 0.0f;
    const float a = Mathf::SmoothDampAngle(350.0f, 10.0f, av, 0.2f, Mathf::Infinity, 0.05f);
    EXPECT_GT(a, 350.0f);  // moves up through 360, not down through 180
}

}  // namespace
