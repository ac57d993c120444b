#pragma once
// 4x4 float matrix, column-major (m[column * 4 + row]) so it can go to OpenGL as it is.
// Points are columns: M * p. World matrices are TRS(position, rotation, scale).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    // Column-major index 0..15, as the engine's single-index accessor.
    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
    const float* data() const { return m; }

    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    void SetColumn(int c, Vector4 v) { m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w; }
    void SetRow(int r, Vector4 v) { m[r] = v.x; m[4 + r] = v.y; m[8 + r] = v.z; m[12 + r] = v.w; }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Column by column with the vector tolerance.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int c = 0; c < 4; ++c)
            if (a.GetColumn(c) != b.GetColumn(c)) return false;
        return true;
    }
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Full projective transform with the divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: rotation, scale and translation; the bottom row is ignored.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    float determinant() const;
    // A singular matrix has no inverse and gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }

    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Translation * rotation * scale: p -> rotation * (scale * p) + position.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    // OpenGL projections: view space looks down -z, clip z runs -1 (near) to 1 (far).
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Places an object at from with its forward (z) pointing at to, as the engine does; this
    // is an object-to-world matrix, not a view matrix.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    // View matrix for a camera at position facing its forward (+z in the world), for use with
    // Perspective/Ortho: the world's left-handed axes are flipped into OpenGL's -z view.
    static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
