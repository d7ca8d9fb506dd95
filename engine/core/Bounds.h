#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box by its centre and its full size (metres).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
};

}  // namespace Engine
