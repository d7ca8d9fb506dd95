/*
 * Squared distance between two 2D points, which orders distances without a square root.
 */
#pragma once
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Scripts::Utilities {

struct Vector2Utility {
    Vector2Utility() = delete;

    static float SqrDistance(glm::vec2 a, glm::vec2 b) { return glm::dot(a - b, a - b); }
};

}  // namespace Scripts::Utilities
