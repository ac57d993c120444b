/*
 * Builds and combines 4x4 transforms: products, inverse, placement matrices, projections and the
 * camera view. TRS is the common base for Rotate, LookAt and WorldToCamera, while determinant and
 * inverse share one set of 2x2 minors. Since points are columns, the right-hand matrix of a
 * product acts first, so a point goes through projection * view * world from right to left.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // Each entry is row of a times column of b. The result is built in a separate matrix,
            // so assigning a product back to one of its operands works.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, c);
            r(row, c) = sum;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // With w = 0 the point lies at infinity and has no finite position, so the undivided
    // coordinates are returned.
    if (v.w == 0.0f) return {v.x, v.y, v.z};
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), shared by the
// determinant and the inverse (Laplace expansion along the row pairs).
struct Minors {
    double s[6];
    double c[6];
    double det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    // Entries are widened before multiplying, because the differences of products below can cancel
    // and lose most of a float's digits.
    auto e = [&](int r, int c) { return double(a(r, c)); };
    Minors n{};
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Each top-row minor is paired with the bottom-row minor of the two remaining columns, with
    // alternating signs set by the column order.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] -
            n.s[4] * n.c[1] + n.s[5] * n.c[0];
    return n;
}

}  // namespace

// Narrowing to float can turn a tiny determinant into 0, while inverse() tests the double and may
// still succeed.
float Matrix4x4::determinant() const { return float(ComputeMinors(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors n = ComputeMinors(*this);
    // The second test catches NaN or infinite entries, which would otherwise spread through the
    // whole result.
    if (n.det == 0.0 || !std::isfinite(n.det)) return zero;
    const double* s = n.s;
    const double* c = n.c;
    auto e = [&](int r, int col) { return double((*this)(r, col)); };
    const double k = 1.0 / n.det;
    double b[4][4];
    // The adjugate divided by the determinant. Columns 0 and 1 use the bottom-row minors c,
    // columns 2 and 3 the top-row minors s; swapping the two sets or a sign breaks the inverse.
    b[0][0] = (e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]) * k;
    b[0][1] = (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]) * k;
    b[0][2] = (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]) * k;
    b[0][3] = (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]) * k;
    b[1][0] = (-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]) * k;
    b[1][1] = (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]) * k;
    b[1][2] = (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]) * k;
    b[1][3] = (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]) * k;
    b[2][0] = (e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]) * k;
    b[2][1] = (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]) * k;
    b[2][2] = (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]) * k;
    b[2][3] = (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]) * k;
    b[3][0] = (-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]) * k;
    b[3][1] = (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]) * k;
    b[3][2] = (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]) * k;
    b[3][3] = (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]) * k;
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = float(b[row][col]);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity;
    // Elements 12 to 14 are the top three entries of the last column, which a point's w of 1 adds
    // to the result.
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r = identity;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

// q must have unit length: the 1 - 2 * (...) terms describe a pure rotation only then, and nothing
// here normalizes it.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Scaling whole columns applies the scale before the rotation, along the object's own axes.
    r.SetColumn(0, Vector4(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0) * scale.x);
    r.SetColumn(1, Vector4(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0) * scale.y);
    r.SetColumn(2, Vector4(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0) * scale.z);
    r.SetColumn(3, Vector4(position.x, position.y, position.z, 1));
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical field of view: 90 degrees gives 1, so y = 1 at distance 1
    // lands on the top edge.
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Copies -z into w, so the later divide shrinks distant points.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    // Each axis is scaled to a width of 2 and then shifted: with left 0 and right 800, x = 800
    // becomes 2 - 1 = 1. The bottom row stays that of identity, so w remains 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
    // Inverse of the camera's rigid placement: transpose the rotation, undo the translation.
    const Quaternion inv = Quaternion::Inverse(rotation.normalized());
    // The inverse of p -> R * p + t is p -> inv * p + inv * -t, so the negated position must
    // itself be rotated.
    Matrix4x4 r = TRS(inv * -position, inv, Vector3::one);
    // Flip z: the camera looks along +z in the world but OpenGL views down -z.
    for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
    return r;
}

}  // namespace engine
