#pragma once
#include "engine/video/VideoFrame.h"
#include "engine/video/VideoStreamInfo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Engine {

// One open of one video source, decoded on its own worker thread into a small bounded
// queue. The owner (a video player, on the main thread) takes what the worker delivers;
// closing never waits for the worker: it is told to stop, every blocking step of an open
// or a read ends at once, and the thread ends by itself (joined later: DecoderWorkers).
//
// With Options::onCallerThread there is no worker: the owner's waits open and decode, one
// step at a time, until what they wait for is there. That is for an owner that waits for
// every frame anyway (stepped runs), where a worker would only add a hand-over between
// threads for each frame and the frames queued for it.
class VideoDecoder {
public:
    struct Source {
        std::string address;  // http(s) address, or a file path when isFile
        bool isFile = false;
    };
    struct Options {
        int threads = 0;         // 0: chosen by cost (see DecoderThreads)
        double busyShare = 0.6;  // see DecoderThreads
        int queuedFrames = 4;
        double readTimeoutSeconds = 5;
        double openTimeoutSeconds = 15;
        bool looping = false;
        int soundRate = 0;  // frames a second of the sound track, as 16-bit stereo; 0: no sound
        bool onCallerThread = false;
    };
    // In playback order: frames, then an end marker after the last frame of a pass.
    struct Item {
        std::shared_ptr<const VideoFrame> frame;  // null for the end marker
        double endTime = 0;                       // end marker: when the last frame of the pass stops showing
        bool rewound = false;                     // end marker: the next pass follows in the queue (looping)
    };

    VideoDecoder(Source source, Options options);
    ~VideoDecoder();  // closes
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // What the worker has delivered; each is reported once.
    std::optional<VideoStreamInfo> TakeOpened();
    std::optional<std::string> TakeError();

    // The next item, without taking it.
    std::optional<Item> Peek() const;
    void Pop();

    // Waits (for at most `limit`, and no longer once `stop` is set and true) until the
    // open has ended, an item is queued or an error came. Returns whether one of those is
    // there. On the caller's thread the limit is one step of decoding, however long it
    // takes, and false means nothing more can come before the next Rewind.
    bool WaitForOpen(std::chrono::duration<double> limit, const std::atomic<bool>* stop = nullptr);
    bool WaitForItem(std::chrono::duration<double> limit, const std::atomic<bool>* stop = nullptr);

    // The sound track's samples decoded so far (interleaved stereo, Options::soundRate):
    // up to `frames` frames into `out`; returns how many.
    std::int64_t TakeSound(std::int16_t* out, std::int64_t frames);
    // Waits like WaitForItem until `frames` frames of sound are there, the sound of the
    // pass has all been taken, or an error came.
    bool WaitForSound(std::int64_t frames, std::chrono::duration<double> limit,
                      const std::atomic<bool>* stop = nullptr);

    // Drops what is queued and starts again from the first frame.
    void Rewind();
    // Whether the worker goes on with a new pass by itself at the end of the clip.
    void SetLooping(bool looping);

    // Threads decoding this source now; 0 until it is open.
    int Threads() const;

    // Decoder threads still running in this process, closed ones included.
    static int RunningWorkers();

private:
    struct Shared;
    class Work;
    template <typename Ready>
    bool WaitUntil(std::chrono::duration<double> limit, const std::atomic<bool>* stop, Ready ready);
    template <typename Ready>
    bool WorkUntil(const std::atomic<bool>* stop, Ready ready);
    static void Run(std::shared_ptr<Shared> shared, Source source, Options options);
    std::shared_ptr<Shared> _shared;
    std::unique_ptr<Work> _work;  // decoding on the caller's thread
};

}  // namespace Engine
