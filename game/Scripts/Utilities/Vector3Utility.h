/*
 * Squared distance between two 3D points, which orders distances without a square root.
 */
#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Scripts::Utilities {

struct Vector3Utility {
    Vector3Utility() = delete;

    static float SqrDistance(glm::vec3 a, glm::vec3 b) { return glm::dot(a - b, a - b); }
};

}  // namespace Scripts::Utilities
