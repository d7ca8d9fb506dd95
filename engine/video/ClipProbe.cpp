#include "engine/video/ClipProbe.h"

#include "engine/video/MediaInput.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine::ClipProbe {
namespace {

// A decoder of the clip's video stream, fed packet by packet from where the input stands.
class EndFrameDecoder {
public:
    explicit EndFrameDecoder(Media::MediaInput& input) : _input(input) {}
    ~EndFrameDecoder() {
        av_frame_free(&_frame);
        av_packet_free(&_packet);
        avcodec_free_context(&_codec);
    }

    bool Open(std::string& error) {
        const AVCodecParameters* parameters = _input.Video()->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        _codec = avcodec_alloc_context3(codec);
        _packet = av_packet_alloc();
        _frame = av_frame_alloc();
        if (!_codec || !_packet || !_frame) {
            error = "out of memory";
            return false;
        }
        avcodec_parameters_to_context(_codec, parameters);
        _codec->pkt_timebase = _input.Video()->time_base;
        const int rc = avcodec_open2(_codec, codec, nullptr);
        if (rc < 0) error = "cannot decode: " + Media::MediaInput::ErrorText(rc);
        return rc >= 0;
    }

    // Decodes until the first frame (stopAtFirst) or to the end of the stream; the time of
    // the last frame decoded, in seconds from the clip's start, or -1 with `error` set.
    double Decode(bool stopAtFirst, const std::atomic<bool>* abort, std::string& error) {
        double last = -1;
        bool draining = false;
        const AVStream* stream = _input.Video();
        const int64_t start = _input.VideoStart();
        for (;;) {
            if (abort && abort->load(std::memory_order_relaxed)) {
                error = "cancelled";
                return -1;
            }
            int rc = avcodec_receive_frame(_codec, _frame);
            if (rc == 0) {
                const int64_t pts = _frame->best_effort_timestamp;
                last = pts == AV_NOPTS_VALUE ? std::max(last, 0.0) : (pts - start) * av_q2d(stream->time_base);
                av_frame_unref(_frame);
                if (stopAtFirst) return last;
                continue;
            }
            if (rc == AVERROR_EOF) break;
            if (rc != AVERROR(EAGAIN)) {
                error = "damaged picture data: " + Media::MediaInput::ErrorText(rc);
                return -1;
            }
            if (draining) break;
            rc = av_read_frame(_input.Format(), _packet);
            if (rc == AVERROR_EOF) {
                avcodec_send_packet(_codec, nullptr);
                draining = true;
                continue;
            }
            if (rc < 0) {
                error = "cannot read: " + Media::MediaInput::ErrorText(rc);
                return -1;
            }
            if (_packet->stream_index == _input.VideoIndex()) {
                rc = avcodec_send_packet(_codec, _packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) {
                    av_packet_unref(_packet);
                    error = "damaged picture data: " + Media::MediaInput::ErrorText(rc);
                    return -1;
                }
            }
            av_packet_unref(_packet);
        }
        if (last < 0) error = "no picture could be decoded";
        return last;
    }

    // Back to the key frame before `seconds`, with the decoder emptied.
    bool SeekTo(double seconds, std::string& error) {
        const AVStream* stream = _input.Video();
        const int64_t target = _input.VideoStart() + static_cast<int64_t>(seconds / av_q2d(stream->time_base));
        const int rc = av_seek_frame(_input.Format(), _input.VideoIndex(), target, AVSEEK_FLAG_BACKWARD);
        if (rc < 0) {
            error = "cannot seek to the end: " + Media::MediaInput::ErrorText(rc);
            return false;
        }
        avcodec_flush_buffers(_codec);
        return true;
    }

private:
    Media::MediaInput& _input;
    AVCodecContext* _codec = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
};

}  // namespace

Result Run(const std::filesystem::path& file, const std::atomic<bool>* abort) {
    Result result;
    std::error_code ec;
    result.fileBytes = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = "cannot read the file: " + ec.message();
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
    for (unsigned i = 0; i < input->Format()->nb_streams; ++i)
        result.hasSound = result.hasSound || input->Format()->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;

    EndFrameDecoder decoder(*input);
    std::string error;
    if (!decoder.Open(error)) {
        result.error = error;
        return result;
    }
    result.firstFrameTime = decoder.Decode(true, abort, error);
    if (result.firstFrameTime < 0) {
        result.error = "first frame: " + error;
        return result;
    }
    // The seek lands on the key frame before the last frames, so that only the final group
    // of pictures is decoded.
    const double frame = result.info.frameRate > 0 ? 1.0 / result.info.frameRate : 0.1;
    if (!decoder.SeekTo(std::max(0.0, result.info.length - 2 * frame), error)) {
        result.error = error;
        return result;
    }
    result.lastFrameTime = decoder.Decode(false, abort, error);
    if (result.lastFrameTime < 0) {
        result.error = "last frame: " + error;
        return result;
    }
    if (result.info.length > 0 && result.lastFrameTime < result.info.length - 2 * frame - 0.5) {
        result.error = fmt::format("the pictures end at {:.2f} s of {:.2f} s: the file is cut short",
                                   result.lastFrameTime, result.info.length);
    }
    return result;
}

}  // namespace Engine::ClipProbe
