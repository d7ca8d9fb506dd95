#pragma once
#include "engine/video/VideoStreamInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class Resources;

// A video packed with the game (Resources: ".mp4"). Loading reads the file's header, so
// that a clip's frame count, frame rate and length are known before it is played; a
// file that holds no playable video fails to load, naming the file.
class VideoClip {
public:
    static constexpr const char* Extension = ".mp4";
    static std::shared_ptr<VideoClip> LoadResource(Resources& resources, const std::string& path,
                                                   const std::filesystem::path& file);
    // A clip from any MP4 file; fails like LoadResource.
    static std::shared_ptr<VideoClip> FromFile(const std::filesystem::path& file, std::string name = {});

    const std::string& Name() const { return _name; }  // resource path, e.g. "Balance/Level_1"
    const std::filesystem::path& File() const { return _file; }
    const VideoStreamInfo& Info() const { return _info; }
    std::uint64_t FrameCount() const { return _info.frameCount; }
    double FrameRate() const { return _info.frameRate; }  // frames a second
    double Length() const { return _info.length; }        // seconds
    int Width() const { return _info.width; }             // pixels
    int Height() const { return _info.height; }           // pixels

private:
    VideoClip() = default;
    std::string _name;
    std::filesystem::path _file;
    VideoStreamInfo _info;
};

}  // namespace Engine
