#pragma once
#include <cstdint>

namespace Engine {

// What is known of a video once its source is open.
struct VideoStreamInfo {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::uint64_t frameCount = 0;
    double frameRate = 0;  // frames a second
    double length = 0;     // seconds
};

}  // namespace Engine
