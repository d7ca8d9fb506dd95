#pragma once
#include <cstdint>

namespace Engine {

// What is known of a video once its source is open.
struct VideoStreamInfo {
    int width = 0;     // pixels, as decoded
    int height = 0;    // pixels, as decoded
    int rotation = 0;  // degrees clockwise the picture is turned for display: 0, 90, 180 or 270
    std::uint64_t frameCount = 0;
    double frameRate = 0;   // frames a second
    double length = 0;      // seconds
    bool hasSound = false;  // a sound track comes with the frames (when the player asked for it)
};

}  // namespace Engine
