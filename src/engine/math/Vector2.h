/*
 * Supplies the two-float value type with its arithmetic, tolerant comparison, blending, stepping
 * and angle helpers. The length-based operations build on sqrMagnitude(), and many compare squares
 * first so that a square root is taken only when a result needs it. Static helpers return a new
 * vector, while Set, Normalize, the member Scale and the compound operators change the object in
 * place. Everything is inline except SmoothDamp, which runs through a template in Vector.cpp
 * shared with Vector3 and leaves its running state with the caller.
 */
#pragma once
// 2D vector for screen points, UI sizes and stick axes.
#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // kEpsilon bounds a single length, in normalized(). kEpsilonNormalSqrt bounds the product of
    // two lengths, in Angle(), so it is far smaller: two vectors of length 1e-6 have product 1e-12
    // and still yield an angle.
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here because Vector2 is incomplete inside its own body; the values follow
    // after the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    // Index 0 is x, 1 is y; other indices are a programming error.
    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    // Returns a copy, so assigning through an index works only on a non-const vector.
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    void Set(float x_, float y_) { x = x_; y = y_; }

    // Needs no square root; to test against a length limit, compare with the square of that limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the vector is too short to have a direction.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > kEpsilon ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    void Scale(Vector2 s) { x *= s.x; y *= s.y; }

    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    // Scalar-first form, which SmoothDampVector relies on for omega * change.
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise, as the engine allows for 2D vectors.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    // Equal when closer than about 1e-5.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
    // Tolerant equality is not transitive: x values 0, 8e-6 and 1.6e-5 match pairwise as
    // neighbours, but the first and last differ. Don't use it for hashing or ordering.
    friend bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float SqrMagnitude(Vector2 v) { return v.sqrMagnitude(); }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Normalize(Vector2 v) { return v.normalized(); }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // The vector turned 90 degrees counter-clockwise.
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Flips the part along inNormal, which must have unit length. (1, -1) against (0, 1) has dot
    // -1, so twice the normal is added, giving (1, 1). Negating the normal changes nothing.
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Scales both components alike to keep the direction: (6, 8) limited to 5 has sq 100,
        // factor 0.5 and result (3, 4). A zero vector never gets here, so sq is not 0 in the
        // division.
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 to = target - current;
        const float sq = to.sqrMagnitude();
        // Returning target itself within reach makes repeated calls land on it exactly, and the
        // zero test prevents a division by zero below. A negative delta skips the reach test and
        // moves away from target.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to) {
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the cosine slightly beyond 1, where acos would return NaN, hence the
        // clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z part of the cross product: (1, 0) to (0, 1) gives 1 and so
        // +90, and swapping them gives -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // currentVelocity carries the motion between calls, so keep one variable per moving value and
    // pass it back unchanged each step. It is set to zero when the target is reached.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
