#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Resources;

// A sound packed with the game (Resources: ".wav", ".ogg", ".opus" or ".flac"). A short one
// is decoded once when it is loaded and kept as 16-bit samples; a long one (music) is only
// probed, and read from its file as it plays. A file that holds no sound that can be
// decoded fails to load, naming the file.
class AudioClip {
public:
    static constexpr std::array<const char*, 4> Extensions{".wav", ".ogg", ".opus", ".flac"};
    // Sounds longer than this (seconds) are streamed from their file.
    static constexpr double StreamedAboveSeconds = 30;
    static std::shared_ptr<AudioClip> LoadResource(Resources& resources, const std::string& path,
                                                   const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string name = {});
    // `samples` interleaved, `channels` 1 or 2; an empty clip is an ArgumentError.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate);

    const std::string& Name() const { return _name; }  // resource path, e.g. "Sounds/ButtonClick"
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }  // frames a second
    // Empty for a streamed clip.
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    bool IsStreamed() const { return !_file.empty(); }
    // A streamed clip's file.
    const std::filesystem::path& File() const { return _file; }
    std::int64_t FrameCount() const {
        return IsStreamed() ? _streamedFrames : static_cast<std::int64_t>(_samples.size()) / _channels;
    }
    double Length() const { return static_cast<double>(FrameCount()) / _sampleRate; }  // seconds

private:
    AudioClip() = default;
    std::string _name;
    std::vector<std::int16_t> _samples;
    std::filesystem::path _file;
    std::int64_t _streamedFrames = 0;
    int _channels = 1;
    int _sampleRate = 0;
};

}  // namespace Engine
