#pragma once
#include "engine/audio/Mixer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace TestSupport {

// Reads interleaved 16-bit stereo as the loopback mixer renders it, by frame (one sample
// per channel); frames past the end count as silent.
class RenderedSound {
public:
    explicit RenderedSound(const std::vector<std::int16_t>& samples) : _samples(samples) {}

    std::int64_t Frames() const { return static_cast<std::int64_t>(_samples.size()) / 2; }
    int Left(std::int64_t frame) const { return frame < Frames() ? _samples[2 * frame] : 0; }

    // The loudest left sample of frames [from, to).
    int Peak(std::int64_t from, std::int64_t to) const {
        int peak = 0;
        for (std::int64_t i = std::max<std::int64_t>(from, 0); i < std::min(to, Frames()); ++i)
            peak = std::max(peak, std::abs(Left(i)));
        return peak;
    }
    // The first frame at or after `from` louder than `threshold`; -1 if none.
    std::int64_t FirstLoud(std::int64_t from = 0, int threshold = 100) const {
        for (std::int64_t i = std::max<std::int64_t>(from, 0); i < Frames(); ++i)
            if (std::abs(Left(i)) > threshold) return i;
        return -1;
    }
    // The last frame louder than `threshold`; -1 if none.
    std::int64_t LastLoud(int threshold = 100) const {
        for (std::int64_t i = Frames() - 1; i >= 0; --i)
            if (std::abs(Left(i)) > threshold) return i;
        return -1;
    }

private:
    const std::vector<std::int16_t>& _samples;
};

// Starts the runtime's mixer on the loopback device, keeping what it renders for RenderedSound.
inline Engine::Mixer& StartRecordingMixer(Engine::Runtime& runtime) {
    Engine::MixerSettings settings;
    settings.output = Engine::AudioOutput::Loopback;
    settings.keepRendered = true;
    return Engine::Mixer::Start(runtime, settings);
}

}  // namespace TestSupport
