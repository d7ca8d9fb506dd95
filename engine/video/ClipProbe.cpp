#include "engine/video/ClipProbe.h"

#include "engine/video/MediaInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace Engine::ClipProbe {
namespace {

// Pictures that end this much before the indexed length mean a cut file.
constexpr double CutTolerance = 0.5;

// Whether the file's top-level "moov" box (the index) comes after its "mdat" box.
bool IndexAfterPictures(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    bool sawPictures = false;
    for (std::uint64_t at = 0;;) {
        std::array<unsigned char, 16> head{};
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head.data()), 8)) return false;
        std::uint64_t size = (std::uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        const std::string type(reinterpret_cast<const char*>(head.data()) + 4, 4);
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(head.data()) + 8, 8)) return false;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        }
        if (type == "moov") return sawPictures;
        if (type == "mdat") sawPictures = true;
        if (size < 8) return false;  // to the end of the file, or damaged
        at += size;
    }
}

struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Whether a decoder opened for `a` decodes a stream of `b` as a fresh one would: the
// same codec, picture and parameter sets, and the same time base.
bool SameStream(const AVCodecParameters* a, AVRational aBase, const AVCodecParameters* b, AVRational bBase) {
    return a->codec_id == b->codec_id && a->format == b->format && a->width == b->width && a->height == b->height &&
           a->extradata_size == b->extradata_size && av_cmp_q(aBase, bBase) == 0 &&
           (a->extradata_size == 0 || std::memcmp(a->extradata, b->extradata, a->extradata_size) == 0);
}

}  // namespace

struct Prober::Buffers {
    AVPacket* packet = av_packet_alloc();
    AVPacket* firstKey = av_packet_alloc();
    AVPacket* lastKey = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The decoder of the last clip and what it was opened for: clips of one kind (a pull's
    // many clips of one camera or encoder) share it, and its tables and picture buffers.
    Codec decoder;
    AVCodecParameters* decoderStream = avcodec_parameters_alloc();
    AVRational decoderBase{0, 1};
    ~Buffers() {
        avcodec_parameters_free(&decoderStream);
        av_frame_free(&frame);
        av_packet_free(&lastKey);
        av_packet_free(&firstKey);
        av_packet_free(&packet);
    }
    bool Ready() const { return packet && firstKey && lastKey && frame && decoderStream; }
};

namespace {

// A single-threaded decoder of the clip's video stream.
Codec OpenDecoder(const Media::MediaInput& input, std::string& error) {
    const AVCodecParameters* parameters = input.Video()->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec) {
        error = "out of memory";
        return nullptr;
    }
    avcodec_parameters_to_context(codec.get(), parameters);
    codec->pkt_timebase = input.Video()->time_base;
    codec->thread_count = 1;
    if (const int rc = avcodec_open2(codec.get(), decoder, nullptr); rc < 0) {
        error = "cannot decode: " + Media::MediaInput::ErrorText(rc);
        return nullptr;
    }
    return codec;
}

// Decodes one key frame alone; its time in seconds from the clip's start, or -1 with
// `error` set. A damaged frame the decoder still gives a picture for counts, as it does
// when the game plays it.
double DecodeAlone(AVCodecContext* codec, const AVPacket* key, AVFrame* frame, const Media::MediaInput& input,
                   std::string& error) {
    avcodec_flush_buffers(codec);
    int rc = avcodec_send_packet(codec, key);
    const int sent = rc;
    avcodec_send_packet(codec, nullptr);
    double time = -1;
    while ((rc = avcodec_receive_frame(codec, frame)) == 0) {
        const int64_t pts = frame->best_effort_timestamp;
        if (time < 0)
            time = pts == AV_NOPTS_VALUE ? 0.0 : (pts - input.VideoStart()) * av_q2d(input.Video()->time_base);
        av_frame_unref(frame);
    }
    if (time < 0) {
        const int why = sent < 0 ? sent : rc;
        error = why < 0 && why != AVERROR_EOF ? "damaged picture data: " + Media::MediaInput::ErrorText(why)
                                              : "no picture could be decoded";
    }
    return time;
}

}  // namespace

Prober::Prober() : _buffers(std::make_unique<Buffers>()) {}
Prober::~Prober() = default;

Result Prober::Run(const std::filesystem::path& file, const std::atomic<bool>* abort) {
    Result result;
    std::error_code ec;
    result.fileBytes = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = "cannot read the file: " + ec.message();
        return result;
    }
    if (!_buffers->Ready()) {
        result.error = "out of memory";
        return result;
    }
    Media::OpenRequest request;
    request.address = std::filesystem::absolute(file, ec).string();
    request.isFile = true;
    request.abort = abort;
    std::unique_ptr<Media::MediaInput> input = Media::MediaInput::Open(request, result.error);
    if (!input) return result;
    result.info = input->Info();
    result.codec = avcodec_get_name(input->Video()->codecpar->codec_id);
    result.indexAtEnd = IndexAfterPictures(file);
    for (unsigned i = 0; i < input->Format()->nb_streams; ++i) {
        const AVStream* stream = input->Format()->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        result.hasSound = true;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            result.soundLength = std::max(result.soundLength, stream->duration * av_q2d(stream->time_base));
    }

    // Every packet, undecoded: the index promises them, a cut file cannot give them.
    Buffers& b = *_buffers;
    av_packet_unref(b.firstKey);
    av_packet_unref(b.lastKey);
    const AVStream* video = input->Video();
    double picturesEnd = -1;
    bool haveFirst = false, haveLast = false;
    for (;;) {
        if (abort && abort->load(std::memory_order_relaxed)) {
            result.error = "cancelled";
            return result;
        }
        const int rc = av_read_frame(input->Format(), b.packet);
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            result.error = "cannot read: " + Media::MediaInput::ErrorText(rc);
            return result;
        }
        if (b.packet->stream_index == input->VideoIndex()) {
            if (b.packet->flags & AV_PKT_FLAG_CORRUPT) {
                av_packet_unref(b.packet);
                break;  // a short read: the file ends inside this picture
            }
            if (b.packet->pts != AV_NOPTS_VALUE) {
                const double time = (b.packet->pts - input->VideoStart()) * av_q2d(video->time_base);
                result.lastFrameTime = std::max(result.lastFrameTime, time);
                picturesEnd = std::max(picturesEnd, time + b.packet->duration * av_q2d(video->time_base));
            }
            if (b.packet->flags & AV_PKT_FLAG_KEY) {
                AVPacket* keep = haveFirst ? b.lastKey : b.firstKey;
                av_packet_unref(keep);
                av_packet_move_ref(keep, b.packet);
                (haveFirst ? haveLast : haveFirst) = true;
            }
        }
        av_packet_unref(b.packet);
    }
    if (!haveFirst) {
        result.error = "first frame: no picture in the clip";
        return result;
    }
    if (result.info.length > 0 && picturesEnd < result.info.length - CutTolerance) {
        result.error = fmt::format("last frame: the pictures end at {:.2f} s of {:.2f} s: the file is cut short",
                                   std::max(0.0, picturesEnd), result.info.length);
        return result;
    }

    std::string error;
    const AVCodecParameters* stream = video->codecpar;
    if (!b.decoder || !SameStream(b.decoderStream, b.decoderBase, stream, video->time_base)) {
        b.decoder = OpenDecoder(*input, error);
        if (!b.decoder) {
            result.error = error;
            return result;
        }
        if (avcodec_parameters_copy(b.decoderStream, stream) < 0) {
            b.decoder.reset();
            result.error = "out of memory";
            return result;
        }
        b.decoderBase = video->time_base;
    }
    AVCodecContext* codec = b.decoder.get();
    result.firstFrameTime = DecodeAlone(codec, b.firstKey, b.frame, *input, error);
    if (result.firstFrameTime < 0) {
        result.error = "first frame: " + error;
        return result;
    }
    if (haveLast && DecodeAlone(codec, b.lastKey, b.frame, *input, error) < 0)
        result.error = "last key frame: " + error;
    return result;
}

Result Run(const std::filesystem::path& file, const std::atomic<bool>* abort) { return Prober().Run(file, abort); }

}  // namespace Engine::ClipProbe
