#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine::Media {

struct DecodedSound {
    std::vector<std::int16_t> samples;  // interleaved
    int channels = 0;                   // 1 or 2
    int sampleRate = 0;                 // frames a second
};

// Decodes a whole WAV, Ogg (Vorbis or Opus) or FLAC file: mono stays mono, anything
// wider becomes stereo, the rate is kept. Fails with InvalidOperationError naming the
// file when it holds no sound that can be decoded.
DecodedSound DecodeSoundFile(const std::filesystem::path& file);

}  // namespace Engine::Media
