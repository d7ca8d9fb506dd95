#pragma once

namespace Engine {

// The time base by which a video player shows its frames: the position in the clip,
// in seconds. The player advances it once per frame while it plays and moves it when it
// rewinds or loops. An audio track can become the master by reporting the position of
// the sound actually played and ignoring Advance.
class IPlaybackClock {
public:
    virtual ~IPlaybackClock() = default;
    virtual double Position() const = 0;
    virtual void Advance(double frameSeconds) = 0;
    virtual void Seek(double position) = 0;
};

// Playback driven by the frame loop's scaled game time: a time scale of 0 holds the
// video, and a stepped test clock drives it exactly.
class GameTimeClock final : public IPlaybackClock {
public:
    double Position() const override { return _position; }
    void Advance(double frameSeconds) override { _position += frameSeconds; }
    void Seek(double position) override { _position = position; }

private:
    double _position = 0;
};

}  // namespace Engine
