#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace Engine {

// Writes 16-bit PCM to a WAV file as it comes; the header's sizes are filled in by
// Close (and by the destructor), so a run that is killed leaves a file whose header
// still says it is empty.
class WavWriter {
public:
    // Fails with InvalidOperationError naming the file when it cannot be created.
    WavWriter(const std::filesystem::path& file, int channels, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved samples. A failed write logs one error and ends the recording.
    void Append(std::span<const std::int16_t> samples);
    void Close();

    const std::filesystem::path& File() const { return _path; }
    std::int64_t FramesWritten() const { return _frames; }

private:
    void WriteHeader();

    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    int _channels;
    int _sampleRate;
    std::int64_t _frames = 0;
};

}  // namespace Engine
