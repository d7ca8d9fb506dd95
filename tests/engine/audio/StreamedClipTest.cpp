/*
 * Tests long sounds that are played from their file instead of being held in memory. Each test
 * writes a WAV that is loud at first and silent after, then steps the engine and tells from where
 * the output is loud which part of the file was playing. The last test does the same without a
 * mixer and can judge only by the source's state.
 */
#include "engine/audio/WavWriter.h"
#include "support/AudioFixture.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::AudioFixture;

constexpr int Rate = Engine::Mixer::LoopbackRate;

// A mono WAV of `seconds`, loud (16000) for its first `loudSeconds` and silent after.
std::filesystem::path LongSound(const TestSupport::TempFolder& folder, double seconds, double loudSeconds) {
    const auto file = folder / "long.wav";
    Engine::WavWriter writer(file, 1, Rate);
    const auto loud = static_cast<size_t>(loudSeconds * Rate);
    writer.Append(std::vector<std::int16_t>(loud, 16000));
    writer.AppendSilence(static_cast<std::int64_t>(seconds * Rate) - static_cast<std::int64_t>(loud));
    writer.Close();
    return file;
}

class StreamedClipTest : public AudioFixture {
protected:
    // A streamed clip reads its file while it plays, so the folder has to last for the whole test.
    TestSupport::TempFolder folder;
};

TEST_F(StreamedClipTest, ALongSoundIsProbedNotHeldAndPlaysFromItsFile) {
    const auto clip = Engine::AudioClip::FromFile(LongSound(folder, 40, 1));
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_DOUBLE_EQ(clip->Length(), 40.0);

    auto& source = NewSource(clip);
    source.Play();
    // 90 steps of 1/60 s are 1.5 s, which is past the loud first second; the last loud frame
    // should therefore lie near one second.
    Step(90);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Output().FirstLoud(), 0);
    EXPECT_NEAR(Output().LastLoud(), Rate, 64);
    EXPECT_GT(Output().Peak(0, Rate), 8000);
    EXPECT_NEAR(source.Time(), 1.5, 0.05);
}

TEST_F(StreamedClipTest, ALoopingStreamStartsOverAtItsEndAndAStreamThatDoesNotLoopEnds) {
    const auto clip = Engine::AudioClip::FromFile(LongSound(folder, 31, 0.5));
    ASSERT_TRUE(clip->IsStreamed());
    auto& looping = NewSource(clip);
    looping.SetLoop(true);
    looping.Play();
    auto& once = NewSource(clip);
    // Muted, so whatever is heard comes from the looping source.
    once.SetVolume(0);
    once.Play();
    // 32 s is one second past the clip's end: the looping source is 1 s into its second round and
    // the other has finished.
    Step(60 * 32);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_FALSE(once.IsPlaying());
    // Heard again from 31 s on, for its loud half second.
    EXPECT_EQ(Output().Peak(Rate + Rate / 10, 31 * Rate - Rate / 10), 0);
    EXPECT_NEAR(Output().FirstLoud(31 * Rate - Rate / 10), 31 * Rate, 64);
    EXPECT_NEAR(looping.Time(), 1.0, 0.05);
}

TEST_F(StreamedClipTest, PlayingAgainStartsFromTheBeginningAndStopSilencesAtOnce) {
    const auto clip = Engine::AudioClip::FromFile(LongSound(folder, 35, 0.5));
    auto& source = NewSource(clip);
    source.Play();
    Step(60);
    EXPECT_EQ(Output().Peak(Rate * 3 / 4, Rate), 0);
    // Called while the source is still playing, in the silent part, so new loudness can only come
    // from a restart.
    source.Play();
    Step(10);
    EXPECT_NEAR(Output().FirstLoud(Rate * 3 / 4), 60 * FramesPerStep, 64);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Step(2);
    // Ten steps after the restart the clip is still in its loud half second, so silence here is
    // due to Stop.
    EXPECT_EQ(Output().Peak(71 * FramesPerStep, 72 * FramesPerStep), 0);
}

// An engine that never asked for sound keeps a streamed clip's time by the clock.
class SilentStreamedClipTest : public TestSupport::EngineFixture {};

TEST_F(SilentStreamedClipTest, AStreamedClipPlaysForItsLengthWithoutReadingIt) {
    TestSupport::TempFolder folder;
    auto clip = Engine::AudioClip::FromFile(LongSound(folder, 31, 0.5));
    auto& source = *World().CreateObject("Sound")->AddComponent<Engine::AudioSource>();
    source.SetClip(clip);
    source.Play();
    Step(60 * 30);
    EXPECT_TRUE(source.IsPlaying());
    // Together 31 s and one step, so the end is passed even if the summed time falls a little
    // short.
    Step(61);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
