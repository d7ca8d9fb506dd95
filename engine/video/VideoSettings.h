#pragma once

namespace Engine {

class Runtime;

// How the video players of one engine decode and wait. Attach one to the runtime to
// change the defaults (Runtime::Attach); players read it whenever they open a source.
struct VideoSettings {
    // Headless stepped runs: a player's Update waits for the decoder whenever it needs
    // what the decoder has not delivered yet (the open, the first or the next due frame),
    // so that playback follows game time exactly however fast the frames are stepped.
    // Off in real-time runs: there a late frame is shown late, never waited for.
    bool waitForDecoder = false;
    double waitLimitSeconds = 10;  // the longest one Update waits

    int decoderThreads = 0;  // 0: as many as the decoder finds useful
    int queuedFrames = 4;    // decoded frames kept ahead of the one shown

    // Streaming: each connect and each read gives up after this long without progress,
    // and a whole open (connect, redirects, header) after openTimeoutSeconds.
    double readTimeoutSeconds = 5;
    double openTimeoutSeconds = 15;

    // The settings attached to `runtime`, or the defaults.
    static const VideoSettings& Of(const Runtime& runtime);
};

}  // namespace Engine
