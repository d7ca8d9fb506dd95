/*
 * Formats, clamps and converts ints, working from the arguments alone.
 */
#include "game/Quenby/ToolKit/Extensions/IntExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Quenby::ToolKit {

std::string IntExtensions::ToStringWithSign(int number) {
    return number > 0 ? fmt::format("+{}", number) : std::to_string(number);
}

std::string IntExtensions::AsMinuteTime(int totalSeconds) {
    // Widened first, because the absolute value of INT_MIN does not fit in an int. The sign is
    // printed apart, since whole minutes of 0 would lose it: -5 gives "-0:05".
    const long long magnitude = std::llabs(static_cast<long long>(totalSeconds));
    return fmt::format("{}{}:{:02}", totalSeconds < 0 ? "-" : "", magnitude / 60, magnitude % 60);
}

bool IntExtensions::TryClamp(int& value, int min, int max) {
    if (value >= min && value <= max) return false;
    value = value < min ? min : max;
    return true;
}

float IntExtensions::FromInt_0_100_ToFloat_01(int percent) { return std::clamp(percent / 100.0f, 0.0f, 1.0f); }

int IntExtensions::SecondsToMilliseconds(int seconds) {
    return static_cast<int>(static_cast<std::uint32_t>(seconds) * 1000u);
}

}  // namespace Quenby::ToolKit
