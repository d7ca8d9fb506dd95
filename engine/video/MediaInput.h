#pragma once
// Inside the video facility only: FFmpeg types.
#include "engine/core/FfmpegCompat.h"
#include "engine/video/VideoStreamInfo.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine::Media {

struct OpenRequest {
    std::string address;  // an http(s) address, or a file path when isFile
    bool isFile = false;
    double readTimeoutSeconds = 5;
    double openTimeoutSeconds = 15;
    const std::atomic<bool>* abort = nullptr;  // when set, every blocking step ends at once
    bool withSound = false;                    // keep the sound track that goes with the picture, if any
};

// An opened MP4 source with one video stream, on a fresh format context whose interrupt
// callback watches the request's abort flag and the open deadline. Only the MP4 family of
// containers is read; a file source reads that one file, a web source only http and https
// (with TLS over TCP), for redirects too; the demuxer opens nothing else by itself.
class MediaInput {
public:
    // Null with `error` set when the source cannot be played.
    static std::unique_ptr<MediaInput> Open(const OpenRequest& request, std::string& error);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* Format() const { return _format; }
    AVStream* Video() const { return _format->streams[_videoIndex]; }
    int VideoIndex() const { return _videoIndex; }
    // The kept sound track; null when there is none or none was asked for.
    AVStream* Sound() const { return _soundIndex < 0 ? nullptr : _format->streams[_soundIndex]; }
    const VideoStreamInfo& Info() const { return _info; }
    // The video stream's first time, in its time base; 0 when the container names none.
    int64_t VideoStart() const;

    // Back to the first frame. False with `error` set when the source cannot seek.
    bool Rewind(std::string& error);

    static std::string ErrorText(int code);

private:
    MediaInput() = default;
    static int Interrupt(void* self);
    // Opens `_request` on a fresh format context.
    bool OpenSource(std::string& error);

    OpenRequest _request;
    AVFormatContext* _format = nullptr;
    int _videoIndex = -1;
    int _soundIndex = -1;
    VideoStreamInfo _info;
    std::chrono::steady_clock::time_point _openDeadline{};
    bool _opening = false;
};

}  // namespace Engine::Media
