#pragma once
#include <string>

namespace Quenby::ToolKit {

struct IntExtensions {
    IntExtensions() = delete;

    static int ClampMin(int value, int min) { return value > min ? value : min; }
    // "+5" for a positive number; "0" and "-3" as they are.
    static std::string ToStringWithSign(int number);
    // Whole minutes, ":", two-digit seconds: 125 -> "2:05", 3600 -> "60:00", -65 -> "-1:05".
    static std::string AsMinuteTime(int totalSeconds);
    // False and unchanged inside [min, max]; otherwise clamps and gives true.
    static bool TryClamp(int& value, int min, int max);
    // percent / 100, clamped to [0, 1].
    static float FromInt_0_100_ToFloat_01(int percent);
    // seconds * 1000 (wraps as 32-bit arithmetic does, never undefined).
    static int SecondsToMilliseconds(int seconds);
};

}  // namespace Quenby::ToolKit
