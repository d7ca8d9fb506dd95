#pragma once
#include <atomic>

namespace Engine {

class Runtime;

// How the video players of one engine decode and wait. Attach one to the runtime to
// change the defaults (Runtime::Attach); players read it whenever they open a source.
struct VideoSettings {
    // Headless stepped runs: a player's Update waits for the decoder whenever it needs
    // what the decoder has not delivered yet (the open, the first or the next due frame),
    // so that playback follows game time exactly however fast the frames are stepped.
    // Off in real-time runs: there a late frame is shown late, never waited for. A file is
    // then decoded in those waits, on the main thread (see VideoDecoder).
    bool waitForDecoder = false;
    // The longest a player waits for its decoder in one go. When that passes with nothing
    // delivered, the source counts as stalled: later updates do not wait (the picture
    // holds, game time goes on) until the decoder delivers again; the decoder itself gives
    // up after its read and open time-outs.
    double waitLimitSeconds = 1;
    // When set, a wait ends as soon as this turns true (a quit signal); the player must
    // not outlive it.
    const std::atomic<bool>* stopWaiting = nullptr;

    // 0: one thread, more once a clip's frames take over decoderBusyShare of the frame
    // interval to decode on it (see DecoderThreads), but only in real-time runs; any other
    // value: that many.
    int decoderThreads = 0;
    double decoderBusyShare = 0.6;
    int queuedFrames = 4;  // decoded frames kept ahead of the one shown

    // Streaming: each connect and each read gives up after this long without progress,
    // and a whole open (connect, redirects, header) after openTimeoutSeconds.
    double readTimeoutSeconds = 5;
    double openTimeoutSeconds = 15;

    // The thread count a player asks its decoder for (0: chosen by cost). A stepped run has
    // no deadline to keep, and every thread beyond the first holds frames in flight: it
    // decodes on one unless decoderThreads says otherwise.
    int DecoderThreadsWanted() const { return decoderThreads > 0 ? decoderThreads : waitForDecoder ? 1 : 0; }

    // The settings attached to `runtime`, or the defaults.
    static const VideoSettings& Of(const Runtime& runtime);
};

}  // namespace Engine
