/*
 * Decodes one sound file in a single call, from opening it to the finished sample buffer. FFmpeg
 * splits the file into packets, the codec turns them into frames, and PcmConverter appends each
 * frame's samples to the result. At the end of the file the decoder is drained first and the
 * converter flushed second, so the tail arrives in order. Failures found on the way are thrown
 * with the file's path, and Context frees the FFmpeg objects as the stack unwinds.
 */
#include "engine/audio/SoundFileDecoder.h"

#include "engine/audio/PcmConverter.h"
#include "engine/core/Errors.h"
#include "engine/core/FfmpegCompat.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <fmt/format.h>

#include <memory>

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

// Owns the FFmpeg objects of one decode, so a throw at any step releases them. Members not yet
// filled are null, which the free functions accept.
struct Context {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ~Context() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
    }
};

}  // namespace

DecodedSound DecodeSoundFile(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> InvalidOperationError {
        return InvalidOperationError(fmt::format("sound {}: {}", file.string(), why));
    };
    Context c;
    if (!c.packet || !c.frame) throw fail("out of memory");

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", SoundContainers, 0);
    // The file: prefix keeps a colon in a file name from being read as a protocol.
    const std::string address = "file:" + file.string();
    int rc = avformat_open_input(&c.format, address.c_str(), nullptr, &options);
    // Freed before rc is looked at, so that a failed open does not leak the entries still in the
    // dictionary.
    av_dict_free(&options);
    if (rc < 0) throw fail(ErrorText(rc));
    if ((rc = avformat_find_stream_info(c.format, nullptr)) < 0) throw fail(ErrorText(rc));

    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) throw fail("no sound stream");
    const AVCodecParameters* parameters = c.format->streams[index]->codecpar;
    if (parameters->sample_rate < LowestRate || parameters->sample_rate > HighestRate)
        throw fail(fmt::format("unsupported sample rate {}", parameters->sample_rate));

    c.codec = avcodec_alloc_context3(decoder);
    if (!c.codec) throw fail("out of memory");
    avcodec_parameters_to_context(c.codec, parameters);
    c.codec->pkt_timebase = c.format->streams[index]->time_base;
    if ((rc = avcodec_open2(c.codec, decoder, nullptr)) < 0) throw fail(ErrorText(rc));

    const int channels = parameters->ch_layout.nb_channels >= 2 ? 2 : 1;
    PcmConverter converter(channels, parameters->sample_rate);
    DecodedSound sound{{}, channels, parameters->sample_rate};
    std::string error;
    // Takes out the frames the decoder has ready. EAGAIN means it wants another packet and EOF
    // that it is drained; both end the loop normally. It writes the same rc as the read loop
    // below, which sets rc anew before testing it.
    auto receive = [&] {
        while ((rc = avcodec_receive_frame(c.codec, c.frame)) >= 0) {
            if (!converter.Convert(c.frame, sound.samples, error)) throw fail(error);
            av_frame_unref(c.frame);
        }
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) throw fail(ErrorText(rc));
    };
    while ((rc = av_read_frame(c.format, c.packet)) >= 0) {
        if (c.packet->stream_index == index) {
            const int sent = avcodec_send_packet(c.codec, c.packet);
            if (sent < 0 && sent != AVERROR_INVALIDDATA) throw fail(ErrorText(sent));
            receive();
        }
        av_packet_unref(c.packet);
    }
    if (rc != AVERROR_EOF) throw fail(ErrorText(rc));
    // A null packet switches the decoder to draining, so receive now runs until EOF instead of
    // EAGAIN.
    avcodec_send_packet(c.codec, nullptr);
    receive();
    converter.Flush(sound.samples);
    if (sound.samples.empty()) throw fail("no samples");
    return sound;
}

}  // namespace Engine::Media
