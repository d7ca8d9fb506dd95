#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// One decoded picture in planar YUV 4:2:0 (I420): a full-size Y plane and half-size
// U and V planes, each row `pitch` bytes apart.
struct YuvImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> y, u, v;
    int yPitch = 0, uPitch = 0, vPitch = 0;

    // Black, of that size, with tight pitches.
    static YuvImage Black(int width, int height) {
        YuvImage image;
        image.width = width;
        image.height = height;
        image.yPitch = width;
        image.uPitch = image.vPitch = (width + 1) / 2;
        image.y.assign(static_cast<std::size_t>(image.yPitch) * height, 16);
        image.u.assign(static_cast<std::size_t>(image.uPitch) * ((height + 1) / 2), 128);
        image.v = image.u;
        return image;
    }
};

}  // namespace Engine
