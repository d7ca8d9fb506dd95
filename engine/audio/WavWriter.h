#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

namespace Engine {

// Writes 16-bit PCM to a WAV file as it comes; the header's sizes are filled in by
// Close (and by the destructor), so a run that is killed leaves a file whose header
// still says it is empty. Every block reaches the file before Append returns, so that a
// full disk is known at once.
class WavWriter {
public:
    // Fails with InvalidOperationError naming the file when it cannot be created or written.
    WavWriter(const std::filesystem::path& file, int channels, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved samples. A failed write closes the file and fails with
    // InvalidOperationError naming it; a recording at the WAV format's 4 GB limit stops
    // with one error line.
    void Append(std::span<const std::int16_t> samples);
    // `frames` frames of silence.
    void AppendSilence(std::int64_t frames);
    // Fills in the header. Fails with InvalidOperationError naming the file when that
    // cannot be written; the destructor closes a file not closed yet and logs such a failure.
    void Close();

    const std::filesystem::path& File() const { return _path; }
    std::int64_t FramesWritten() const { return _frames; }

private:
    void WriteHeader();
    [[noreturn]] void Fail();

    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    int _channels;
    int _sampleRate;
    std::int64_t _frames = 0;
    std::vector<std::int16_t> _silence;
};

}  // namespace Engine
