#pragma once
#include "engine/audio/PcmConverter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Media {

// Decodes a WAV, Ogg (Vorbis or Opus) or FLAC file piece by piece into interleaved 16-bit
// samples at the file's rate, with the channels asked for (0: the file's own, mono staying
// mono and anything wider becoming stereo). Holds one decoded packet at a time, so a sound
// of an hour costs no more memory than one of a second. Main thread only.
class SoundFileReader {
public:
    // Fails with InvalidOperationError naming the file when it holds no sound that can be
    // decoded.
    explicit SoundFileReader(const std::filesystem::path& file, int channels = 0);
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    int Channels() const { return _converter->Channels(); }
    int SampleRate() const { return _converter->SampleRate(); }
    // The file's length as its container states it, in frames; -1 when it does not say.
    std::int64_t StatedFrames() const { return _statedFrames; }

    // Fills `out` with up to `frames` frames; fewer only at the end of the sound (0 after
    // it). A damaged packet is skipped; a file that cannot be read on fails with
    // InvalidOperationError naming it.
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    // Back to the first sample.
    void Rewind();
    // Everything from here to the end.
    std::vector<std::int16_t> ReadAll();

private:
    bool DecodeMore();
    void Receive();
    [[noreturn]] void Fail(const std::string& why) const;

    struct Context;
    std::unique_ptr<Context> _c;
    std::unique_ptr<PcmConverter> _converter;
    std::filesystem::path _file;
    std::int64_t _statedFrames = -1;
    std::vector<std::int16_t> _pending;  // decoded and not yet read
    size_t _pendingAt = 0;               // samples of _pending already read
    bool _ended = false;
};

}  // namespace Engine::Media
