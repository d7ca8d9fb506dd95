#pragma once
#include "engine/video/VideoStreamInfo.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// Tells before a clip is packed whether the game can play it to its end, at a fraction of
// the cost of playing it: the clip is opened the way the video player opens it, every
// packet is read without decoding (a cut or unreadable file shows there), and the first
// and the last key frame are decoded on one thread (the codec works on this clip).
// Blocking; safe on any thread, one clip at a time per Prober.
namespace ClipProbe {

struct Result {
    std::string error;        // empty when the clip can be played to its end
    VideoStreamInfo info;     // what the open found
    std::string codec;        // the video codec's short name ("h264")
    bool hasSound = false;    // the file holds an audio stream
    double soundLength = -1;  // seconds of the sound track as the file indexes it; -1 without one
    bool indexAtEnd = false;  // the MP4 index follows the pictures (streaming then needs range requests)
    std::uint64_t fileBytes = 0;
    double firstFrameTime = -1;  // seconds from the clip's start; -1 when not decoded
    double lastFrameTime = -1;   // the last picture's time, from its packet; -1 when not read

    bool Playable() const { return error.empty(); }
};

// Keeps its packets and frames from one clip to the next.
class Prober {
public:
    Prober();
    ~Prober();
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;

    // Every step ends at once when `abort` becomes true.
    Result Run(const std::filesystem::path& file, const std::atomic<bool>* abort = nullptr);

private:
    struct Buffers;
    std::unique_ptr<Buffers> _buffers;
};

// One clip with a Prober of its own.
Result Run(const std::filesystem::path& file, const std::atomic<bool>* abort = nullptr);

}  // namespace ClipProbe
}  // namespace Engine
