#pragma once
#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned box by its centre and its full size (metres).
struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};

    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
};

}  // namespace Engine
