#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace Engine {

class Mixer;

// A streaming source of the mixer: 16-bit stereo blocks queued as they come (a video's
// sound track), with a sample clock of what has been heard. Main thread only. On a silent
// mixer it holds nothing and is never audible.
class SoundStream {
public:
    static constexpr int BlockFrames = 1024;

    // Fills `out` (interleaved stereo) with up to `frames` frames; returns how many it gave.
    using Source = std::function<std::int64_t(std::int16_t* out, std::int64_t frames)>;

    SoundStream(Mixer& mixer, int sampleRate);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    bool IsAudible() const { return _source != 0; }
    int SampleRate() const { return _sampleRate; }

    // Queues blocks from `source` until `aheadSeconds` of sound wait to be heard or the
    // source has no more; returns the seconds queued and not yet played.
    double Fill(const Source& source, double aheadSeconds);
    // Seconds queued and not yet played.
    double QueuedSeconds() const;

    // Plays what is queued (again after a pause, from the same sample).
    void Play();
    void Pause();
    // Drops everything queued; the clock starts again from 0.
    void Stop();
    bool IsPlaying() const;

    // Playback speed: 1 normal; the sound follows the game's time scale.
    void SetPitch(float pitch);
    void SetVolume(float volume);  // 0 to 1

    // Seconds of the stream heard since the last Stop: the played samples less what the
    // device still has to send to the speakers.
    double HeardSeconds() const;

private:
    void Reclaim();
    std::int64_t PlayingOffset() const;

    int _sampleRate;
    unsigned _source = 0;
    std::array<unsigned, 16> _buffers{};
    std::array<std::int64_t, 16> _bufferFrames{};  // frames in each buffer
    int _free = 0;                                 // buffers [0, _free) of _freeList are unqueued
    std::array<int, 16> _freeList{};
    std::int64_t _played = 0;  // frames of buffers already unqueued since the last Stop
    std::int64_t _queued = 0;  // frames in queued buffers
    bool _wantPlaying = false;
    std::array<std::int16_t, 2 * BlockFrames> _block{};
};

}  // namespace Engine
