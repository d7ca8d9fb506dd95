#include "support/AudioFixture.h"

#include "engine/core/Errors.h"

#include <fstream>

namespace {

using TestSupport::AudioFixture;
using TestSupport::EngineFixture;

class MixerTest : public AudioFixture {};

TEST_F(MixerTest, RendersTheTimeEachFrameAdvancedAndKeepsItsClockOnIt) {
    Step(3);
    EXPECT_EQ(mixer->RenderedFrames(), 3 * FramesPerStep);
    EXPECT_DOUBLE_EQ(mixer->Now(), 3.0 / 60);
    // Counts samples and not frames: 2400 stereo frames are 4800 values.
    EXPECT_EQ(mixer->Rendered().size(), static_cast<size_t>(6 * FramesPerStep));
}

TEST_F(MixerTest, ASecondMixerForOneEngineIsRefused) {
    // The fixture has started a mixer for this engine, and the refused call must leave that one in
    // place.
    EXPECT_THROW(Engine::Mixer::Start(Runtime(), {}), Engine::InvalidOperationError);
    EXPECT_EQ(&Engine::Mixer::Of(Runtime()), mixer);
}

// An engine that never asked for sound.
class SilentMixerTest : public EngineFixture {};

TEST_F(SilentMixerTest, SourcesPlayForTheirClipsLengthByTheFrameLoopsTimeWithoutAWord) {
    // No Start is needed: Of supplies a silent mixer for an engine without one.
    Engine::Mixer& mixer = Engine::Mixer::Of(Runtime());
    EXPECT_TRUE(mixer.IsSilent());
    // 4800 samples at 48000 a second are 0.1 s, or six steps: still playing after five, finished
    // after the sixth.
    auto clip = Engine::AudioClip::FromSamples("c", std::vector<std::int16_t>(4800, 1000), 1, 48000);
    auto& source = *World().CreateObject("Sound")->AddComponent<Engine::AudioSource>();
    source.SetClip(clip);
    Step();
    source.Play();
    Step(5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 5.0 / 60, 1e-6);
    Step();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Log().Lines().size(), 0u);
}

TEST_F(SilentMixerTest, AMissingDeviceIsOneWarningAndTheGamePlaysOnSilently) {
    Engine::MixerSettings settings;
    settings.output = Engine::AudioOutput::Device;
    settings.deviceName = "no such sound card";
    Engine::Mixer& mixer = Engine::Mixer::Start(Runtime(), settings);
    EXPECT_TRUE(mixer.IsSilent());
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(Log().Contains("without sound"));

    auto& source = *World().CreateObject("Sound")->AddComponent<Engine::AudioSource>();
    source.SetClip(Engine::AudioClip::FromSamples("c", std::vector<std::int16_t>(48000, 1), 1, 48000));
    source.SetLoop(true);
    source.Play();
    // Two seconds of a looping clip of one second, so it has to wrap round. The log must still
    // hold just the one warning, which shows that it isn't repeated while playing.
    Step(120);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Log().Lines().size(), 1u);
}

TEST_F(SilentMixerTest, TheRecordFileHoldsExactlyWhatWasRendered) {
    const auto file = TempDir() / "out.wav";
    Engine::MixerSettings settings;
    settings.output = Engine::AudioOutput::Loopback;
    settings.recordFile = file;
    // Keeps the samples in memory too, to have something to compare the file with.
    settings.keepRendered = true;
    Engine::Mixer& mixer = Engine::Mixer::Start(Runtime(), settings);
    auto& source = *World().CreateObject("Sound")->AddComponent<Engine::AudioSource>();
    source.SetClip(Engine::AudioClip::FromFile(VL_TEST_DATA_DIR "/sounds/tone_mono.wav"));
    Step(2);
    source.Play();
    Step(30);
    // Copied before the engine ends, as the mixer and its samples go with it. The file can be read
    // back only after that, once it is closed.
    const std::vector<std::int16_t> rendered = mixer.Rendered();
    EndEngine();  // closes the file

    auto recorded = Engine::AudioClip::FromFile(file);
    EXPECT_EQ(recorded->Channels(), 2);
    EXPECT_EQ(recorded->SampleRate(), Engine::Mixer::LoopbackRate);
    EXPECT_EQ(recorded->Samples(), rendered);
}

TEST_F(SilentMixerTest, ARecordFileThatCannotBeCreatedFailsTheStart) {
    Engine::MixerSettings settings;
    // The folders above the file don't exist, so it can't be created. The error has to name the
    // file.
    settings.recordFile = TempDir() / "no" / "such" / "folder" / "out.wav";
    try {
        Engine::Mixer::Start(Runtime(), settings);
        FAIL() << "started";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("out.wav"), std::string::npos) << e.what();
    }
}

}  // namespace
