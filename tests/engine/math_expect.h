/*
 * Supplies the stream output and the comparison predicates behind EXPECT_VEC3_NEAR and
 * EXPECT_SAME_ROTATION. The macros hand gtest a predicate plus the argument text, and on failure
 * the predicate prints that text beside the values through the operators here.
 */
#pragma once
// Tolerance checks for the math tests that print both values on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
// These sit in namespace engine so that argument-dependent lookup finds them from gtest and from
// mathtest.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace engine

namespace mathtest {

inline ::testing::AssertionResult Near3(const char* ea, const char* eb, const char*, engine::Vector3 a,
                                        engine::Vector3 b, float tol) {
    // The bound is inclusive, so a tolerance of 0 demands equal components. A NaN fails the
    // comparison and is reported.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ea << " = " << a << " but " << eb << " = " << b << " (tol " << tol << ")";
}

// Same rotation: q and -q count as equal here, unlike the engine's ==.
inline ::testing::AssertionResult SameRotation(const char* ea, const char* eb, engine::Quaternion a,
                                               engine::Quaternion b) {
    const float dot = std::fabs(engine::Quaternion::Dot(a.normalized(), b.normalized()));
    // The dot is the cosine of half the angle between the rotations, so this lets differences of
    // up to about 0.16 degrees pass.
    if (dot > 0.999999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ea << " = " << a << " and " << eb << " = " << b
                                         << " differ (|dot| = " << dot << ")";
}

}  // namespace mathtest

#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::mathtest::Near3, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b) EXPECT_PRED_FORMAT2(::mathtest::SameRotation, a, b)
