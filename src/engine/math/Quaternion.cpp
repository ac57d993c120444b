#include "engine/math/Quaternion.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

Quaternion AngleAxisRadians(double angle, Vector3 unitAxis) {
    const double s = std::sin(angle * 0.5);
    return {float(unitAxis.x * s), float(unitAxis.y * s), float(unitAxis.z * s),
            float(std::cos(angle * 0.5))};
}

// Angle in degrees wrapped into [0, 360).
float Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = float(d);
    if (f >= 360.0f) f = 0.0f;  // a tiny negative angle rounds up to 360 in float
    return f;
}

}  // namespace

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Ry * Rx * Rz written out, with half angles a (x), b (y), c (z).
    const double a = double(xDeg) * kPi / 360.0;
    const double b = double(yDeg) * kPi / 360.0;
    const double c = double(zDeg) * kPi / 360.0;
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    return {float(cb * sa * cc + sb * ca * sc), float(sb * ca * cc - cb * sa * sc),
            float(cb * ca * sc - sb * sa * cc), float(cb * ca * cc + sb * sa * sc)};
}

Vector3 Quaternion::eulerAngles() const {
    // From the product above with half angles a, b, c:
    //   w + x = (cos a + sin a) cos(b - c)    y - z = (cos a + sin a) sin(b - c)
    //   w - x = (cos a - sin a) cos(b + c)    y + z = (cos a - sin a) sin(b + c)
    // Every angle then comes out of an atan2, which stays accurate right up to the gimbal
    // lock (x = +-90) where one of the two sums loses its meaning. Scale does not matter.
    const double qx = x, qy = y, qz = z, qw = w;
    const double p = std::hypot(qw + qx, qy - qz);  // cos a + sin a  (>= 0)
    const double m = std::hypot(qw - qx, qy + qz);  // cos a - sin a  (>= 0: |x| <= 90)
    const double scale = std::sqrt(0.5 * (p * p + m * m));
    if (scale == 0.0) return Vector3();

    constexpr double kLock = 1e-6;
    double halfX;
    double sum;   // b + c
    double diff;  // b - c
    if (m < kLock * scale) {  // x = +90: only b - c is known; put it all into y
        halfX = kPi / 4.0;
        diff = std::atan2(qy - qz, qw + qx);
        sum = diff;
    } else if (p < kLock * scale) {  // x = -90: only b + c is known
        halfX = -kPi / 4.0;
        sum = std::atan2(qy + qz, qw - qx);
        diff = sum;
    } else {
        halfX = std::atan2(p - m, p + m);
        sum = std::atan2(qy + qz, qw - qx);
        diff = std::atan2(qy - qz, qw + qx);
    }
    constexpr double toDeg = 180.0 / kPi;
    return {Wrap360(2.0 * halfX * toDeg), Wrap360((sum + diff) * toDeg), Wrap360((sum - diff) * toDeg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const float len = axis.magnitude();
    if (len < Vector3::kEpsilon) return identity;
    return AngleAxisRadians(double(angleDeg) * kPi / 180.0, axis / len);
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = float(2.0 * std::acos(cw) * 180.0 / kPi);
    const double s = std::sqrt(1.0 - cw * cw);
    if (s < 1e-6) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3(float(q.x / s), float(q.y / s), float(q.z / s));
}

Quaternion Quaternion::FromAxes(Vector3 r, Vector3 u, Vector3 f) {
    // Rotation matrix columns are r, u, f; m_rc below is row r, column c.
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Divide by the largest of the four candidates to keep precision.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    const Vector3 c = Vector3::Cross(a, b);
    const double sinAngle = c.magnitude();
    const double cosAngle = Vector3::Dot(a, b);
    if (sinAngle < 1e-7) {
        if (cosAngle > 0.0) return identity;
        // Opposite directions: any axis at right angles will do.
        Vector3 axis = Vector3::Cross(a, Vector3::right);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
        return AngleAxisRadians(kPi, axis.normalized());
    }
    return AngleAxisRadians(std::atan2(sinAngle, cosAngle), c / float(sinAngle));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float s = 1.0f - t;
    return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

namespace {

// At either end the blend's weights are 0 and 1 whether the arc is straight or not.
bool AtAnEnd(float t) { return t == 1.0f || (t == 0.0f && !std::signbit(t)); }

}  // namespace

Quaternion::Arc Quaternion::SlerpArc(Quaternion a, Quaternion b, bool withAngle) {
    Arc arc;
    arc.a = Normalize(a);
    arc.b = Normalize(b);
    double cosTheta = Dot(arc.a, arc.b);
    if (cosTheta < 0.0) {  // the other sign is the shorter way round
        arc.b = {-arc.b.x, -arc.b.y, -arc.b.z, -arc.b.w};
        cosTheta = -cosTheta;
    }
    // Nearly the same: the arc is a straight line and sin(theta) would lose precision.
    arc.straight = cosTheta > 0.9995;
    if (!arc.straight && withAngle) {
        arc.theta = std::acos(cosTheta);
        arc.sinTheta = std::sin(arc.theta);
    }
    return arc;
}

Quaternion Quaternion::Along(const Arc& arc, float t) {
    double wa, wb;
    if (arc.straight) {
        wa = 1.0 - t;
        wb = t;
    } else if (AtAnEnd(t)) {
        // The weights the sines give at the ends, exactly, without the sines.
        wa = t == 1.0f ? 0.0 : 1.0;
        wb = t == 1.0f ? 1.0 : 0.0;
    } else {
        wa = std::sin((1.0 - t) * arc.theta) / arc.sinTheta;
        wb = std::sin(double(t) * arc.theta) / arc.sinTheta;
    }
    const Quaternion& a = arc.a;
    const Quaternion& b = arc.b;
    return Normalize({float(a.x * wa + b.x * wb), float(a.y * wa + b.y * wb),
                      float(a.z * wa + b.z * wb), float(a.w * wa + b.w * wb)});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return Along(SlerpArc(a, b, !AtAnEnd(t)), t);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float len = std::sqrt(Dot(q, q));
    if (len < Mathf::Epsilon) return identity;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace engine
