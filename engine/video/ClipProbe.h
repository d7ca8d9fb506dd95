#pragma once
#include "engine/video/VideoStreamInfo.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// Opens a clip file the way the video player does and decodes its first and its last
// frame, to tell before a clip is packed whether the game can play it to its end.
// Blocking; safe on any thread. Every step ends at once when `abort` becomes true.
namespace ClipProbe {

struct Result {
    std::string error;           // empty when the clip opened and both end frames decoded
    VideoStreamInfo info;        // what the open found
    std::string codec;           // the video codec's short name ("h264")
    bool hasSound = false;       // the file holds an audio stream
    std::uint64_t fileBytes = 0;
    double firstFrameTime = -1;  // seconds from the clip's start; -1 when not decoded
    double lastFrameTime = -1;

    bool Playable() const { return error.empty(); }
};

Result Run(const std::filesystem::path& file, const std::atomic<bool>* abort = nullptr);

}  // namespace ClipProbe
}  // namespace Engine
