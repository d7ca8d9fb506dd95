#pragma once
#include "engine/render/Color.h"

namespace Scripts::Utilities {

struct CustomColorUtility {
    CustomColorUtility() = delete;

    // Euclidean distance over red, green, blue and alpha.
    static float Distance(Engine::Color a, Engine::Color b);
    // target when it is within maxDistance (or equal to source); otherwise source moved by
    // maxDistance along the line to target (a negative distance moves away from it).
    static Engine::Color MoveTowards(Engine::Color source, Engine::Color target, float maxDistance);
};

}  // namespace Scripts::Utilities
