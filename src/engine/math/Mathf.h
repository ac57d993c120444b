#pragma once
// Scalar helpers with the rules game scripts were written against: degrees for angles,
// clamped lerps, round half to even, and the engine's tolerance for Approximately.
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// The smallest positive float (a denormal), as the engine defines it.
inline constexpr float Epsilon = 1.401298E-45f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// The int overloads below are picked only when every argument is an int, so that mixed
// calls such as Clamp(speed, 0, 1) use the float version as the scripts expect.
template <typename T>
concept ExactlyInt = std::same_as<T, int>;

inline float Abs(float f) { return std::fabs(f); }
template <ExactlyInt T>
T Abs(T v) { return v < 0 ? -v : v; }
inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float p) { return std::exp(p); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float f) { return std::sin(f); }
inline float Cos(float f) { return std::cos(f); }
inline float Tan(float f) { return std::tan(f); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Round half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
float Round(float f);

// Float to int without undefined behaviour: NaN gives 0, out-of-range values saturate.
int SaturateToInt(float f);
inline int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
inline int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
inline int RoundToInt(float f) { return SaturateToInt(Round(f)); }

// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
template <ExactlyInt T>
T Min(T a, T b) { return a < b ? a : b; }
template <ExactlyInt T>
T Max(T a, T b) { return a > b ? a : b; }
// An empty list gives 0.
float Min(std::initializer_list<float> values);
float Max(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
int Max(std::initializer_list<int> values);

inline float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
template <ExactlyInt T>
T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Loops t into [0, length]: Repeat(-1, 3) == 2.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// Lerp that goes the short way round the circle (degrees).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to, t clamped.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8)
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Critically damped spring towards target; never overshoots. currentVelocity carries state
// between calls. smoothTime is roughly the time to reach the target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// Powers of two for texture sizes. Values <= 0 give 0; ties go up (3 -> 4, 6 -> 8).
int ClosestPowerOfTwo(int value);
int NextPowerOfTwo(int value);
inline bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace engine::Mathf
