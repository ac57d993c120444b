/*
 * Supplies the four-float value type, in which w takes part in arithmetic, length, dot product and
 * comparison just like the other components. Smaller vectors convert in implicitly with zeros
 * filled in, and converting out simply drops components. The stepping, projection and normalizing
 * helpers guard their divisions against zero length by returning the target or a zero vector. All
 * of it is inline and keeps no state outside the object.
 */
#pragma once
// 4D vector: shader parameters, homogeneous points, matrix rows and columns.
#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // With w = 0 the value acts as a direction under a homogeneous transform, so translation does
    // not affect it. Pass w = 1 explicitly for a point.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // Implicit conversions as in the scripts: missing components are 0, extra ones dropped.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Needed beside the Vector3 constructor because an implicit conversion may use only one
    // user-defined step, which rules out going from Vector2 through Vector3.
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // There is no division by w: (2, 4, 6, 2) becomes (2, 4, 6). After a projective transform,
    // divide by w before converting.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector4 zero;
    static const Vector4 one;

    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        // The last branch is w, so the assert is what holds the index to 0..3.
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float m = magnitude();
        // The length includes w, so this is not a homogeneous divide: (0, 0, 3, 4) becomes (0, 0,
        // 0.6, 0.8).
        return m > kEpsilon ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }
    void Scale(Vector4 s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

    Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // The tolerance of about 1e-5 applies to the distance over all four components, so a point and
    // a direction with the same x, y, z compare unequal.
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
    friend bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

    // With a plane as (normal, offset) and a point with w = 1 this is the plane equation: (0, 1,
    // 0, -2) and (5, 3, 1, 1) give 3 - 2 = 1, the height above y = 2.
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static float SqrMagnitude(Vector4 v) { return v.sqrMagnitude(); }
    static Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Normalize(Vector4 v) { return v.normalized(); }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Blends w too, and extrapolates for t outside 0..1.
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        const Vector4 to = target - current;
        const float sq = to.sqrMagnitude();
        // Distance is measured over all four components. The first test keeps the division below
        // from seeing 0; the second snaps to target within reach, but only for a non-negative
        // delta.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    static Vector4 Project(Vector4 a, Vector4 b) {
        const float sq = Dot(b, b);
        // A b too short to give a direction yields zero before the division by sq.
        if (sq < Mathf::Epsilon) return Vector4();
        // b may have a length other than 1: (1, 2, 3, 4) on (0, 0, 0, 2) has dot 8 and sq 4,
        // giving (0, 0, 0, 4).
        return b * (Dot(a, b) / sq);
    }
};

// Inline constexpr lets each including source file share one definition and use it in constant
// expressions.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
