/*
 * Turns sound packets into interleaved stereo samples on a timeline that starts with the picture.
 * Decoded frames pass through the converter into Place, which pads or trims them against
 * `_emitted`, the count of stereo frames already appended in this pass. Silence and flushed
 * samples advance the same count, so it must match what was appended. Open comes first, and after
 * Finish a Rewind must precede further packets.
 */
#include "engine/video/SoundTrackDecoder.h"

#include "engine/video/MediaInput.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine::Media {
namespace {

// Timing within this much of where a frame should go is kept as it is: packet times are
// rounded, and resampling shifts samples by a few.
constexpr double SlackSeconds = 0.005;

}  // namespace

SoundTrackDecoder::~SoundTrackDecoder() {
    av_frame_free(&_frame);
    avcodec_free_context(&_codec);
}

bool SoundTrackDecoder::Open(const AVStream* stream, double pictureStart, std::string& error) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    _codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    _frame = av_frame_alloc();
    // Whatever was allocated before a failure stays in the members; the destructor frees it and
    // accepts nulls.
    if (!_codec || !_frame) {
        error = decoder ? "out of memory" : "unsupported sound codec";
        return false;
    }
    avcodec_parameters_to_context(_codec, stream->codecpar);
    _codec->pkt_timebase = stream->time_base;
    const int rc = avcodec_open2(_codec, decoder, nullptr);
    if (rc < 0) {
        error = "cannot decode the sound: " + MediaInput::ErrorText(rc);
        return false;
    }
    _index = stream->index;
    _timeBase = av_q2d(stream->time_base);
    _pictureStart = pictureStart;
    return true;
}

void SoundTrackDecoder::Place(const AVFrame* frame, std::vector<std::int16_t>& out) {
    _converted.clear();
    std::string error;
    if (!_converter.Convert(frame, _converted, error)) return;
    std::int64_t frames = static_cast<std::int64_t>(_converted.size()) / 2;
    std::int64_t skip = 0;
    const std::int64_t pts = frame->best_effort_timestamp;
    // At 48000 Hz the slack is 240 frames. With 47000 emitted, a frame due at 48000 gets 1000
    // frames of silence first; one of 1024 frames due at 46000 loses its first 1000. Without a
    // timestamp the samples simply follow on.
    if (pts != AV_NOPTS_VALUE) {
        const double rate = _converter.SampleRate();
        const auto due = static_cast<std::int64_t>(std::llround((pts * _timeBase - _pictureStart) * rate));
        const auto slack = static_cast<std::int64_t>(SlackSeconds * rate);
        if (due > _emitted + slack) {
            out.insert(out.end(), static_cast<size_t>(due - _emitted) * 2, 0);
            _emitted = due;
        } else if (due < _emitted - slack) {
            // Capped at the frame's own length: sound wholly in the past adds nothing and leaves
            // `_emitted` as it was.
            skip = std::min(frames, _emitted - due);
        }
    }
    out.insert(out.end(), _converted.begin() + skip * 2, _converted.end());
    _emitted += frames - skip;
}

void SoundTrackDecoder::PlaceDecoded(std::vector<std::int16_t>& out) {
    while (avcodec_receive_frame(_codec, _frame) == 0) {
        Place(_frame, out);
        av_frame_unref(_frame);
    }
}

void SoundTrackDecoder::Decode(const AVPacket* packet, std::vector<std::int16_t>& out) {
    if (avcodec_send_packet(_codec, packet) < 0) return;
    PlaceDecoded(out);
}

void SoundTrackDecoder::Finish(double passSeconds, std::vector<std::int16_t>& out) {
    if (_finished) return;
    _finished = true;
    // A null packet starts draining. The drained frames still go through the converter, so its own
    // remainder is flushed only after them.
    avcodec_send_packet(_codec, nullptr);
    PlaceDecoded(out);
    const size_t before = out.size();
    _converter.Flush(out);
    _emitted += static_cast<std::int64_t>(out.size() - before) / 2;
    SilenceUntil(passSeconds, out);
}

void SoundTrackDecoder::SilenceUntil(double seconds, std::vector<std::int16_t>& out) {
    const auto until = static_cast<std::int64_t>(std::llround(seconds * _converter.SampleRate()));
    if (until <= _emitted) return;
    out.insert(out.end(), static_cast<size_t>(until - _emitted) * 2, 0);
    _emitted = until;
}

void SoundTrackDecoder::Rewind() {
    // Flushing also ends the drained state, in which the decoder accepts no packets.
    avcodec_flush_buffers(_codec);
    _converter.Reset();
    _emitted = 0;
    _finished = false;
}

}  // namespace Engine::Media
