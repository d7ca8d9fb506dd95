#pragma once

namespace Engine {

// How many threads decode one clip: the fewest that keep up in real time. Every thread
// beyond the first costs hand-offs and memory for frames in flight, and one thread decodes
// the packed clips with a small share of a core, so a clip starts on one thread. When its
// frames, decoded on that thread, take more than `busyShare` of the frame interval on
// average over a few frames, it moves to as many threads as bring that back under half the
// interval (at most the cores this process may run on).
class DecoderThreads {
public:
    static constexpr int Window = 16;  // frames averaged before deciding

    // `setting`: a fixed count, or 0 to choose as above. `frameRate`: frames a second
    // (0 when unknown: then the count never changes). `cores`: what this process may use.
    DecoderThreads(int setting, double frameRate, double busyShare, int cores);

    int Count() const { return _count; }

    // One frame took `cpuSeconds` of the decoding thread. Returns the count to move to
    // when the clip needs more threads, else 0; at most once per clip.
    int NoteFrame(double cpuSeconds);

    // The cores the calling process may run on (its affinity mask).
    static int AvailableCores();

private:
    int _count = 1;
    bool _fixed = false;
    double _interval = 0;  // seconds a frame
    double _busyShare;
    int _cores;
    int _frames = 0;
    double _seconds = 0;
};

}  // namespace Engine
