/*
 * Changes a vector's y in place through the reference, leaving x and z alone.
 */
#pragma once
#include <glm/vec3.hpp>

namespace Scripts::Extensions {

struct Vector3Extensions {
    Vector3Extensions() = delete;

    static void SetY(glm::vec3& vector, float y) { vector.y = y; }
};

}  // namespace Scripts::Extensions
