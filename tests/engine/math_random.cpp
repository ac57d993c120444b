/*
 * Checks the engine's seeded random numbers at three levels: the raw 32-bit words of a stream, the
 * pure functions that map given bits to an int or a float, and the values and shapes drawn from a
 * stream. The mapping tests feed in chosen bits, so an edge case never depends on a lucky seed.
 * The sampling tests fix their seeds, so a statistical limit gives the same verdict on every run.
 * The global generator is shared state, so its test seeds it first and compares it with a local
 * stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/platform/Random.h"

using namespace engine;

namespace {

TEST(Random, SeedFixesTheSequence) {
    // Pinned so recorded seeded runs keep playing the same way.
    struct Case {
        int seed;
        std::uint32_t first[3];
    };
    const Case cases[] = {
        {0, {0x714ac516u, 0x714ac336u, 0x215638c0u}},
        {42, {0xf3001c1bu, 0xae3578fau, 0x6556926bu}},
        {-1, {0x0695a888u, 0x56897250u, 0x1235af23u}},
    };
    for (const Case& c : cases) {
        RandomStream s(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(s.NextUInt(), expected) << "seed " << c.seed;
    }

    // Equal seeds must agree on every draw, while the neighbouring seed 100 must give another
    // sequence. With 1000 possible values a chance match is expected about 0.1 times in 100 draws,
    // so asking for more than 90 differences leaves ample room.
    RandomStream a(99), b(99), other(100);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        if (va != other.Range(0, 1000)) ++differences;
    }
    EXPECT_GT(differences, 90);
    EXPECT_TRUE(RandomStream().state() == RandomStream(0).state());
}

TEST(Random, GlobalGeneratorFollowsInitState) {
    Random::InitState(7);
    RandomStream mirror(7);
    // Each draw advances the state, so both sides must make the same calls in the same order.
    // Mixing int and float draws also shows that the two kinds use up the state alike.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(-50, 50), mirror.Range(-50, 50));
        EXPECT_EQ(Random::value(), mirror.value());
    }
    // Taken before the draw: putting it back must replay that same draw.
    const RandomStream::State saved = Random::state();
    const float next = Random::Range(0.0f, 10.0f);
    ASSERT_TRUE(Random::SetState(saved));
    EXPECT_EQ(Random::Range(0.0f, 10.0f), next);
    EXPECT_FALSE(Random::SetState({0, 0, 0, 0}));  // would get stuck at zero
    EXPECT_FALSE((Random::state() == RandomStream::State{0, 0, 0, 0}));
}

TEST(Random, IntRangeMapping) {
    struct Case {
        std::uint32_t bits;
        int min, max, expected;
    };
    // The results are min plus bits modulo the span: 0xFFFFFFFF is 4294967295, which leaves 5 for
    // a span of 10. With max below min the remainder is subtracted: bits 1 in [5, 2) gives 5 - 1 =
    // 4. Equal bounds have a span of 0 and return min.
    const Case cases[] = {
        {0, 0, 10, 0},        {9, 0, 10, 9},        {10, 0, 10, 0},      {0xFFFFFFFFu, 0, 10, 5},
        {123, 5, 5, 5},       {0, -3, 3, -3},       {5, -3, 3, 2},
        // max below min: values in (max, min]
        {0, 5, 2, 5},         {1, 5, 2, 4},         {2, 5, 2, 3},        {3, 5, 2, 5},
        // the full int span must not overflow
        {0xFFFFFFFEu, INT_MIN, INT_MAX, INT_MAX - 1},
        {0xFFFFFFFFu, INT_MIN, INT_MAX, INT_MIN},
        {0xFFFFFFFEu, INT_MAX, INT_MIN, INT_MIN + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomStream::RangeFromBits(c.bits, c.min, c.max), c.expected)
            << "bits " << c.bits << " in [" << c.min << ", " << c.max << ")";

    const int spans[][2] = {{0, 1}, {0, 7}, {-4, 4}, {10, 3}, {INT_MAX - 2, INT_MAX}};
    for (const auto& s : spans)
        for (std::uint32_t bits = 0; bits < 2000; ++bits) {
            const int v = RandomStream::RangeFromBits(bits, s[0], s[1]);
            if (s[0] < s[1]) {
                ASSERT_GE(v, s[0]);
                ASSERT_LT(v, s[1]);
            } else {
                ASSERT_GT(v, s[1]);
                ASSERT_LE(v, s[0]);
            }
        }
}

TEST(Random, IntRangeNeverReturnsMaxButCoversTheRest) {
    RandomStream s(5);
    // The asserts in the loop must stay ahead of the increment, because v is used as an index.
    std::vector<int> counts(4, 0);
    for (int i = 0; i < 4000; ++i) {
        const int v = s.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
    }
    for (int v = 0; v < 3; ++v) EXPECT_GT(counts[v], 1200) << v;  // about 1333 each
}

TEST(Random, FloatMappingReachesBothEnds) {
    EXPECT_EQ(RandomStream::UnitFromBits(0), 0.0f);
    // The top is included here, unlike in the int range: 8388607, all 23 low bits set, has to land
    // on exactly 1.
    EXPECT_EQ(RandomStream::UnitFromBits(0x7FFFFFu), 1.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);  // only the low 23 bits count
    EXPECT_EQ(RandomStream::UnitFromBits(0xFF800000u), 0.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0x7FFFFEu), 1.0f);
    EXPECT_GT(RandomStream::UnitFromBits(1), 0.0f);

    const float ranges[][2] = {{0.1f, 0.7f}, {-5, 5}, {3, -2}, {1e-3f, 1e6f}, {2, 2}};
    for (const auto& r : ranges) {
        // The ends are compared exactly, because rounding in an interpolation could miss the
        // second bound by a little.
        EXPECT_EQ(RandomStream::RangeFromUnit(0, r[0], r[1]), r[0]);
        EXPECT_EQ(RandomStream::RangeFromUnit(1, r[0], r[1]), r[1]);
        const float lo = std::min(r[0], r[1]), hi = std::max(r[0], r[1]);
        // The step of 4099 takes 2047 samples across the 23-bit range instead of all 8388608.
        for (std::uint32_t bits = 0; bits <= 0x7FFFFFu; bits += 4099) {
            const float v = RandomStream::RangeFromUnit(RandomStream::UnitFromBits(bits), r[0], r[1]);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, ValuesAndShapesStayInsideTheirBounds) {
    RandomStream s(2024);
    double sum = 0;
    Vector3 sphereSum;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        const float v = s.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;

        ASSERT_LE(s.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(s.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        const Vector3 on = s.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sphereSum += on;
        const Quaternion q = s.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);

        const float f = s.Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
    }
    // The mean of 5000 uniform draws strays by about 0.004 (0.289 / sqrt(5000)), so 0.02 is
    // roughly five deviations.
    EXPECT_NEAR(sum / n, 0.5, 0.02);
    EXPECT_LT((sphereSum / float(n)).magnitude(), 0.05f);  // no favoured direction
}

}  // namespace
