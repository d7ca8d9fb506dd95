/*
 * Serves a sound file's samples on demand. Read copies out of _pending and, once that is used up,
 * calls DecodeMore, which feeds packets to the decoder until Receive has converted new samples
 * into it. _pendingAt marks how much of _pending is consumed, and _ended records that decoder and
 * converter have been drained. Rewind resets these together, and ReadAll is a loop over Read.
 */
#include "engine/audio/SoundFileReader.h"

#include "engine/core/Errors.h"
#include "engine/core/FfmpegCompat.h"
#include "engine/video/LibraryLog.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace Engine::Media {
namespace {

// Formats the game packs sounds in; naming them stops content probing of anything else.
constexpr const char* SoundContainers = "wav,ogg,flac";
constexpr int LowestRate = 8000;
constexpr int HighestRate = 192000;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// FFmpeg state kept between reads. A constructor that throws partway still destroys _c, and with
// it whatever was opened so far.
struct SoundFileReader::Context {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    ~Context() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
    }
};

SoundFileReader::SoundFileReader(const std::filesystem::path& file, int channels)
    : _c(std::make_unique<Context>()), _file(file) {
    // Comes before the file is opened, because Fail drains what the library logged about it.
    LibraryLog::Install();
    if (!_c->packet || !_c->frame) Fail("out of memory");

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", SoundContainers, 0);
    // The file: prefix keeps a colon in a file name from being read as a protocol.
    const std::string address = "file:" + file.string();
    int rc = avformat_open_input(&_c->format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) Fail(ErrorText(rc));
    if ((rc = avformat_find_stream_info(_c->format, nullptr)) < 0) Fail(ErrorText(rc));

    const AVCodec* decoder = nullptr;
    _c->stream = av_find_best_stream(_c->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (_c->stream < 0 || !decoder) Fail("no sound stream");
    const AVStream* stream = _c->format->streams[_c->stream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->sample_rate < LowestRate || parameters->sample_rate > HighestRate)
        Fail(fmt::format("unsupported sample rate {}", parameters->sample_rate));

    _c->codec = avcodec_alloc_context3(decoder);
    if (!_c->codec) Fail("out of memory");
    avcodec_parameters_to_context(_c->codec, parameters);
    _c->codec->pkt_timebase = stream->time_base;
    if ((rc = avcodec_open2(_c->codec, decoder, nullptr)) < 0) Fail(ErrorText(rc));

    const int own = parameters->ch_layout.nb_channels >= 2 ? 2 : 1;
    // A positive count from the caller wins over the file's own, so a mono file opened with 2
    // gives stereo.
    _converter = std::make_unique<PcmConverter>(channels > 0 ? channels : own, parameters->sample_rate);
    // The stream's own duration is preferred and is converted from its time base to frames. The
    // container's duration is the fallback, in units of 1/1000000 second: 2500000 at 44100 Hz
    // gives 110250 frames. With neither, _statedFrames stays -1.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        _statedFrames = av_rescale_q(stream->duration, stream->time_base, {1, parameters->sample_rate});
    else if (_c->format->duration != AV_NOPTS_VALUE && _c->format->duration > 0)
        _statedFrames = av_rescale(_c->format->duration, parameters->sample_rate, AV_TIME_BASE);
}

// Defined here, where Context is a complete type, as the unique_ptr needs to delete it.
SoundFileReader::~SoundFileReader() = default;

[[noreturn]] void SoundFileReader::Fail(const std::string& why) const {
    // What the library said about the file comes first, as warning lines of the log.
    LibraryLog::Drain();
    throw InvalidOperationError(fmt::format("sound {}: {}", _file.string(), why));
}

// Appends to _pending whatever the decoder can give now, possibly nothing. It stops at EAGAIN,
// when another packet is needed, or at EOF after draining.
void SoundFileReader::Receive() {
    std::string error;
    int rc;
    while ((rc = avcodec_receive_frame(_c->codec, _c->frame)) >= 0) {
        const bool converted = _converter->Convert(_c->frame, _pending, error);
        // Released before the result is tested, so the frame is empty again on both paths.
        av_frame_unref(_c->frame);
        if (!converted) Fail(error);
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) Fail(ErrorText(rc));
}

// Decodes until _pending holds unread samples or the file is finished; false means there is
// nothing more. It loops because one packet may yield no samples, for instance when it belongs to
// another stream.
bool SoundFileReader::DecodeMore() {
    while (!_ended && _pending.size() <= _pendingAt) {
        const int rc = av_read_frame(_c->format, _c->packet);
        if (rc == AVERROR_EOF) {
            // What the decoder and the resampler hold back comes out at the end.
            avcodec_send_packet(_c->codec, nullptr);
            Receive();
            _converter->Flush(_pending);
            // Keeps later calls from reading on and sending packets to a decoder that is already
            // drained.
            _ended = true;
        } else if (rc < 0) {
            Fail(ErrorText(rc));
        } else {
            const bool ours = _c->packet->stream_index == _c->stream;
            const int sent = ours ? avcodec_send_packet(_c->codec, _c->packet) : 0;
            av_packet_unref(_c->packet);
            // A damaged packet is skipped; the sound goes on after it.
            if (!ours || sent == AVERROR_INVALIDDATA) continue;
            if (sent < 0) Fail(ErrorText(sent));
            Receive();
        }
    }
    return _pending.size() > _pendingAt;
}

// Counts are in frames while _pending is indexed in samples, so `out` needs room for frames *
// channels samples. A request may span several refills: 1000 frames with 600 pending copies 600,
// decodes more, then copies up to 400 behind them.
std::int64_t SoundFileReader::Read(std::int16_t* out, std::int64_t frames) {
    const int channels = Channels();
    std::int64_t given = 0;
    while (given < frames) {
        if (_pendingAt >= _pending.size()) {
            // Emptied only when fully consumed; clear keeps the capacity, so refills seldom
            // allocate.
            _pending.clear();
            _pendingAt = 0;
            if (!DecodeMore()) break;
        }
        const auto available = static_cast<std::int64_t>(_pending.size() - _pendingAt) / channels;
        const std::int64_t take = std::min(available, frames - given);
        std::memcpy(out + given * channels, _pending.data() + _pendingAt,
                    static_cast<size_t>(take * channels) * sizeof(std::int16_t));
        _pendingAt += static_cast<size_t>(take * channels);
        given += take;
    }
    return given;
}

// Works after the end as well: flushing the decoder also takes it out of draining, and clearing
// _ended lets DecodeMore read packets again. Converter and _pending are emptied too, or samples
// from the old position would be heard first.
void SoundFileReader::Rewind() {
    av_seek_frame(_c->format, _c->stream, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(_c->codec);
    _converter->Reset();
    _pending.clear();
    _pendingAt = 0;
    _ended = false;
}

// Grows the result by one chunk, reads into the new part and cuts off what was not filled. A short
// chunk marks the end: 40000 frames come as 16384, 16384 and 7232. A length that is an exact
// multiple of the chunk ends with a read of 0.
std::vector<std::int16_t> SoundFileReader::ReadAll() {
    constexpr std::int64_t Chunk = 16384;
    std::vector<std::int16_t> samples;
    const int channels = Channels();
    for (;;) {
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(Chunk * channels));
        const std::int64_t got = Read(samples.data() + at, Chunk);
        samples.resize(at + static_cast<size_t>(got * channels));
        if (got < Chunk) return samples;
    }
}

}  // namespace Engine::Media
