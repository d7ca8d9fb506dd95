/*
 * Holds a colour as four floats and converts it from packed hex and to bytes; the operators work
 * channel by channel, alpha included.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace Engine {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBBAA
    static constexpr Color FromHex(std::uint32_t rgba) {
        // 0xFF8000FF gives r 1, g 128/255 or about 0.502, b 0 and a 1.
        return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
                (rgba & 0xff) / 255.0f};
    }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

    // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 128, not 127.
    static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

}  // namespace Engine
