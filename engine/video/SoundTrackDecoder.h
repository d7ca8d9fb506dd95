#pragma once
// Inside the video facility only: FFmpeg types.
#include "engine/audio/PcmConverter.h"
#include "engine/core/FfmpegCompat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Media {

// A video's sound track, decoded on the video's worker thread into 16-bit stereo at one
// rate. Samples are placed by their packets' times against the picture's start, so that
// sound and picture begin together: a late start or a gap is filled with silence, and
// sound from before the picture's start is dropped.
class SoundTrackDecoder {
public:
    explicit SoundTrackDecoder(int sampleRate) : _converter(2, sampleRate) {}
    ~SoundTrackDecoder();
    SoundTrackDecoder(const SoundTrackDecoder&) = delete;
    SoundTrackDecoder& operator=(const SoundTrackDecoder&) = delete;

    // `pictureStart`: the picture's first time, in seconds of the container.
    bool Open(const AVStream* stream, double pictureStart, std::string& error);
    int Index() const { return _index; }

    // Appends the packet's samples to `out`. A damaged packet is skipped.
    void Decode(const AVPacket* packet, std::vector<std::int16_t>& out);
    // The end of a pass: appends what the decoder still holds, then silence up to
    // `passSeconds` when the sound is shorter than the picture (so that a loop stays in step).
    void Finish(double passSeconds, std::vector<std::int16_t>& out);
    // Where the track has no sound for the picture (it ended early, broke off or starts
    // late): appends silence up to `seconds` of the pass. Sound that comes later for that
    // stretch is dropped, so that what follows stays in step with the picture.
    void SilenceUntil(double seconds, std::vector<std::int16_t>& out);
    // Seconds of the pass appended so far.
    double Seconds() const { return static_cast<double>(_emitted) / _converter.SampleRate(); }
    // Back to the start for the next pass.
    void Rewind();

private:
    void Place(const AVFrame* frame, std::vector<std::int16_t>& out);
    // Places every frame the decoder has ready.
    void PlaceDecoded(std::vector<std::int16_t>& out);

    PcmConverter _converter;
    AVCodecContext* _codec = nullptr;
    AVFrame* _frame = nullptr;
    int _index = -1;
    double _timeBase = 0;
    double _pictureStart = 0;
    std::int64_t _emitted = 0;  // frames appended in this pass
    bool _finished = false;
    std::vector<std::int16_t> _converted;
};

}  // namespace Engine::Media
