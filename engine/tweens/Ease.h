#pragma once

namespace Engine {

enum class Ease {
    Linear,
    OutQuad,
    InOutQuad,
    OutCubic
};

// The eased progress for a linear progress t in [0, 1]; 0 gives 0 and 1 gives 1.
inline float Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
    }
    return t;
}

}  // namespace Engine
