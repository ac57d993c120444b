/*
 * Checks the matrix type by applying matrices to points and comparing with the same result reached
 * another way: quaternion and vector arithmetic, a product of simpler matrices, or known
 * clip-space corners. A shared table of placements feeds both the composition and the inverse
 * tests. Together the tests fix the conventions callers rely on: column-major storage, column
 * vectors with the right-hand factor applied first, and view and clip space looking down -z.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "math_expect.h"

using namespace engine;

namespace {

// Uses EXPECT rather than ASSERT, so one run lists all the elements that differ. Failures are
// reported at the line in this helper, not at the call.
void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tol) << "element " << r << "," << c;
}

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// A row added here needs non-zero scales: the inverse test also runs over this table, and a
// flattened matrix has no inverse.
const Placement kPlacements[] = {
    {Vector3::zero, Quaternion::identity, Vector3::one},
    {Vector3(1, 2, 3), Quaternion::identity, Vector3::one},
    {Vector3::zero, Quaternion::AngleAxis(90, Vector3::up), Vector3::one},
    {Vector3(-4, 0.5f, 10), Quaternion::Euler(30, -60, 15), Vector3(2, 0.5f, 3)},
    {Vector3(100, -20, 7), Quaternion::Euler(-80, 200, 90), Vector3(-1, 1, 1)},  // mirrored
};

TEST(Matrix4x4, TRSMatchesTransformComposition) {
    const Vector3 points[] = {Vector3::zero, Vector3(1, 0, 0), Vector3(0.5f, -2, 4), Vector3(-3, 3, -3)};
    for (const Placement& pl : kPlacements) {
        const Matrix4x4 m = Matrix4x4::TRS(pl.position, pl.rotation, pl.scale);
        for (const Vector3& p : points) {
            // Scale comes first, then rotation, then translation. Swapping the first two would
            // change the result for the rows that mix a rotation with an uneven scale.
            const Vector3 expected = pl.rotation * Vector3::Scale(pl.scale, p) + pl.position;
            EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(p), expected, 1e-4f) << "point " << p;
            EXPECT_VEC3_NEAR(m.MultiplyPoint(p), expected, 1e-4f);
            // A direction has no position, so the translation must drop out.
            EXPECT_VEC3_NEAR(m.MultiplyVector(p), pl.rotation * Vector3::Scale(pl.scale, p), 1e-4f);
        }
        EXPECT_VEC3_NEAR(m.GetPosition(), pl.position, 0.0f);
        // Same as the three factors multiplied in order.
        ExpectMatrixNear(m, Matrix4x4::Translate(pl.position) * Matrix4x4::Rotate(pl.rotation) *
                                Matrix4x4::Scale(pl.scale), 1e-5f);
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) is stored at m[row + 4 * column], so the translation in column 3 fills
    // m[12] to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3).y, 2.0f);
    EXPECT_EQ(t.GetRow(2).w, 3.0f);
    Matrix4x4 s = Matrix4x4::identity;
    // A row is scattered through the storage: row 1 goes to m[1], m[5], m[9] and m[13].
    s.SetRow(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(s.m[1], 5.0f);
    EXPECT_EQ(s.m[13], 8.0f);
    EXPECT_TRUE(s.transpose().GetColumn(1) == Vector4(5, 6, 7, 8));
    EXPECT_TRUE(s.transpose().transpose() == s);
}

TEST(Matrix4x4, InverseUndoesTheMatrix) {
    for (const Placement& pl : kPlacements) {
        const Matrix4x4 m = Matrix4x4::TRS(pl.position, pl.rotation, pl.scale);
        const Matrix4x4 inv = m.inverse();
        ExpectMatrixNear(m * inv, Matrix4x4::identity, 1e-4f);
        ExpectMatrixNear(inv * m, Matrix4x4::identity, 1e-4f);
        const Vector3 p(3, -1, 2);
        EXPECT_VEC3_NEAR(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f);
    }
    // A projection is not affine; the full inverse handles it.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    ExpectMatrixNear(proj * proj.inverse(), Matrix4x4::identity, 1e-4f);

    Matrix4x4 general;
    const float values[16] = {2, 0, 1, 3, 1, 4, 0, 2, 0, 1, 5, 1, 3, 2, 1, 6};
    // The values are copied in storage order, so the bottom row is 3, 2, 1, 6 rather than 0, 0, 0,
    // 1. A shortcut for affine matrices would give a wrong inverse.
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    ExpectMatrixNear(general * general.inverse(), Matrix4x4::identity, 1e-5f);

    // The determinant is the volume factor, 2 * 3 * 4 = 24; rotation and translation leave it at
    // 1.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    EXPECT_NEAR(Matrix4x4::TRS(Vector3(5, 5, 5), Quaternion::Euler(10, 20, 30), Vector3::one).determinant(),
                1.0f, 1e-5f);

    Matrix4x4 singular = Matrix4x4::identity;
    singular.SetColumn(2, singular.GetColumn(0));  // two equal columns
    EXPECT_EQ(singular.determinant(), 0.0f);
    // A singular matrix yields the zero matrix, which callers can test for, instead of infinities
    // from dividing by a zero determinant.
    EXPECT_TRUE(singular.inverse() == Matrix4x4::zero);
}

TEST(Matrix4x4, ProductComposesTransforms) {
    const Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 45, 0), Vector3(2, 2, 2));
    const Matrix4x4 b = Matrix4x4::TRS(Vector3(-5, 0, 1), Quaternion::Euler(30, 0, 10), Vector3(1, 3, 1));
    const Vector3 p(0.25f, 1, -2);
    // b acts on the point first, then a, matching the nested calls.
    EXPECT_VEC3_NEAR((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f);
    const Vector4 h = a * Vector4(p.x, p.y, p.z, 1);
    EXPECT_VEC3_NEAR(Vector3(h.x, h.y, h.z), a.MultiplyPoint3x4(p), 1e-5f);
    EXPECT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    const float fov = 60, aspect = 2, n = 0.5f, f = 100;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // The camera looks down -z, so the near plane lies at z = -0.5 and maps to -1, and the far
    // plane at z = -100 maps to +1.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -n)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -f)).z, 1.0f, 1e-4f);
    // fov is the full vertical angle, hence the half: 0.5 * tan(30 degrees) is about 0.289. The
    // aspect of 2 doubles that for x.
    const float halfHeight = n * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_VEC3_NEAR(p.MultiplyPoint(Vector3(aspect * halfHeight, halfHeight, -n)), Vector3(1, 1, -1), 1e-5f);
    // Twice as far, the same screen point needs twice the offset.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 2 * halfHeight, -2 * n)).y, 1.0f, 1e-5f);
    EXPECT_EQ((p * Vector4(0, 0, -10, 1)).w, 10.0f);  // w carries the depth

    const Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    // Ortho maps its box to -1..1, so the lower left corner lands on (-1, -1), and z = 0 sits
    // midway between the planes at -1 and 1.
    EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(0, 0, 0)), Vector3(-1, -1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(800, 600, 0)), Vector3(1, 1, 0), 1e-6f);
}

TEST(Matrix4x4, CameraAndLookAtMatrices) {
    // A camera at z = -10 looking along +z sees the origin straight ahead.
    const Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3(0, 0, -10), Quaternion::identity);
    // World space looks along +z and view space along -z, so the view matrix flips z: 10 units
    // ahead becomes -10. x and y keep their direction.
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4(Vector3::zero), Vector3(0, 0, -10), 1e-5f);
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4(Vector3(1, 2, -10)), Vector3(1, 2, 0), 1e-5f);

    // Turned to face world +x: a point there is ahead, a point at world +z is to its left.
    const Vector3 eye(3, 1, 2);
    const Matrix4x4 turned = Matrix4x4::WorldToCamera(eye, Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_VEC3_NEAR(turned.MultiplyPoint3x4(eye + Vector3(5, 0, 0)), Vector3(0, 0, -5), 1e-5f);
    EXPECT_LT(turned.MultiplyPoint3x4(eye + Vector3(5, 0, 1)).x, 0.0f);
    EXPECT_GT(turned.MultiplyPoint3x4(eye + Vector3(5, 1, 0)).y, 0.0f);
    // Runs the view and projection matrices in sequence to show that their z signs agree. A point
    // 5 ahead lies between the planes at 0.3 and 100, so its depth must fall inside -1..1.
    const Vector3 clip = Matrix4x4::Perspective(60, 1, 0.3f, 100).MultiplyPoint(
        turned.MultiplyPoint3x4(eye + Vector3(5, 0, 0)));
    EXPECT_GT(clip.z, -1.0f);
    EXPECT_LT(clip.z, 1.0f);

    const Vector3 from(1, 2, 3), to(4, 2, 7);
    const Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up);
    EXPECT_VEC3_NEAR(look.GetPosition(), from, 0.0f);
    // LookAt places an object rather than a camera view: its +z points at the target. Here to -
    // from is (3, 0, 4) with length 5, so forward becomes (0.6, 0, 0.8).
    EXPECT_VEC3_NEAR(look.MultiplyVector(Vector3::forward), (to - from).normalized(), 1e-6f);
    EXPECT_NEAR(look.MultiplyVector(Vector3::right).y, 0.0f, 1e-6f);  // horizon stays level
}

}  // namespace
