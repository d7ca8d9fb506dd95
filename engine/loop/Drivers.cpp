/*
 * Drives FrameLoop::RunFrame until quit is requested, either in fixed steps asked for by count or
 * by duration, or paced by the steady clock.
 */
#include "engine/loop/Drivers.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {

void ManualDriver::Step(int frames) {
    for (int i = 0; i < frames && !_loop.QuitRequested(); ++i) _loop.RunFrame(_frameSeconds);
}

void ManualDriver::Advance(double seconds) {
    // Rounds to the nearest whole frame: at 0.25 s a frame, 1 s gives 4.5, cut to 4, while 0.1 s
    // gives 0.9 and runs none.
    const long long frames = static_cast<long long>(seconds / _frameSeconds + 0.5);
    for (long long i = 0; i < frames && !_loop.QuitRequested(); ++i) _loop.RunFrame(_frameSeconds);
}

void RealTimeDriver::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_loop.QuitRequested()) {
        const int fps = std::max(1, _loop.GetClock().TargetFrameRate());
        const auto frameLength = std::chrono::duration<double>(1.0 / fps);
        auto now = clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall (debugger, suspended window) counts as at most a tenth of a second.
        _loop.RunFrame(static_cast<float>(std::min(elapsed, 0.1)));
        // Counted from the start of the frame, so its work is part of its length; after an overrun
        // the sleep returns at once.
        auto next = now + std::chrono::duration_cast<clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace Engine
