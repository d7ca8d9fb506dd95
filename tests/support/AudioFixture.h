#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/EngineFixture.h"
#include "support/RenderedSound.h"

#include <cmath>
#include <cstdint>
#include <memory>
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
        mixer = &StartRecordingMixer(Runtime());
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

    TestSupport::RenderedSound Output() const { return TestSupport::RenderedSound(mixer->Rendered()); }

    Engine::Mixer* mixer = nullptr;
};

}  // namespace TestSupport
