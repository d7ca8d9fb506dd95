/*
 * Decodes one source on a worker thread and hands frames, end markers and sound to the owner
 * through a mutex-guarded Shared block. Run opens the input, publishes what it found, then loops:
 * wait for room, ask Decoding for one step, queue the result. Decoding pulls packets, feeds
 * picture packets to the codec and sound packets to the sound decoder, and can change to a codec
 * with more threads at a key frame. The owner peeks and pops items and takes samples, which wakes
 * the worker again. A rewind bumps a generation number, by which the worker recognises and drops
 * results begun before it.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/DecoderThreads.h"
#include "engine/video/DecoderWorkers.h"
#include "engine/video/MediaInput.h"
#include "engine/video/SoundTrackDecoder.h"
#include "engine/video/VideoFramePool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// While its sound track has less than this much decoded, the worker reads on past a full
// queue of frames (up to SoundReadAhead times as many), for a file whose sound is stored
// later than its picture.
constexpr double SoundLowSeconds = 0.1;
constexpr size_t SoundReadAhead = 4;

// A stream that names neither matrix is judged by its height: 1080 or 720 lines give Bt709, 480
// lines give Bt601.
VideoColorMatrix MatrixOf(const AVFrame* frame) {
    switch (frame->colorspace) {
        case AVCOL_SPC_BT709: return VideoColorMatrix::Bt709;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M: return VideoColorMatrix::Bt601;
        default: return frame->height >= 720 ? VideoColorMatrix::Bt709 : VideoColorMatrix::Bt601;
    }
}

// CPU seconds the calling thread has used.
double ThreadCpuSeconds() {
    // Seconds and nanoseconds are joined into one number: 2 s and 500000000 ns give 2.5. Only
    // differences between two calls on the same thread are of use.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// One decoding pass over the clip after another; rewinding starts the next.
class Decoding {
public:
    // Frame comes with a picture, End only after a pass that gave at least one, and Failed with an
    // error text. Aborted carries no text, since the owner has closed.
    enum class Step { Frame, End, Failed, Aborted };

    Decoding(Media::MediaInput& input, const std::atomic<bool>& abort, std::string address)
        : _input(input), _abort(abort), _address(std::move(address)) {}
    // FFmpeg's free functions accept null, so this also holds when Open failed halfway or never
    // ran.
    ~Decoding() {
        sws_freeContext(_sws);
        av_frame_free(&_frame);
        av_packet_free(&_packet);
        av_packet_free(&_held);
        avcodec_free_context(&_codec);
    }

    // Must succeed before Next or Rewind is called: both use the codec and packets made here. The
    // thread settings are stored first because OpenCodec reads its thread count from them.
    bool Open(const DecoderThreads& threads, std::string& error) {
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
        // The spacing used for frames that carry no time or duration of their own; 25 frames a
        // second give 0.04 s, an unknown rate is taken as 30.
        _frameSeconds = _input.Info().frameRate > 0 ? 1.0 / _input.Info().frameRate : 1.0 / 30;
        _startPts = stream->start_time;
        return true;
    }

    // The sound track decoded along with the picture; its samples go to `sink`.
    void SetSound(std::unique_ptr<Media::SoundTrackDecoder> sound,
                  std::function<void(std::vector<std::int16_t>&)> sink) {
        _sound = std::move(sound);
        _soundSink = std::move(sink);
    }

    // The input goes back first, and when that fails nothing else is reset. `_startPts` and a
    // pending `_switchTo` stay: times keep the same origin in each pass, and a wanted change of
    // decoder happens at the next key frame.
    bool Rewind(std::string& error) {
        if (!_input.Rewind(error)) return false;
        if (_sound) _sound->Rewind();
        if (_switching) {
            // Drop the held key frame: the next pass starts the new decoder at its first.
            av_packet_unref(_held);
            _switching = false;
        }
        // A codec that was told to drain takes no more packets until it is flushed.
        avcodec_flush_buffers(_codec);
        _draining = false;
        _index = 0;
        // Minus one means no frame yet, which makes EndTime return 0.
        _lastTime = -1;
        _lastDuration = 0;
        return true;
    }

    // When the last frame of this pass stops showing, in seconds from the clip's start.
    double EndTime() const { return _lastTime < 0 ? 0 : _lastTime + _lastDuration; }
    // Threads decoding now.
    int Threads() const { return _threads.Count(); }

    // Runs until there is one frame or the pass is over. The codec is asked for a finished frame
    // before a packet is read, so frames it already holds come out first, and a packet is sent
    // only when it has asked for more input or reported an error.
    Step Next(std::shared_ptr<const VideoFrame>& out, std::string& error) {
        const double startCpu = ThreadCpuSeconds();
        for (;;) {
            if (_abort.load(std::memory_order_relaxed)) return Step::Aborted;
            int rc = avcodec_receive_frame(_codec, _frame);
            if (rc == 0) {
                out = Wrap(error);
                if (!out) return Step::Failed;
                // The CPU time covers this whole call, with packet reading and sound decoding in
                // it. A result other than zero is the wanted thread count and is kept until a key
                // frame arrives.
                if (const int more = _threads.NoteFrame(ThreadCpuSeconds() - startCpu)) _switchTo = more;
                return Step::Frame;
            }
            if (_switching && rc != AVERROR(EAGAIN)) {
                // The old decoder gave its last frame: the new one starts at the held key frame.
                if (!SwitchDecoder(error)) return Step::Failed;
                continue;
            }
            if (rc == AVERROR_EOF) return AtEnd(error);
            // A decode error does not end the pass: its text is kept for AtEnd and reading goes on
            // with the next packet. While draining there is no next packet, so the pass ends here.
            if (rc != AVERROR(EAGAIN)) {
                NoteDecodeError(rc);
                if (_draining) return AtEnd(error);
            }
            if (_draining) continue;

            rc = av_read_frame(_input.Format(), _packet);
            // Some inputs report the end as another error code; end of file without an I/O error
            // counts as the end too. The null packet then makes the codec give out the frames it
            // still holds.
            if (rc == AVERROR_EOF || (rc < 0 && avio_feof(_input.Format()->pb) && !_input.Format()->pb->error)) {
                avcodec_send_packet(_codec, nullptr);
                _draining = true;
                continue;
            }
            if (rc < 0) {
                // Closing makes a blocked read fail, so the flag is checked before the failure is
                // reported as an error.
                if (_abort.load()) return Step::Aborted;
                error = fmt::format("cannot read {}: {}", _address,
                                    rc == AVERROR_EXIT ? std::string("timed out") : Media::MediaInput::ErrorText(rc));
                return Step::Failed;
            }
            if (_packet->stream_index == _input.VideoIndex()) {
                if (_switchTo > 0 && (_packet->flags & AV_PKT_FLAG_KEY)) {
                    // More threads from the next key frame on: nothing after it needs
                    // what came before, so the old decoder is drained first.
                    av_packet_move_ref(_held, _packet);
                    // The null packet drains the old codec. `_packet` is already blank after the
                    // move, so this path needs no unref.
                    avcodec_send_packet(_codec, nullptr);
                    _switching = true;
                    continue;
                }
                rc = avcodec_send_packet(_codec, _packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) NoteDecodeError(rc);
            } else if (_sound && _packet->stream_index == _sound->Index()) {
                // Sound is decoded as its packets turn up between picture packets, so samples
                // reach the owner even before this call has a frame to return.
                _sound->Decode(_packet, _soundOut);
                DeliverSound();
            }
            // Also releases packets of streams that are not played.
            av_packet_unref(_packet);
        }
    }

private:
    // Used for the first codec and for each later one; the old context is freed here, so it must
    // have been drained before. The thread count has to be set before avcodec_open2, which is why
    // more threads need a new context.
    bool OpenCodec(std::string& error) {
        const AVCodecParameters* parameters = _input.Video()->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        avcodec_free_context(&_codec);
        _codec = avcodec_alloc_context3(codec);
        if (!_codec) {
            error = "out of memory";
            return false;
        }
        avcodec_parameters_to_context(_codec, parameters);
        // Lets the codec interpret packet times, which are in the stream's units.
        _codec->pkt_timebase = _input.Video()->time_base;
        _codec->thread_count = _threads.Count();
        _codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        const int rc = avcodec_open2(_codec, codec, nullptr);
        if (rc < 0) {
            error = fmt::format("cannot decode {}: {}", _address, Media::MediaInput::ErrorText(rc));
            return false;
        }
        return true;
    }

    // Frame index, last time and start time are left alone, so the frames of the new codec
    // continue the numbering and timing of the old one within the same pass.
    bool SwitchDecoder(std::string& error) {
        _switching = false;
        _switchTo = 0;
        if (!OpenCodec(error)) return false;
        // The held key frame is the first packet the new codec sees; without it the following
        // frames would have nothing to refer to.
        const int rc = avcodec_send_packet(_codec, _held);
        if (rc < 0 && rc != AVERROR(EAGAIN)) NoteDecodeError(rc);
        av_packet_unref(_held);
        return true;
    }

    // Clearing keeps the vector's memory for the next packet, so the sink must copy the samples it
    // wants.
    void DeliverSound() {
        if (_soundOut.empty()) return;
        _soundSink(_soundOut);
        _soundOut.clear();
    }

    void NoteDecodeError(int rc) { _lastDecodeError = Media::MediaInput::ErrorText(rc); }

    // Reached once the codec has nothing more to give. The I/O error is looked at first, so that a
    // broken connection is reported as a failure and not as the end of the clip.
    Step AtEnd(std::string& error) {
        if (const int streamError = _input.Format()->pb ? _input.Format()->pb->error : 0; streamError < 0) {
            error = fmt::format("cannot read {}: {}", _address, Media::MediaInput::ErrorText(streamError));
            return Step::Failed;
        }
        if (_index > 0 && _sound) {
            // The sound is filled up to the end of the picture: frames ending at 10 s with 9.5 s
            // of sound give half a second of silence.
            _sound->Finish(EndTime(), _soundOut);
            DeliverSound();
        }
        if (_index == 0) {
            // A pass without a picture is a failure even if packets were read; otherwise a looping
            // clip would rewind without end. The last decode error is added as the likely reason.
            error = fmt::format("cannot decode {}: no picture in the clip{}", _address,
                                _lastDecodeError.empty() ? "" : " (" + _lastDecodeError + ")");
            return Step::Failed;
        }
        return Step::End;
    }

    std::shared_ptr<const VideoFrame> Wrap(std::string& error) {
        const int64_t pts = _frame->best_effort_timestamp;
        // When the container names no start, the first timed frame becomes time zero, and stays so
        // for later passes.
        if (_startPts == AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE) _startPts = pts;
        // With a time base of 1/90000 and a start of 90000, a pts of 93000 gives 3000/90000, about
        // 0.033 s. A first frame without a time gives -1 plus one frame length, which the next
        // line raises to 0.
        double time = pts == AV_NOPTS_VALUE ? _lastTime + _frameSeconds : (pts - _startPts) * _timeBase;
        if (time < 0) time = 0;
        _lastTime = time;
        _lastDuration = _frame->pkt_duration > 0 ? _frame->pkt_duration * _timeBase : _frameSeconds;
        const long long index = _index++;
        // Matrix and range are read now because moving the picture out below resets `_frame`.
        const VideoColorMatrix matrix = MatrixOf(_frame);
        const bool fullRange = _frame->color_range == AVCOL_RANGE_JPEG || _frame->format == AV_PIX_FMT_YUVJ420P;

        std::shared_ptr<VideoFramePool::Slot> slot = _pool.Take();
        if (!slot) {
            error = "out of memory";
            return nullptr;
        }
        // The slot's picture owns the pixels, and the frame built beside it only points into them;
        // that is why the frame gets no owner of its own.
        AVFrame* kept = slot->picture;
        if (_frame->format == AV_PIX_FMT_YUV420P || _frame->format == AV_PIX_FMT_YUVJ420P) {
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
        // Chroma has half the size, rounded up so that an odd last column or row is covered: 853
        // by 479 gives 427 by 240.
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        std::array<VideoPlane, 3> planes{VideoPlane{kept->data[0], kept->linesize[0], w, h},
                                         VideoPlane{kept->data[1], kept->linesize[1], cw, ch},
                                         VideoPlane{kept->data[2], kept->linesize[2], cw, ch}};
        slot->frame.emplace(w, h, planes, matrix, fullRange, index, time, nullptr, _input.Info().rotation);
        return VideoFramePool::Share(std::move(slot));
    }

    // Other layouts (4:2:2, 4:4:4, more than 8 bits) become 8-bit 4:2:0.
    bool Convert(AVFrame* target) {
        // The scaler is reused while size and format stay the same and replaced when they change
        // in mid-stream.
        _sws = sws_getCachedContext(_sws, _frame->width, _frame->height, static_cast<AVPixelFormat>(_frame->format),
                                    _frame->width, _frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
        if (!_sws) return false;
        // A pooled picture of the same size keeps its buffers: nothing else holds them.
        const bool reusable = target->format == AV_PIX_FMT_YUV420P && target->width == _frame->width &&
                              target->height == _frame->height && target->buf[0] && av_frame_is_writable(target);
        if (!reusable) {
            av_frame_unref(target);
            target->format = AV_PIX_FMT_YUV420P;
            target->width = _frame->width;
            target->height = _frame->height;
            if (av_frame_get_buffer(target, 0) < 0) return false;
        }
        sws_scale(_sws, _frame->data, _frame->linesize, 0, _frame->height, target->data, target->linesize);
        return true;
    }

    // Input and abort flag are only referred to, so both must outlive this object.
    Media::MediaInput& _input;
    const std::atomic<bool>& _abort;
    std::string _address;
    AVCodecContext* _codec = nullptr;
    AVPacket* _packet = nullptr;
    AVPacket* _held = nullptr;  // the key frame the next decoder starts at, while switching
    AVFrame* _frame = nullptr;
    VideoFramePool _pool;
    DecoderThreads _threads{1, 0, 0, 1};
    int _switchTo = 0;        // more threads wanted from the next key frame on
    bool _switching = false;  // the old decoder drains before the new one starts
    SwsContext* _sws = nullptr;
    double _timeBase = 0;
    double _frameSeconds = 0;
    int64_t _startPts = AV_NOPTS_VALUE;
    bool _draining = false;
    long long _index = 0;
    double _lastTime = -1;
    double _lastDuration = 0;
    std::string _lastDecodeError;
    std::unique_ptr<Media::SoundTrackDecoder> _sound;
    std::function<void(std::vector<std::int16_t>&)> _soundSink;
    std::vector<std::int16_t> _soundOut;
};

}  // namespace

// Owned jointly by the VideoDecoder and its worker, so the worker can finish after the decoder is
// gone. The mutex guards the fields except the two atomics, which are also read without it.
struct VideoDecoder::Shared {
    std::mutex mutex;
    std::condition_variable workerWake;
    std::condition_variable ownerWake;
    std::atomic<bool> abort{false};
    std::atomic<int> threads{0};
    std::vector<Item> queue;  // reserved to capacity: filling and emptying allocate nothing
    size_t capacity = 4;
    bool openEnded = false;
    std::optional<VideoStreamInfo> opened;
    std::optional<std::string> error;
    std::uint64_t generation = 0;  // bumped by every rewind; older frames are dropped
    bool rewindRequested = false;
    bool looping = false;
    // The sound track's samples not yet taken: interleaved stereo from `soundRead` on.
    std::vector<std::int16_t> sound;
    size_t soundRead = 0;
    bool withSound = false;
    bool soundEnded = false;  // the last pass's sound is all in `sound`
    std::int64_t soundLow = 0;  // frames: below this the worker reads ahead of the picture

    // Two samples make one frame: 9600 samples with 1600 already read leave 4000 frames.
    std::int64_t SoundFrames() const { return static_cast<std::int64_t>(sound.size() - soundRead) / 2; }
    // False once the last pass has ended, since reading on could bring no more sound.
    bool SoundHungry() const { return withSound && !soundEnded && SoundFrames() < soundLow; }

    // `openEnded` is set as well, so that WaitForOpen returns when the open itself failed. After a
    // close the message is dropped, as nobody is left to take it.
    void Fail(std::string message) {
        std::lock_guard lock(mutex);
        if (!abort) error = std::move(message);
        openEnded = true;
        ownerWake.notify_all();
    }
};

VideoDecoder::VideoDecoder(Source source, Options options) : _shared(std::make_shared<Shared>()) {
    // At least one place, or the worker would never find room for a frame.
    _shared->capacity = static_cast<size_t>(std::max(1, options.queuedFrames));
    // Room for the frames read ahead while a sound track lags behind its picture.
    _shared->queue.reserve(_shared->capacity * SoundReadAhead);
    _shared->looping = options.looping;
    try {
        DecoderWorkers::Start([shared = _shared, source = std::move(source), options]() mutable {
            Run(std::move(shared), std::move(source), options);
        });
    } catch (const std::system_error& e) {
        // A thread that cannot be started is reported through TakeError like a failed open; the
        // constructor does not throw for it.
        _shared->Fail(std::string("cannot start the video decoder: ") + e.what());
    }
}

// The flag is set under the mutex so that a worker between testing its condition and falling
// asleep cannot miss the wake-up.
VideoDecoder::~VideoDecoder() {
    std::lock_guard lock(_shared->mutex);
    _shared->abort = true;
    _shared->workerWake.notify_all();
}

int VideoDecoder::RunningWorkers() { return DecoderWorkers::Running(); }

int VideoDecoder::Threads() const { return _shared->threads.load(std::memory_order_relaxed); }

// The worker's whole life. It holds its own reference to Shared, and each return ends the worker:
// after an abort silently, otherwise by way of Fail.
void VideoDecoder::Run(std::shared_ptr<Shared> shared, Source source, Options options) {
    Media::OpenRequest request{source.address, source.isFile, options.readTimeoutSeconds, options.openTimeoutSeconds,
                               &shared->abort, options.soundRate > 0};
    std::string error;
    std::unique_ptr<Media::MediaInput> input = Media::MediaInput::Open(request, error);
    if (!input) return shared->Fail(error);
    Decoding decoding(*input, shared->abort, source.address);
    const DecoderThreads threads(options.threads, input->Info().frameRate, options.busyShare,
                                 DecoderThreads::AvailableCores());
    if (!decoding.Open(threads, error)) return shared->Fail(error);
    shared->threads = decoding.Threads();

    std::uint64_t generation = 0;
    VideoStreamInfo info = input->Info();
    if (AVStream* track = input->Sound()) {
        auto sound = std::make_unique<Media::SoundTrackDecoder>(options.soundRate);
        // The video's start is in stream ticks; times the time base it becomes the seconds that
        // the sound decoder expects.
        const double pictureStart = input->VideoStart() * av_q2d(input->Video()->time_base);
        // A sound track that cannot be decoded leaves the picture to play by itself.
        if (sound->Open(track, pictureStart, error)) {
            info.hasSound = true;
            decoding.SetSound(std::move(sound), [&shared, &generation](std::vector<std::int16_t>& samples) {
                std::lock_guard lock(shared->mutex);
                // `generation` is the worker's own copy, read here on the same thread that changes
                // it.
                if (generation != shared->generation) return;  // decoded before a rewind
                shared->sound.insert(shared->sound.end(), samples.begin(), samples.end());
                shared->ownerWake.notify_all();
            });
        }
        // A failed sound open leaves its text here, which must not turn up in a later picture
        // error.
        error.clear();
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->withSound = info.hasSound;
        // At 48000 frames a second this is 4800 frames.
        shared->soundLow = static_cast<std::int64_t>(options.soundRate * SoundLowSeconds);
        shared->opened = info;
        shared->openEnded = true;
        // Taken under the same lock that publishes the open. A Rewind before this point has also
        // set `rewindRequested`, so the first turn of the loop handles it.
        generation = shared->generation;
        shared->ownerWake.notify_all();
    }

    bool atEnd = false;
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            // With a capacity of 4 the worker normally stops at 4 items, but goes on to 16 while
            // sound is short. After the end of the last pass only a rewind or a close wakes it.
            shared->workerWake.wait(lock, [&] {
                return shared->abort || shared->rewindRequested ||
                       (!atEnd && (shared->queue.size() < shared->capacity ||
                                   (shared->SoundHungry() && shared->queue.size() < shared->capacity * SoundReadAhead)));
            });
            if (shared->abort) return;
            if (shared->rewindRequested) {
                shared->rewindRequested = false;
                // The new generation is adopted together with the request; a further Rewind during
                // the unlocked seek below raises the number again and is handled on the next turn.
                generation = shared->generation;
                lock.unlock();
                if (!decoding.Rewind(error)) return shared->Fail(fmt::format("{}: {}", source.address, error));
                atEnd = false;
                continue;
            }
        }
        std::shared_ptr<const VideoFrame> frame;
        // Runs without the mutex, so the owner can take items while a frame is decoded or a read
        // blocks.
        const Decoding::Step step = decoding.Next(frame, error);
        if (step == Decoding::Step::Aborted) return;
        if (step == Decoding::Step::Failed) return shared->Fail(error);
        shared->threads.store(decoding.Threads(), std::memory_order_relaxed);

        std::unique_lock lock(shared->mutex);
        if (shared->abort) return;
        // The item belongs to a queue that Rewind has already cleared. Its request is still
        // pending and is met at the top of the loop.
        if (generation != shared->generation) continue;  // rewound meanwhile
        if (step == Decoding::Step::Frame) {
            shared->queue.push_back(Item{std::move(frame), 0, false});
        } else {
            const bool looping = shared->looping;
            // The end time has to be read before the rewind, which resets it to 0.
            shared->queue.push_back(Item{nullptr, decoding.EndTime(), looping});
            if (looping) {
                lock.unlock();
                if (!decoding.Rewind(error)) return shared->Fail(fmt::format("{}: {}", source.address, error));
            } else {
                atEnd = true;
                // Set only when no further pass follows. Finish has delivered its samples by now,
                // so waiting for sound can end.
                shared->soundEnded = true;
            }
        }
        shared->ownerWake.notify_all();
    }
}

std::optional<VideoStreamInfo> VideoDecoder::TakeOpened() {
    std::lock_guard lock(_shared->mutex);
    // The exchange leaves nothing behind, so a second call returns nullopt.
    return std::exchange(_shared->opened, std::nullopt);
}

std::optional<std::string> VideoDecoder::TakeError() {
    std::lock_guard lock(_shared->mutex);
    return std::exchange(_shared->error, std::nullopt);
}

std::optional<VideoDecoder::Item> VideoDecoder::Peek() const {
    std::lock_guard lock(_shared->mutex);
    if (_shared->queue.empty()) return std::nullopt;
    // The copy shares ownership of the frame, which therefore stays valid after Pop.
    return _shared->queue.front();
}

void VideoDecoder::Pop() {
    std::lock_guard lock(_shared->mutex);
    // Erasing the front moves the rest up within the reserved memory. Popping an empty queue
    // changes nothing.
    if (!_shared->queue.empty()) _shared->queue.erase(_shared->queue.begin());
    _shared->workerWake.notify_all();
}

// `ready` is called with the mutex held and must not lock it again. It is tested before the stop
// flag and the deadline, so a limit of zero is a plain poll, and something already delivered
// counts even after a stop.
template <typename Ready>
bool VideoDecoder::WaitUntil(std::chrono::duration<double> limit, const std::atomic<bool>* stop, Ready ready) {
    // A signal handler cannot wake a condition variable: a stop flag is looked at in slices.
    constexpr std::chrono::milliseconds Slice(20);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(_shared->mutex);
    for (;;) {
        if (ready()) return true;
        if (stop && stop->load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline - now);
        // With 100 ms left and a stop flag the sleep is at most 20 ms; without a flag it is the
        // full 100 ms.
        _shared->ownerWake.wait_for(lock, stop ? std::min<std::chrono::steady_clock::duration>(left, Slice) : left);
    }
}

bool VideoDecoder::WaitForOpen(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    return WaitUntil(limit, stop, [&] { return _shared->openEnded || _shared->error; });
}

bool VideoDecoder::WaitForItem(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    return WaitUntil(limit, stop, [&] { return !_shared->queue.empty() || _shared->error.has_value(); });
}

// Never waits: returns 0 when nothing is there or `frames` is not positive. `out` needs room for
// two samples a frame.
std::int64_t VideoDecoder::TakeSound(std::int16_t* out, std::int64_t frames) {
    std::lock_guard lock(_shared->mutex);
    Shared& s = *_shared;
    const std::int64_t taken = std::min(frames, s.SoundFrames());
    if (taken <= 0) return 0;
    std::memcpy(out, s.sound.data() + s.soundRead, static_cast<size_t>(taken) * 2 * sizeof(std::int16_t));
    s.soundRead += static_cast<size_t>(taken) * 2;
    // Moves only when more than half has been read: at 4802 of 9600 samples the remaining 4798 go
    // to the front. Less is moved than was consumed, so the cost stays small.
    if (s.soundRead * 2 > s.sound.size()) {  // keep the buffer from growing: move the rest to the front
        s.sound.erase(s.sound.begin(), s.sound.begin() + static_cast<std::ptrdiff_t>(s.soundRead));
        s.soundRead = 0;
    }
    // The stock may now be below `soundLow`, which lets the worker read past a full queue.
    s.workerWake.notify_all();
    return taken;
}

bool VideoDecoder::WaitForSound(std::int64_t frames, std::chrono::duration<double> limit,
                                const std::atomic<bool>* stop) {
    // True can also mean that the sound has ended with fewer frames left, so the count from
    // TakeSound decides.
    return WaitUntil(limit, stop, [&] {
        return _shared->SoundFrames() >= frames || _shared->soundEnded || _shared->error.has_value();
    });
}

// Queue, sound and generation change under one lock, so the worker cannot slip in a result of the
// old pass between them. The seek itself happens later, on the worker.
void VideoDecoder::Rewind() {
    std::lock_guard lock(_shared->mutex);
    _shared->queue.clear();
    _shared->sound.clear();
    _shared->soundRead = 0;
    _shared->soundEnded = false;
    ++_shared->generation;
    _shared->rewindRequested = true;
    _shared->workerWake.notify_all();
}

void VideoDecoder::SetLooping(bool looping) {
    std::lock_guard lock(_shared->mutex);
    // Read by the worker when it reaches the end of a pass; a clip that has already ended stays
    // there until Rewind.
    _shared->looping = looping;
}

}  // namespace Engine
