/*
 * Implements the scalar helpers that are too long for the header: rounding, saturating conversion,
 * list minimum and maximum, damped motion and powers of two. The functions keep no state;
 * SmoothDamp's velocity lives with the caller, who must pass the same variable back on each step.
 */
#include "engine/math/Mathf.h"

#include <cstdint>

namespace engine::Mathf {

float Round(float f) {
    // Infinity has to leave here: subtracting its floor from itself would give NaN below.
    if (!std::isfinite(f)) return f;
    const float down = std::floor(f);
    const float frac = f - down;  // exact for floats: both lie in the same binade or below
    if (frac < 0.5f) return down;
    if (frac > 0.5f) return down + 1.0f;
    // Exactly half: pick the even neighbour.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; anything at or above it does not fit.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    // -2^31 itself fits an int and equals the minimum, so including it here changes nothing.
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

namespace {
template <typename T, typename Better>
T Pick(std::initializer_list<T> values, Better better) {
    if (values.size() == 0) return T(0);
    // Seeded from the list rather than from 0, so Max({-3, -1}) gives -1. On ties the earlier
    // value stays.
    T best = *values.begin();
    for (T v : values)
        if (better(v, best)) best = v;
    return best;
}
}  // namespace

float Min(std::initializer_list<float> values) {
    return Pick(values, [](float a, float b) { return a < b; });
}
float Max(std::initializer_list<float> values) {
    return Pick(values, [](float a, float b) { return a > b; });
}
int Min(std::initializer_list<int> values) {
    return Pick(values, [](int a, int b) { return a < b; });
}
int Max(std::initializer_list<int> values) {
    return Pick(values, [](int a, int b) { return a > b; });
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Critically damped spring, integrated with a rational approximation of exp(-omega*dt).
    smoothTime = Max(0.0001f, smoothTime);
    // A shorter smoothTime makes a stiffer spring; the floor on smoothTime above keeps this
    // division finite.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;

    // Limits the distance the spring sees, which caps its speed; the target is then moved to match
    // the shortened distance, hence the saved original for the overshoot test.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Do not pass the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Clearing the velocity lets the next call start from rest instead of carrying on past the
        // target.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Moves the target to the turn nearest current: from 350 to 10 the difference is 20, so the
    // spring aims at 370. The result is therefore not wrapped into 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;  // 2^31 does not fit an int
    // Subtracting 1 first makes exact powers map to themselves. The shifts then fill every bit
    // below the highest one: 5 becomes 4, then 7, and adding 1 gives 8.
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int prev = next >> 1;
    // prev is 0 only for value 1, which returns next = 1. For 5 the distances are 1 and 3, so 4
    // wins.
    if (prev > 0 && value - prev < next - value) return prev;
    return next;
}

}  // namespace engine::Mathf
