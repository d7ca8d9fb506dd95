#pragma once
// Inside the audio and video facilities only: FFmpeg types.
#include "engine/core/FfmpegCompat.h"

#include <cstdint>
#include <string>
#include <vector>

struct SwrContext;

namespace Engine::Media {

// Turns decoded sound frames of any layout, sample format and rate into interleaved
// 16-bit samples at one rate with one or two channels. One thread at a time.
class PcmConverter {
public:
    PcmConverter(int channels, int sampleRate) : _channels(channels), _sampleRate(sampleRate) {}
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }

    // Appends the frame's samples, converted. False with `error` set when the frame's
    // format cannot be converted.
    bool Convert(const AVFrame* frame, std::vector<std::int16_t>& out, std::string& error);
    // Appends what the resampler still holds back (at the end of a stream).
    void Flush(std::vector<std::int16_t>& out);
    // Forgets what is held back (after a seek).
    void Reset();

private:
    bool Configure(const AVFrame* frame, std::string& error);
    void Drain(const std::uint8_t** input, int inputFrames, std::vector<std::int16_t>& out);

    int _channels;
    int _sampleRate;
    SwrContext* _swr = nullptr;
    // The input format the resampler is set up for.
    int _inFormat = -1;
    int _inRate = 0;
    AVChannelLayout _inLayout{};
};

}  // namespace Engine::Media
