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

    void Fail(std::string message) {
        std::lock_guard lock(mutex);
        if (!abort) error = std::move(message);
        openEnded = true;
        ownerWake.notify_all();
    }
};

VideoDecoder::VideoDecoder(Source source, Options options) : _shared(std::make_shared<Shared>()) {
    _shared->capacity = static_cast<size_t>(std::max(1, options.queuedFrames));
    // Room for the frames read ahead while a sound track lags behind its picture.
    _shared->queue.reserve(_shared->capacity * SoundReadAhead);
    _shared->looping = options.looping;
    try {
        DecoderWorkers::Start([shared = _shared, source = std::move(source), options]() mutable {
            Run(std::move(shared), std::move(source), options);
        });
    } catch (const std::system_error& e) {
        _shared->Fail(std::string("cannot start the video decoder: ") + e.what());
    }
}

VideoDecoder::~VideoDecoder() {
    std::lock_guard lock(_shared->mutex);
    _shared->abort = true;
    _shared->workerWake.notify_all();
}

int VideoDecoder::RunningWorkers() { return DecoderWorkers::Running(); }

int VideoDecoder::Threads() const { return _shared->threads.load(std::memory_order_relaxed); }

void VideoDecoder::Run(std::shared_ptr<Shared> shared, Source source, Options options) {
    Media::OpenRequest request{
        source.address, source.isFile,        options.readTimeoutSeconds, options.openTimeoutSeconds,
        &shared->abort, options.soundRate > 0};
    std::string error;
    std::unique_ptr<Media::MediaInput> input = Media::MediaInput::Open(request, error);
    if (!input) return shared->Fail(error);
    Media::ClipDecoding decoding(*input, shared->abort, source.address);
    const DecoderThreads threads(options.threads, input->Info().frameRate, options.busyShare,
                                 DecoderThreads::AvailableCores());
    if (!decoding.Open(threads, error)) return shared->Fail(error);
    shared->threads = decoding.Threads();

    std::uint64_t generation = 0;
    VideoStreamInfo info = input->Info();
    if (AVStream* track = input->Sound()) {
        auto sound = std::make_unique<Media::SoundTrackDecoder>(options.soundRate);
        const double pictureStart = input->VideoStart() * av_q2d(input->Video()->time_base);
        // A sound track that cannot be decoded leaves the picture to play by itself.
        if (sound->Open(track, pictureStart, error)) {
            info.hasSound = true;
            decoding.SetSound(std::move(sound), [&shared, &generation](std::vector<std::int16_t>& samples) {
                std::lock_guard lock(shared->mutex);
                if (generation != shared->generation) return;  // decoded before a rewind
                shared->sound.insert(shared->sound.end(), samples.begin(), samples.end());
                shared->ownerWake.notify_all();
            });
        }
        error.clear();
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->withSound = info.hasSound;
        shared->soundLow = static_cast<std::int64_t>(options.soundRate * SoundLowSeconds);
        shared->opened = info;
        shared->openEnded = true;
        generation = shared->generation;
        shared->ownerWake.notify_all();
    }

    bool atEnd = false;
    // The count of pops when the sound's gap was last looked at; NotChecked after a push.
    constexpr std::uint64_t NotChecked = ~std::uint64_t{0};
    std::uint64_t gapCheckedAt = NotChecked;
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            std::optional<double> gapAt;
            shared->workerWake.wait(lock, [&] {
                gapAt = gapCheckedAt == shared->pops ? std::nullopt : shared->SoundGapAt();
                return shared->abort || shared->rewindRequested || gapAt ||
                       (!atEnd &&
                        (shared->queue.size() < shared->capacity ||
                         (shared->SoundHungry() && shared->queue.size() < shared->capacity * SoundReadAhead)));
            });
            if (shared->abort) return;
            if (gapAt && !shared->rewindRequested) {
                gapCheckedAt = shared->pops;
                lock.unlock();
                decoding.CoverSoundGap(*gapAt);
                continue;
            }
            if (shared->rewindRequested) {
                shared->rewindRequested = false;
                generation = shared->generation;
                lock.unlock();
                if (!decoding.Rewind(error)) return shared->Fail(fmt::format("{}: {}", source.address, error));
                atEnd = false;
                continue;
            }
        }
        std::shared_ptr<const VideoFrame> frame;
        const Media::ClipDecoding::Step step = decoding.Next(frame, error);
        if (step == Media::ClipDecoding::Step::Aborted) return;
        if (step == Media::ClipDecoding::Step::Failed) return shared->Fail(error);
        shared->threads.store(decoding.Threads(), std::memory_order_relaxed);

        std::unique_lock lock(shared->mutex);
        if (shared->abort) return;
        if (generation != shared->generation) continue;  // rewound meanwhile
        gapCheckedAt = NotChecked;
        if (step == Media::ClipDecoding::Step::Frame) {
            shared->queue.push_back(Item{std::move(frame), 0, false});
        } else {
            const bool looping = shared->looping;
            shared->queue.push_back(Item{nullptr, decoding.EndTime(), looping});
            if (looping) {
                lock.unlock();
                if (!decoding.Rewind(error)) return shared->Fail(fmt::format("{}: {}", source.address, error));
            } else {
                atEnd = true;
                shared->soundEnded = true;
            }
        }
        shared->ownerWake.notify_all();
    }
}

std::optional<VideoStreamInfo> VideoDecoder::TakeOpened() {
    std::lock_guard lock(_shared->mutex);
    return std::exchange(_shared->opened, std::nullopt);
}

std::optional<std::string> VideoDecoder::TakeError() {
    std::lock_guard lock(_shared->mutex);
    return std::exchange(_shared->error, std::nullopt);
}

std::optional<VideoDecoder::Item> VideoDecoder::Peek() const {
    std::lock_guard lock(_shared->mutex);
    if (_shared->queue.empty()) return std::nullopt;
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
        _shared->ownerWake.wait_for(lock, stop ? std::min<std::chrono::steady_clock::duration>(left, Slice) : left);
    }
}

bool VideoDecoder::WaitForOpen(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    return WaitUntil(limit, stop, [&] { return _shared->openEnded || _shared->error; });
}

bool VideoDecoder::WaitForItem(std::chrono::duration<double> limit, const std::atomic<bool>* stop) {
    return WaitUntil(limit, stop, [&] { return !_shared->queue.empty() || _shared->error.has_value(); });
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
    return WaitUntil(limit, stop, [&] {
        return _shared->SoundFrames() >= frames || _shared->soundEnded || _shared->error.has_value();
    });
}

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
    _shared->looping = looping;
}

}  // namespace Engine
