#include "game/Quenby/ToolKit/Extensions/FloatExtensions.h"

#include <climits>
#include <cmath>

namespace Quenby::ToolKit {

namespace {

// Out of int's range (or NaN) the conversion would be undefined: saturate instead.
int SaturatedInt(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole < -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace

bool FloatExtensions::TryClamp(float& value, float min, float max) {
    if (value >= min && value <= max) return false;
    // A clamp leaves NaN as it is: it lies below no bound and above none.
    if (value < min) value = min;
    else if (value > max) value = max;
    return true;
}

int FloatExtensions::SecondsToMilliseconds(float seconds) { return SaturatedInt(std::trunc(seconds * 1000.0f)); }

int FloatExtensions::RoundToInt(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction != 0.5f) return SaturatedInt(std::round(value));
    return SaturatedInt(std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f);
}

}  // namespace Quenby::ToolKit
