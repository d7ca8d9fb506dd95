/*
 * Pulls packets from an opened input and turns them into finished pictures, one for each
 * successful call of Next, while sound packets met on the way are decoded and passed to the sink.
 * Open must succeed before Next or Rewind, since both use the codec it creates. Two flags steer
 * the loop in Next: _draining says that the input has no more packets, _switching that the old
 * decoder is being emptied before a replacement takes over. Wrap gives a decoded picture its time
 * and index and places it in a pooled slot; AtEnd decides whether a finished pass counts as an end
 * or a failure.
 */
#include "engine/video/ClipDecoding.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <utility>

namespace Engine::Media {
namespace {

// Frames tagged with neither standard are judged by height alone: 1280x720 gives Bt709, 854x480
// gives Bt601, and an upright 480x854 gives Bt709.
VideoColorMatrix MatrixOf(const AVFrame* frame) {
    switch (frame->colorspace) {
        case AVCOL_SPC_BT709: return VideoColorMatrix::Bt709;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M: return VideoColorMatrix::Bt601;
        default: return frame->height >= 720 ? VideoColorMatrix::Bt709 : VideoColorMatrix::Bt601;
    }
}

// Silence that stands in for a missing stretch of sound reaches this far past the picture
// that waits for it: more than the sound queued ahead of what is heard, so that the
// picture moves on smoothly.
constexpr double SilenceLeadSeconds = 0.3;

// CPU seconds the calling thread has used.
double ThreadCpuSeconds() {
    timespec t{};
    // Time spent waiting for input does not count, nor does work done on the decoder's other
    // threads.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

}  // namespace

// These calls accept null, so a clip whose Open failed half way is released the same way.
ClipDecoding::~ClipDecoding() {
    sws_freeContext(_sws);
    av_frame_free(&_frame);
    av_packet_free(&_packet);
    av_packet_free(&_held);
    avcodec_free_context(&_codec);
}

bool ClipDecoding::Open(const DecoderThreads& threads, std::string& error) {
    _threads = threads;
    _packet = av_packet_alloc();
    _held = av_packet_alloc();
    _frame = av_frame_alloc();
    if (!_packet || !_held || !_frame) {
        error = "out of memory";
        return false;
    }
    if (!OpenCodec(error)) return false;
    const AVStream* stream = _input.Video();
    _timeBase = av_q2d(stream->time_base);
    // Stands in wherever a frame lacks a time or duration: 25 frames a second give 0.04 s, an
    // unknown rate 1/30 s.
    _frameSeconds = _input.Info().frameRate > 0 ? 1.0 / _input.Info().frameRate : 1.0 / 30;
    // May be AV_NOPTS_VALUE; Wrap then takes the first timestamp it meets as the start.
    _startPts = stream->start_time;
    return true;
}

// With a sound decoder set, `sink` must be callable: DeliverSound calls it without a check.
void ClipDecoding::SetSound(std::unique_ptr<SoundTrackDecoder> sound,
                            std::function<void(std::vector<std::int16_t>&)> sink) {
    _sound = std::move(sound);
    _soundSink = std::move(sink);
}

// _startPts survives, so times in later passes count from the same origin. A pending _switchTo
// survives too and takes effect at the next key frame read.
bool ClipDecoding::Rewind(std::string& error) {
    if (!_input.Rewind(error)) return false;
    if (_sound) _sound->Rewind();
    if (_switching) {
        // Drop the held key frame: the next pass starts the new decoder at its first.
        av_packet_unref(_held);
        _switching = false;
    }
    // A drained decoder takes no packets until it is flushed; without this the next pass would end
    // at once.
    avcodec_flush_buffers(_codec);
    _draining = false;
    _index = 0;
    _lastTime = -1;
    _lastDuration = 0;
    return true;
}

ClipDecoding::Step ClipDecoding::Next(std::shared_ptr<const VideoFrame>& out, std::string& error) {
    const double startCpu = ThreadCpuSeconds();
    _pool.ReleaseUnused();
    for (;;) {
        if (_abort.load(std::memory_order_relaxed)) return Step::Aborted;
        // The decoder is asked before anything is read, because it may still hold frames from
        // earlier packets.
        int rc = avcodec_receive_frame(_codec, _frame);
        if (rc == 0) {
            out = Wrap(error);
            if (!out) return Step::Failed;
            // The cost covers the whole call: reading, sound decoding and conversion as well as
            // the picture. A wanted count waits in _switchTo for a key frame.
            if (const int more = _threads.NoteFrame(ThreadCpuSeconds() - startCpu)) _switchTo = more;
            return Step::Frame;
        }
        if (_switching && rc != AVERROR(EAGAIN)) {
            // The old decoder gave its last frame: the new one starts at the held key frame.
            if (!SwitchDecoder(error)) return Step::Failed;
            continue;
        }
        if (rc == AVERROR_EOF) return AtEnd(error);
        // A decoding error does not fail the clip by itself: it is kept for a later message and
        // reading goes on, unless no packets are left.
        if (rc != AVERROR(EAGAIN)) {
            NoteDecodeError(rc);
            if (_draining) return AtEnd(error);
        }
        if (_draining) continue;

        rc = av_read_frame(_input.Format(), _packet);
        // Some demuxers report another error at the end of a file; with the stream at its end and
        // no I/O error, that counts as the end too.
        if (rc == AVERROR_EOF || (rc < 0 && avio_feof(_input.Format()->pb) && !_input.Format()->pb->error)) {
            // The null packet makes the decoder give out the frames it still holds before it
            // reports AVERROR_EOF.
            avcodec_send_packet(_codec, nullptr);
            _draining = true;
            continue;
        }
        if (rc < 0) {
            // Setting the abort flag can itself make the read fail, so it is checked before an
            // error is reported.
            if (_abort.load()) return Step::Aborted;
            error = fmt::format("cannot read {}: {}", _address,
                                rc == AVERROR_EXIT ? std::string("timed out") : MediaInput::ErrorText(rc));
            return Step::Failed;
        }
        if (_packet->stream_index == _input.VideoIndex()) {
            if (_switchTo > 0 && (_packet->flags & AV_PKT_FLAG_KEY)) {
                // More threads from the next key frame on: nothing after it needs
                // what came before, so the old decoder is drained first.
                av_packet_move_ref(_held, _packet);
                avcodec_send_packet(_codec, nullptr);
                _switching = true;
                // The move emptied _packet, so skipping the unref at the bottom of the loop leaks
                // nothing.
                continue;
            }
            rc = avcodec_send_packet(_codec, _packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) NoteDecodeError(rc);
        } else if (_sound && _packet->stream_index == _sound->Index()) {
            _sound->Decode(_packet, _soundOut);
            DeliverSound();
        }
        av_packet_unref(_packet);
    }
}

// With sound decoded up to 4.0 s and a picture at 5.0 s, silence is added up to 5.3 s; sound
// already past 5.0 s is left alone.
void ClipDecoding::CoverSoundGap(double pictureTime) {
    if (!_sound || _sound->Seconds() > pictureTime) return;
    _sound->SilenceUntil(pictureTime + SilenceLeadSeconds, _soundOut);
    DeliverSound();
}

// Serves the first opening and the replacement alike: any previous context is freed first. Thread
// settings must be in place before avcodec_open2, which is why a new count needs a new decoder.
bool ClipDecoding::OpenCodec(std::string& error) {
    const AVCodecParameters* parameters = _input.Video()->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    avcodec_free_context(&_codec);
    _codec = avcodec_alloc_context3(codec);
    if (!_codec) {
        error = "out of memory";
        return false;
    }
    avcodec_parameters_to_context(_codec, parameters);
    _codec->pkt_timebase = _input.Video()->time_base;
    _codec->thread_count = _threads.Count();
    _codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    const int rc = avcodec_open2(_codec, codec, nullptr);
    if (rc < 0) {
        error = fmt::format("cannot decode {}: {}", _address, MediaInput::ErrorText(rc));
        return false;
    }
    return true;
}

// Index and times stay as they are, so frames from the new decoder continue the numbering of the
// old one.
bool ClipDecoding::SwitchDecoder(std::string& error) {
    _switching = false;
    _switchTo = 0;
    if (!OpenCodec(error)) return false;
    const int rc = avcodec_send_packet(_codec, _held);
    if (rc < 0 && rc != AVERROR(EAGAIN)) NoteDecodeError(rc);
    av_packet_unref(_held);
    return true;
}

void ClipDecoding::DeliverSound() {
    if (_soundOut.empty()) return;
    _soundSink(_soundOut);
    // Clearing keeps the capacity, so the next packet's samples can reuse the memory.
    _soundOut.clear();
}

void ClipDecoding::NoteDecodeError(int rc) { _lastDecodeError = MediaInput::ErrorText(rc); }

ClipDecoding::Step ClipDecoding::AtEnd(std::string& error) {
    // A broken read can look like a plain end of file to the demuxer; the error kept in the I/O
    // context tells them apart.
    if (const int streamError = _input.Format()->pb ? _input.Format()->pb->error : 0; streamError < 0) {
        error = fmt::format("cannot read {}: {}", _address, MediaInput::ErrorText(streamError));
        return Step::Failed;
    }
    // The sound is finished against the end of the last picture: a frame at 9.96 s lasting 0.04 s
    // gives 10.0 s.
    if (_index > 0 && _sound) {
        _sound->Finish(EndTime(), _soundOut);
        DeliverSound();
    }
    if (_index == 0) {
        error = fmt::format("cannot decode {}: no picture in the clip{}", _address,
                            _lastDecodeError.empty() ? "" : " (" + _lastDecodeError + ")");
        return Step::Failed;
    }
    return Step::End;
}

std::shared_ptr<const VideoFrame> ClipDecoding::Wrap(std::string& error) {
    const int64_t pts = _frame->best_effort_timestamp;
    if (_startPts == AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE) _startPts = pts;
    // With a time base of 1/12800 and a start of 1024, pts 1536 becomes 512 / 12800 = 0.04 s.
    // Without a pts, the time is one interval after the previous frame.
    double time = pts == AV_NOPTS_VALUE ? _lastTime + _frameSeconds : (pts - _startPts) * _timeBase;
    // Also catches a first frame without a pts: _lastTime is still -1, so -1 + 0.04 becomes 0.
    if (time < 0) time = 0;
    _lastTime = time;
    const int64_t duration = Ffmpeg::FrameDuration(_frame);
    _lastDuration = duration > 0 ? duration * _timeBase : _frameSeconds;
    const long long index = _index++;
    const VideoColorMatrix matrix = MatrixOf(_frame);
    // YUVJ420P has the layout of YUV420P but implies full range, even where color_range is not
    // set.
    const bool fullRange = _frame->color_range == AVCOL_RANGE_JPEG || _frame->format == AV_PIX_FMT_YUVJ420P;

    std::shared_ptr<VideoFramePool::Slot> slot = _pool.Take();
    if (!slot) {
        error = "out of memory";
        return nullptr;
    }
    AVFrame* kept = slot->picture;
    slot->ownPlanes = _frame->format != AV_PIX_FMT_YUV420P && _frame->format != AV_PIX_FMT_YUVJ420P;
    if (!slot->ownPlanes) {
        // av_frame_move_ref overwrites its target without releasing it, so buffers left in the
        // slot's picture must go first.
        av_frame_unref(kept);
        av_frame_move_ref(kept, _frame);  // the decoder's own picture, not copied
    } else if (!Convert(kept)) {
        av_frame_unref(kept);
        error = fmt::format("cannot play {}: pixel format {} cannot be converted", _address,
                            static_cast<int>(_frame->format));
        return nullptr;
    }
    av_frame_unref(_frame);

    const int w = kept->width, h = kept->height;
    // Chroma sizes round up so that an odd last column or row keeps its colour: 853x480 has chroma
    // planes of 427x240.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::array<VideoPlane, 3> planes{VideoPlane{kept->data[0], kept->linesize[0], w, h},
                                     VideoPlane{kept->data[1], kept->linesize[1], cw, ch},
                                     VideoPlane{kept->data[2], kept->linesize[2], cw, ch}};
    // The planes point into the slot's picture, so the slot has to live as long as the frame is
    // shared.
    slot->frame.emplace(w, h, planes, matrix, fullRange, index, time, nullptr, _input.Info().rotation);
    return VideoFramePool::Share(std::move(slot));
}

// Other layouts (4:2:2, 4:4:4, more than 8 bits) become 8-bit 4:2:0.
bool ClipDecoding::Convert(AVFrame* target) {
    // The scaler is reused while size and format stay the same and rebuilt when they change in
    // mid-clip.
    _sws = sws_getCachedContext(_sws, _frame->width, _frame->height, static_cast<AVPixelFormat>(_frame->format),
                                _frame->width, _frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                nullptr);
    if (!_sws) return false;
    // A pooled picture of the same size keeps its buffers: nothing else holds them.
    const bool reusable = target->format == AV_PIX_FMT_YUV420P && target->width == _frame->width &&
                          target->height == _frame->height && target->buf[0] && av_frame_is_writable(target);
    if (!reusable) {
        // The unref also resets format and size, which av_frame_get_buffer needs, so they are set
        // after it.
        av_frame_unref(target);
        target->format = AV_PIX_FMT_YUV420P;
        target->width = _frame->width;
        target->height = _frame->height;
        if (av_frame_get_buffer(target, 0) < 0) return false;
    }
    sws_scale(_sws, _frame->data, _frame->linesize, 0, _frame->height, target->data, target->linesize);
    return true;
}

}  // namespace Engine::Media
