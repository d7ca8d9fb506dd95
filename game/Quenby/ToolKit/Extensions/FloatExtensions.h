#pragma once

namespace Quenby::ToolKit {

struct FloatExtensions {
    FloatExtensions() = delete;

    static float ClampMin(float value, float min) { return value > min ? value : min; }
    // False and unchanged inside [min, max]; otherwise clamps and gives true (NaN lies outside
    // and stays NaN, as a clamp leaves it).
    static bool TryClamp(float& value, float min, float max);
    // seconds * 1000, truncated toward zero; saturated at int's ends, 0 for NaN.
    static int SecondsToMilliseconds(float seconds);
    // The nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
    // saturated at int's ends, 0 for NaN.
    static int RoundToInt(float value);
};

}  // namespace Quenby::ToolKit
