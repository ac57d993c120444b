/*
 * Supplies the three-float value type for positions, directions and scales, with the products and
 * projections that rotation code builds on. Quaternion uses Cross and the arithmetic operators in
 * constexpr functions, so those must stay constexpr. Angle and Cross combine into SignedAngle, and
 * Project and ProjectOnPlane split a vector into two parts that add up to it. Conversions to and
 * from Vector2 are implicit, so that header has to come first. SmoothDamp is the one function
 * defined elsewhere, in Vector.cpp.
 */
#pragma once
// 3D vector. World axes are left-handed: x right, y up, z forward.
#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The first limit is for one length, the second for the product of two lengths in Angle(),
    // which gets small much faster.
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // 2D and 3D vectors convert into each other implicitly, as in the scripts (z is dropped
    // or set to 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    // Because conversion works both ways, adding a Vector2 to a Vector3 is ambiguous: either
    // type's operator+ needs one conversion. Convert one operand explicitly to choose the result
    // type.
    constexpr operator Vector2() const { return {x, y}; }

    // Declared here and defined below the struct, where the type is complete and constexpr values
    // can be built.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    // Index 0..2 is x, y, z; other indices are a programming error.
    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the vector is too short to have a direction.
    Vector3 normalized() const {
        const float m = magnitude();
        // Dividing by the length keeps the direction: (0, 3, 4) has m = 5 and becomes (0, 0.6,
        // 0.8). The zero result for tiny input avoids dividing by 0, so callers needing a
        // direction must handle zero.
        return m > kEpsilon ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    void Scale(Vector3 s) { x *= s.x; y *= s.y; z *= s.z; }

    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    // Multiplication takes a scalar only; use Scale for a component-wise product of two 3D
    // vectors.
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Equal when closer than about 1e-5.
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
    friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) == forward in these left-handed axes.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Argument order sets the sign: Cross(up, right) is back. Parallel inputs give zero, and
        // the result has unit length only for perpendicular unit inputs.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    // Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 0) give (1,
    // 4, 0). Min and Max together give the opposite corners of the box around two points.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // At t = 1 rounding may leave the result slightly off b.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 to = target - current;
        const float sq = to.sqrMagnitude();
        // Arrival returns target exactly, including when already there, where the division below
        // would be by 0. The sign check is needed because squaring would hide a negative delta,
        // which means moving away.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // Unit direction times step: from zero towards (0, 3, 4) with step 2 gives (0, 1.2, 1.6).
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        // One square root covers both lengths, since the product of the squares is the square of
        // the product.
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < kEpsilonNormalSqrt) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle from -> to, positive when the turn is clockwise looking along axis (the same
    // sense as a positive rotation about axis).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // Forward to right about up: the cross product is (0, 1, 0), its dot with up is 1, so the
        // result is +90. axis decides only the sign; the size is the full angle between the
        // vectors, not the angle seen along axis.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sq = Dot(onNormal, onNormal);
        if (sq < Mathf::Epsilon) return Vector3();
        // Dividing by sq lets onNormal have another length than 1: (3, 4, 0) on (2, 0, 0) has dot
        // 6 and sq 4, so the factor 1.5 gives (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const float sq = Dot(planeNormal, planeNormal);
        // Without a usable normal nothing is removed, which matches Project returning zero in that
        // case.
        if (sq < Mathf::Epsilon) return v;
        return v - planeNormal * (Dot(v, planeNormal) / sq);
    }
    // Expects a unit inNormal; a length of 2 would make the subtracted part four times as large.
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Reached only for vectors over the limit, so shorter ones come back bit for bit
        // unchanged.
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
    // The speed limit caps the distance the spring acts on at maxSpeed * smoothTime, for example
    // 10 * 0.5 = 5, by shortening the whole vector, so the pull keeps its direction. Pass the same
    // currentVelocity on successive calls.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
// Positive z, in line with Cross(right, up).
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace engine
