#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace TestSupport {

// A stepped engine whose mixer renders on the loopback device and keeps what it
// rendered: at 1/60 s a frame, 800 stereo frames are rendered at the start of each frame.
class AudioFixture : public EngineFixture {
protected:
    static constexpr int Rate = Engine::Mixer::LoopbackRate;
    static constexpr int FramesPerStep = Rate / 60;

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::MixerSettings settings;
        settings.output = Engine::AudioOutput::Loopback;
        settings.keepRendered = true;
        mixer = &Engine::Mixer::Start(*runtime, settings);
    }

    // A mono clip at the mixer's rate holding one value (of 32767) throughout.
    static std::shared_ptr<const Engine::AudioClip> ConstantClip(double seconds, std::int16_t value = 16000) {
        const auto frames = static_cast<size_t>(std::llround(seconds * Rate));
        return Engine::AudioClip::FromSamples("constant", std::vector<std::int16_t>(frames, value), 1, Rate);
    }

    Engine::AudioSource& NewSource(std::shared_ptr<const Engine::AudioClip> clip) {
        Engine::AudioSource& source = *World().CreateObject("Sound")->AddComponent<Engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    // The left channel of the rendered output, frames [from, to).
    std::vector<int> Left(std::int64_t from, std::int64_t to) const {
        const auto& all = mixer->Rendered();
        std::vector<int> left;
        for (std::int64_t i = from; i < to && 2 * i < static_cast<std::int64_t>(all.size()); ++i) left.push_back(all[2 * i]);
        return left;
    }
    int PeakOf(std::int64_t from, std::int64_t to) const {
        int peak = 0;
        for (int v : Left(from, to)) peak = std::max(peak, std::abs(v));
        return peak;
    }
    // The first rendered frame at or after `from` whose left sample is louder than `threshold`; -1 if none.
    std::int64_t FirstLoud(std::int64_t from = 0, int threshold = 100) const {
        const auto& all = mixer->Rendered();
        for (std::int64_t i = from; 2 * i < static_cast<std::int64_t>(all.size()); ++i)
            if (std::abs(all[2 * i]) > threshold) return i;
        return -1;
    }
    std::int64_t LastLoud(int threshold = 100) const {
        const auto& all = mixer->Rendered();
        for (std::int64_t i = static_cast<std::int64_t>(all.size()) / 2 - 1; i >= 0; --i)
            if (std::abs(all[2 * i]) > threshold) return i;
        return -1;
    }

    Engine::Mixer* mixer = nullptr;
};

}  // namespace TestSupport
