#include "engine/video/VideoDecoder.h"

#include "engine/video/ClipDecoding.h"
#include "engine/video/DecoderThreads.h"
#include "engine/video/DecoderWorkers.h"
#include "engine/video/MediaInput.h"
#include "engine/video/SoundTrackDecoder.h"

#include <fmt/format.h>

#include <cstring>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// While its sound track has less than this much decoded, the worker reads on past a full
// queue of frames (up to SoundReadAhead times as many), for a file whose sound is stored
// later than its picture.
constexpr double SoundLowSeconds = 0.1;
constexpr size_t SoundReadAhead = 4;

}  // namespace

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
    bool soundEnded = false;    // the last pass's sound is all in `sound`
    std::int64_t soundLow = 0;  // frames: below this the worker reads ahead of the picture

    std::uint64_t pops = 0;  // items taken so far

    std::int64_t SoundFrames() const { return static_cast<std::int64_t>(sound.size() - soundRead) / 2; }
    bool SoundHungry() const { return withSound && !soundEnded && SoundFrames() < soundLow; }
    // The worker has read as far ahead of the picture as it may and the sound is running
    // out: the next picture's time, to which the sound must reach for the clock to go on.
    // Null while the end of a pass is queued (its sound is complete).
    std::optional<double> SoundGapAt() const {
        if (!SoundHungry() || queue.size() < capacity * SoundReadAhead) return std::nullopt;
        for (const Item& item : queue)
            if (!item.frame) return std::nullopt;
        return queue.front().frame->Time();
    }

    // `openEnded` is set as well, so that WaitForOpen returns when the open itself failed. After a
    // close the message is dropped, as nobody is left to take it.
    void Fail(std::string message) {
        std::lock_guard lock(mutex);
        if (!abort) error = std::move(message);
        openEnded = true;
        ownerWake.notify_all();
    }
};

// The decoding side of one open: what the worker thread runs, or, on the caller's thread,
// what the owner's waits run. Pending() says what the queue needs next (under the shared
// lock); Do() does it without the lock.
class VideoDecoder::Work {
public:
    struct Task {
        enum Kind {
            None,
            Open,
            Rewind,
            CoverGap,
            Decode
        } kind = None;
        double gapAt = 0;        // CoverGap: the waiting picture's time
        std::uint64_t pops = 0;  // CoverGap: the pops when the gap was seen
    };

    Work(std::shared_ptr<Shared> shared, Source source, Options options)
        : _shared(std::move(shared)), _source(std::move(source)), _options(options) {}

    Task Pending() const {
        const Shared& s = *_shared;
        if (_ended) return {};
        if (!_decoding) return {Task::Open};
        if (s.rewindRequested) return {Task::Rewind};
        if (_gapCheckedAt != s.pops)
            if (std::optional<double> gapAt = s.SoundGapAt()) return {Task::CoverGap, *gapAt, s.pops};
        const bool wanted =
            s.queue.size() < s.capacity || (s.SoundHungry() && s.queue.size() < s.capacity * SoundReadAhead);
        return !_atEnd && wanted ? Task{Task::Decode} : Task{};
    }

    // False once the work has ended: failed (the error is in the shared state) or aborted.
    bool Do(const Task& task) {
        switch (task.kind) {
            case Task::None: return true;
            case Task::Open: return Keep(Open());
            case Task::Rewind: {
                {
                    std::lock_guard lock(_shared->mutex);
                    _shared->rewindRequested = false;
                    _generation = _shared->generation;
                }
                _atEnd = false;
                return Keep(Rewind());
            }
            case Task::CoverGap:
                _gapCheckedAt = task.pops;
                _decoding->CoverSoundGap(task.gapAt);
                return true;
            case Task::Decode: return Keep(Decode());
        }
        return true;
    }

private:
    bool Keep(bool going) {
        if (!going) _ended = true;
        return going;
    }

    bool Open() {
        Media::OpenRequest request{
            _source.address, _source.isFile,        _options.readTimeoutSeconds, _options.openTimeoutSeconds,
            &_shared->abort, _options.soundRate > 0};
        std::string error;
        _input = Media::MediaInput::Open(request, error);
        if (!_input) return Fail(error);
        auto decoding = std::make_unique<Media::ClipDecoding>(*_input, _shared->abort, _source.address);
        const DecoderThreads threads(_options.threads, _input->Info().frameRate, _options.busyShare,
                                     DecoderThreads::AvailableCores());
        if (!decoding->Open(threads, error)) return Fail(error);
        _decoding = std::move(decoding);
        _shared->threads = _decoding->Threads();

        VideoStreamInfo info = _input->Info();
        if (AVStream* track = _input->Sound()) {
            auto sound = std::make_unique<Media::SoundTrackDecoder>(_options.soundRate);
            const double pictureStart = _input->VideoStart() * av_q2d(_input->Video()->time_base);
            // A sound track that cannot be decoded leaves the picture to play by itself.
            if (sound->Open(track, pictureStart, error)) {
                info.hasSound = true;
                _decoding->SetSound(std::move(sound), [this](std::vector<std::int16_t>& samples) {
                    std::lock_guard lock(_shared->mutex);
                    if (_generation != _shared->generation) return;  // decoded before a rewind
                    _shared->sound.insert(_shared->sound.end(), samples.begin(), samples.end());
                    _shared->ownerWake.notify_all();
                });
            }
        }
        std::lock_guard lock(_shared->mutex);
        _shared->withSound = info.hasSound;
        _shared->soundLow = static_cast<std::int64_t>(_options.soundRate * SoundLowSeconds);
        _shared->opened = info;
        _shared->openEnded = true;
        _generation = _shared->generation;
        _shared->ownerWake.notify_all();
        return true;
    }

    bool Rewind() {
        std::string error;
        if (_decoding->Rewind(error)) return true;
        return Fail(fmt::format("{}: {}", _source.address, error));
    }

    bool Decode() {
        std::shared_ptr<const VideoFrame> frame;
        std::string error;
        const Media::ClipDecoding::Step step = _decoding->Next(frame, error);
        if (step == Media::ClipDecoding::Step::Aborted) return false;
        if (step == Media::ClipDecoding::Step::Failed) return Fail(error);
        _shared->threads.store(_decoding->Threads(), std::memory_order_relaxed);

        std::unique_lock lock(_shared->mutex);
        if (_shared->abort) return false;
        if (_generation != _shared->generation) return true;  // rewound meanwhile
        _gapCheckedAt = NotChecked;
        if (step == Media::ClipDecoding::Step::Frame) {
            _shared->queue.push_back(Item{std::move(frame), 0, false});
        } else {
            const bool looping = _shared->looping;
            _shared->queue.push_back(Item{nullptr, _decoding->EndTime(), looping});
            if (!looping) {
                _atEnd = true;
                _shared->soundEnded = true;
            }
        }
        _shared->ownerWake.notify_all();
        lock.unlock();
        if (step == Media::ClipDecoding::Step::End && !_atEnd) return Rewind();
        return true;
    }

    bool Fail(const std::string& message) {
        _shared->Fail(message);
        return false;
    }

    // A gap never looked at since the last frame was queued.
    static constexpr std::uint64_t NotChecked = ~std::uint64_t{0};

    std::shared_ptr<Shared> _shared;
    Source _source;
    Options _options;
    std::unique_ptr<Media::MediaInput> _input;
    std::unique_ptr<Media::ClipDecoding> _decoding;  // once open
    std::uint64_t _generation = 0;                   // of the frames being decoded
    bool _atEnd = false;                             // the last pass has been queued
    bool _ended = false;
    std::uint64_t _gapCheckedAt = NotChecked;  // the pops when the sound's gap was last covered
};

VideoDecoder::VideoDecoder(Source source, Options options) : _shared(std::make_shared<Shared>()) {
    _shared->capacity = static_cast<size_t>(std::max(1, options.queuedFrames));
    // Room for the frames read ahead while a sound track lags behind its picture.
    _shared->queue.reserve(_shared->capacity * SoundReadAhead);
    _shared->looping = options.looping;
    if (options.onCallerThread) {
        _work = std::make_unique<Work>(_shared, std::move(source), options);
        return;
    }
    try {
        DecoderWorkers::Start([shared = _shared, source = std::move(source), options]() mutable {
            Run(std::move(shared), std::move(source), options);
        });
    } catch (const std::system_error& e) {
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

void VideoDecoder::Run(std::shared_ptr<Shared> shared, Source source, Options options) {
    Work work(shared, std::move(source), options);
    for (;;) {
        Work::Task task;
        {
            std::unique_lock lock(shared->mutex);
            shared->workerWake.wait(lock, [&] {
                task = work.Pending();
                return shared->abort || task.kind != Work::Task::None;
            });
            if (shared->abort) return;
        }
        if (!work.Do(task)) return;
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
    Shared& s = *_shared;
    if (!s.queue.empty()) s.queue.erase(s.queue.begin());
    ++s.pops;
    // The worker refills the queue once half of it is taken, not after every frame: one
    // hand-over between the threads for several frames. Reading ahead for a sound track
    // that lags, it is told of every frame taken.
    if (s.queue.size() <= s.capacity / 2 || s.queue.size() >= s.capacity) s.workerWake.notify_all();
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

template <typename Ready>
bool VideoDecoder::WorkUntil(const std::atomic<bool>* stop, Ready ready) {
    for (;;) {
        Work::Task task;
        {
            std::lock_guard lock(_shared->mutex);
            if (ready()) return true;
            if (stop && stop->load()) return false;
            task = _work->Pending();
        }
        if (task.kind == Work::Task::None || !_work->Do(task)) {
            std::lock_guard lock(_shared->mutex);
            return ready();
        }
    }
}

bool VideoDecoder::WaitForOpen(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    const auto ready = [&] { return _shared->openEnded || _shared->error; };
    return _work ? WorkUntil(stop, ready) : WaitUntil(limit, stop, ready);
}

bool VideoDecoder::WaitForItem(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    const auto ready = [&] { return !_shared->queue.empty() || _shared->error.has_value(); };
    return _work ? WorkUntil(stop, ready) : WaitUntil(limit, stop, ready);
}

std::int64_t VideoDecoder::TakeSound(std::int16_t* out, std::int64_t frames) {
    std::lock_guard lock(_shared->mutex);
    Shared& s = *_shared;
    const std::int64_t taken = std::min(frames, s.SoundFrames());
    if (taken <= 0) return 0;
    std::memcpy(out, s.sound.data() + s.soundRead, static_cast<size_t>(taken) * 2 * sizeof(std::int16_t));
    s.soundRead += static_cast<size_t>(taken) * 2;
    if (s.soundRead * 2 > s.sound.size()) {  // keep the buffer from growing: move the rest to the front
        s.sound.erase(s.sound.begin(), s.sound.begin() + static_cast<std::ptrdiff_t>(s.soundRead));
        s.soundRead = 0;
    }
    if (s.SoundHungry()) s.workerWake.notify_all();  // it reads ahead only while the sound runs low
    return taken;
}

bool VideoDecoder::WaitForSound(std::int64_t frames, std::chrono::duration<double> limit,
                                const std::atomic<bool>* stop) {
    const auto ready = [&] {
        return _shared->SoundFrames() >= frames || _shared->soundEnded || _shared->error.has_value();
    };
    return _work ? WorkUntil(stop, ready) : WaitUntil(limit, stop, ready);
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
