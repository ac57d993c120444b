#pragma once
// Rotations as unit quaternions (x, y, z, w), Hamilton product. Angles are degrees. Euler
// angles turn about z first, then x, then y: Euler(x, y, z) == Ry * Rx * Rz. In the
// left-handed axes a positive turn about y takes forward to right, about x forward to down,
// about z right to up.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    // Default is the identity: an unset rotation means "no rotation".
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Dot products above 1 - kEpsilon count as the same rotation.
    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }

    // Composition: (a * b) * v == a * (b * v), so b is applied first.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    // Rotates a vector (the quaternion should be unit length).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + w*t + u x t with t = 2 (u x v), u = (x, y, z)
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // Same rotation only when the signs agree as well, as in the engine (q and -q differ).
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - kEpsilon; }
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, 0..180.
    static float Angle(Quaternion a, Quaternion b);

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360); x is taken from [-90, 90] (so 270..360 for negative pitch).
    // Euler(q.eulerAngles()) is the same rotation as q, also at x = +-90 where z is set to 0.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // angle in [0, 360]; the identity gives angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose forward (z) is along forward and whose up is as close to up as possible.
    // A zero forward gives the identity; forward parallel to up turns the shortest way.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // The rotation whose local x, y, z axes point along the given orthonormal vectors.
    static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward);
    // Shortest rotation taking direction from to direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // The inverse of a unit rotation (its conjugate).
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    // Blends take the short way round and return unit quaternions; t is clamped to 0..1
    // except in the Unclamped forms.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // SlerpUnclamped in two steps, for callers that blend along the same pair many times:
    // the arc between the two (unit ends, the angle and its sine) and a point on it. An arc
    // made without its angle serves only t = 0 and t = 1.
    struct Arc;
    static Arc SlerpArc(Quaternion a, Quaternion b, bool withAngle = true);
    static Quaternion Along(const Arc& arc, float t);
    // Turns from towards to by at most maxDegreesDelta (negative moves away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; a (nearly) zero quaternion becomes the identity.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

struct Quaternion::Arc {
    Quaternion a = identity;
    Quaternion b = identity;  // on a's side
    double theta = 0.0;
    double sinTheta = 0.0;
    bool straight = true;  // so close that the blend is linear
};

}  // namespace engine
