#pragma once
#include "engine/audio/SoundStream.h"
#include "engine/video/IPlaybackClock.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Engine {

class Mixer;
class VideoDecoder;

// The sound of a playing video: a stream of the mixer fed from the video's decoder, and
// the clock it gives the player. Main thread only.
class VideoSoundTrack {
public:
    VideoSoundTrack(Mixer& mixer, int sampleRate) : _stream(mixer, sampleRate) {}

    // A clock that reads the heard sound; valid while this track lives.
    std::unique_ptr<IPlaybackClock> MakeClock() const;

    struct Wait {
        bool enabled = false;  // stepped runs: what the next frame renders must be queued
        std::chrono::duration<double> limit{10};
        const std::atomic<bool>* stop = nullptr;
    };
    // Once a frame: queues what the decoder has, then plays while `playing` and the game's
    // time runs (following its time scale), and holds otherwise.
    void Update(VideoDecoder& decoder, bool playing, float deltaTime, float timeScale, const Wait& wait);
    void Pause() { _stream.Pause(); }
    // Drops what is queued: the decoder starts again from the clip's first frame.
    void Stop() { _stream.Stop(); }
    void SetVolume(float volume) { _stream.SetVolume(volume); }

private:
    SoundStream _stream;
};

}  // namespace Engine
