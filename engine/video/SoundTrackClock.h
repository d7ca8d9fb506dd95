#pragma once
#include "engine/audio/SoundStream.h"
#include "engine/video/IPlaybackClock.h"

namespace Engine {

// A video's sound track as its player's master clock: the position is where the heard
// sound is, so the pictures follow the sound. Seeking moves the clip position the heard
// sound stands for; the sound itself moves on only by being played.
class SoundTrackClock final : public IPlaybackClock {
public:
    explicit SoundTrackClock(const SoundStream& stream) : _stream(stream) {}

    double Position() const override { return _offset + _stream.HeardSeconds(); }
    void Advance(double) override {}
    void Seek(double position) override { _offset = position - _stream.HeardSeconds(); }

private:
    const SoundStream& _stream;  // the player's; it outlives this clock
    double _offset = 0;          // seconds of the clip at the stream's start
};

}  // namespace Engine
