#include "engine/platform/Random.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

void RandomStream::InitState(int seed) {
    // Spread one 32-bit seed over the four words (the multiplier of the classic Mersenne
    // Twister seeding); the +1 keeps the state away from all zeros.
    constexpr std::uint32_t kMul = 1812433253u;
    state_.s0 = static_cast<std::uint32_t>(seed);
    state_.s1 = state_.s0 * kMul + 1u;
    state_.s2 = state_.s1 * kMul + 1u;
    state_.s3 = state_.s2 * kMul + 1u;
}

bool RandomStream::SetState(State s) {
    if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) return false;
    state_ = s;
    return true;
}

std::uint32_t RandomStream::NextUInt() {
    // Marsaglia's xorshift128.
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

int RandomStream::RangeFromBits(std::uint32_t bits, int min, int max) {
    // Widen first: max - min can exceed the int range.
    const std::int64_t lo = min, hi = max;
    if (lo < hi) return static_cast<int>(lo + bits % static_cast<std::uint32_t>(hi - lo));
    if (lo > hi) return static_cast<int>(lo - bits % static_cast<std::uint32_t>(lo - hi));
    return min;
}

float RandomStream::RangeFromUnit(float t, float min, float max) {
    // Weighted sum rather than min + (max - min) * t so both ends come out exactly.
    const float v = t * max + (1.0f - t) * min;
    const float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
    return Mathf::Clamp(v, lo, hi);
}

Vector2 RandomStream::insideUnitCircle() {
    // sqrt of the radius keeps the density even over the area.
    const float angle = value() * 2.0f * Mathf::PI;
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 RandomStream::onUnitSphere() {
    // Uniform height on the axis gives uniform area on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomStream::insideUnitSphere() {
    const Vector3 dir = onUnitSphere();
    return dir * std::cbrt(value());
}

Quaternion RandomStream::rotation() {
    // Shoemake's uniform random rotation from three uniform numbers.
    const float u1 = value(), u2 = value(), u3 = value();
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    const float t2 = 2.0f * Mathf::PI * u2, t3 = 2.0f * Mathf::PI * u3;
    return Quaternion(a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)).normalized();
}

RandomStream& Random::stream() {
    static RandomStream s(0);
    return s;
}

}  // namespace engine
