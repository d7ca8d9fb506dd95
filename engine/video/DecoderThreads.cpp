/*
 * Averages the processor time of single-threaded decoding over windows of frames and raises the
 * thread count once, when a window's average exceeds the allowed share of the frame interval.
 */
#include "engine/video/DecoderThreads.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace Engine {

DecoderThreads::DecoderThreads(int setting, double frameRate, double busyShare, int cores)
    : _busyShare(busyShare), _cores(std::max(1, cores)) {
    if (setting > 0) {
        _count = setting;
        _fixed = true;
    }
    _interval = frameRate > 0 ? 1.0 / frameRate : 0;
    if (_interval <= 0) _fixed = true;
}

int DecoderThreads::NoteFrame(double cpuSeconds) {
    if (_fixed || _count > 1) return 0;
    _seconds += std::max(0.0, cpuSeconds);
    if (++_frames < Window) return 0;
    const double average = _seconds / _frames;
    _frames = 0;
    _seconds = 0;
    // With one core the clamp below would get a lower bound above its upper one.
    if (average <= _busyShare * _interval || _cores < 2) return 0;
    // Frame threads share the work about evenly: enough of them for half the interval each.
    const int needed = static_cast<int>(std::ceil(average / (0.5 * _interval)));
    // At 50 frames a second and 24 ms a frame, 24 / 10 rounds up to 3 threads.
    _count = std::clamp(needed, 2, _cores);
    return _count;
}

int DecoderThreads::AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace Engine
