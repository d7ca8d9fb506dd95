/*
 * Formats glm vectors and quaternions as text and compares them within a tolerance, giving gtest
 * assertion results that show both values when a comparison fails.
 */
#pragma once
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <ostream>
#include <string>

// Readable failures for the engine's vectors and rotations, and closeness checks.
namespace glm {
inline std::string Text(const vec3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
inline std::string Text(const quat& q) { return fmt::format("(x {}, y {}, z {}, w {})", q.x, q.y, q.z, q.w); }
// gtest finds PrintTo by argument-dependent lookup, so it has to stand in the type's own
// namespace, glm.
inline void PrintTo(const vec3& v, std::ostream* os) { *os << Text(v); }
inline void PrintTo(const quat& q, std::ostream* os) { *os << Text(q); }
}  // namespace glm

namespace TestSupport {

inline ::testing::AssertionResult Near(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::Text(actual) << " is not within " << tolerance << " of "
                                         << glm::Text(expected);
}

// The same rotation: q and -q turn every vector alike.
inline ::testing::AssertionResult SameRotation(Engine::Quat actual, Engine::Quat expected, float tolerance = 1e-4f) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so 1e-4 allows about 1.6 degrees. Longer inputs can push it past 1 and pass.
    if (1 - std::abs(glm::dot(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::Text(actual) << " is not the rotation " << glm::Text(expected);
}

}  // namespace TestSupport
