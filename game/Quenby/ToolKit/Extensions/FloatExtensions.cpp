/*
 * Stateless float helpers: an in-place clamp that reports changes, and conversions to int that
 * truncate or round halves to even.
 */
#include "game/Quenby/ToolKit/Extensions/FloatExtensions.h"

#include <climits>
#include <cmath>

namespace Quenby::ToolKit {

bool FloatExtensions::TryClamp(float& value, float min, float max) {
    if (value >= min && value <= max) return false;
    // NaN fails both comparisons above and lands on max.
    value = value < min ? min : max;
    return true;
}

int FloatExtensions::SecondsToMilliseconds(float seconds) { return static_cast<int>(std::trunc(seconds * 1000.0f)); }

int FloatExtensions::RoundToInt(float value) {
    // Out of int's range (or NaN) the conversion would be undefined: saturate instead.
    if (std::isnan(value)) return 0;
    // This bound is 2^31, exact as a float; INT_MAX itself is not.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction != 0.5f) return static_cast<int>(std::round(value));
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    return static_cast<int>(std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f);
}

}  // namespace Quenby::ToolKit
