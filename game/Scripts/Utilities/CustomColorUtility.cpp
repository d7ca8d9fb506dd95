/*
 * Treats colours as points with four components, so a change in alpha counts as much as one in
 * red, green or blue.
 */
#include "game/Scripts/Utilities/CustomColorUtility.h"

#include <cmath>

namespace Scripts::Utilities {

float CustomColorUtility::Distance(Engine::Color a, Engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
}

Engine::Color CustomColorUtility::MoveTowards(Engine::Color source, Engine::Color target, float maxDistance) {
    const float distance = Distance(source, target);
    if (distance == 0.0f || (maxDistance >= 0.0f && maxDistance >= distance)) return target;
    // With a distance of 0.5 and a maxDistance of 0.1 the step is 0.2, so each component covers a
    // fifth of its own gap.
    const float step = maxDistance / distance;
    return {source.r + (target.r - source.r) * step, source.g + (target.g - source.g) * step,
            source.b + (target.b - source.b) * step, source.a + (target.a - source.a) * step};
}

}  // namespace Scripts::Utilities
