#pragma once
// Seedable random numbers. Random is the process-wide generator game code uses (seeded with
// 0 at start, --seed changes it); RandomStream is the same generator as a value for
// components that want a sequence of their own. Both are for the main thread.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomStream {
public:
    // Xorshift128 state; never all zero.
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomStream(int seed = 0) { InitState(seed); }

    void InitState(int seed);
    State state() const { return state_; }
    // An all-zero state would stick at zero; it is refused and the stream keeps its state.
    bool SetState(State s);

    // The next raw 32 random bits.
    std::uint32_t NextUInt();

    // Uniform in [0, 1], both ends included.
    float value() { return UnitFromBits(NextUInt()); }
    // Uniform whole number in [min, max): max itself never comes out. min == max gives min;
    // max < min gives a number in (max, min].
    int Range(int min, int max) { return RangeFromBits(NextUInt(), min, max); }
    // Uniform in [min, max], both ends included.
    float Range(float min, float max) { return RangeFromUnit(value(), min, max); }

    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    // Uniformly distributed over all orientations.
    Quaternion rotation();

    // The mappings from raw bits, separate so that their end points can be checked directly.
    // 23 bits spread over [0, 1]: 0 gives 0.0, 0x7FFFFF gives exactly 1.0.
    static float UnitFromBits(std::uint32_t bits) { return float(bits & 0x7FFFFFu) / 8388607.0f; }
    static int RangeFromBits(std::uint32_t bits, int min, int max);
    // t = 0 gives min and t = 1 gives max exactly; the result never leaves [min, max].
    static float RangeFromUnit(float t, float min, float max);

private:
    State state_{};
};

class Random {
public:
    Random() = delete;

    static void InitState(int seed) { stream().InitState(seed); }
    static RandomStream::State state() { return stream().state(); }
    static bool SetState(RandomStream::State s) { return stream().SetState(s); }

    static float value() { return stream().value(); }
    static int Range(int min, int max) { return stream().Range(min, max); }
    static float Range(float min, float max) { return stream().Range(min, max); }
    static Vector2 insideUnitCircle() { return stream().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return stream().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return stream().onUnitSphere(); }
    static Quaternion rotation() { return stream().rotation(); }

private:
    static RandomStream& stream();
};

}  // namespace engine
