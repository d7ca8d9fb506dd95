#pragma once
#include "engine/loop/FrameLoop.h"

namespace Engine {

// Runs frames of a fixed length as fast as asked: for tests, headless and --fast runs.
class ManualDriver {
public:
    ManualDriver(FrameLoop& loop, float frameSeconds) : _loop(loop), _frameSeconds(frameSeconds) {}

    void Step(int frames = 1);
    // Steps until `seconds` of unscaled time have passed or quit was requested.
    void Advance(double seconds);
    float FrameSeconds() const { return _frameSeconds; }

private:
    FrameLoop& _loop;
    float _frameSeconds;
};

// Runs frames in real time at the clock's target frame rate until quit is requested.
class RealTimeDriver {
public:
    explicit RealTimeDriver(FrameLoop& loop) : _loop(loop) {}
    void Run();

private:
    FrameLoop& _loop;
};

}  // namespace Engine
