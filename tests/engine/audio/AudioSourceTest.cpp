/*
 * Plays sources through a mixer on the loopback device and checks, to the sample where possible,
 * when they are heard and for how long. Time moves only when a test steps the engine, and each
 * step renders 800 frames, so a call made after n steps takes effect at frame n * 800 of the
 * output. Most tests therefore step once first, to tell a start at the current time from a start
 * at 0. They look at both the source's own state and the rendered samples, since a muted source
 * plays without being heard.
 */
#include "support/AudioFixture.h"

namespace {

using TestSupport::AudioFixture;

class AudioSourceTest : public AudioFixture {};

// Played during the first frame, the clip is heard from that frame's time (frame 800 of
// the output) for exactly its own length, and the source plays for as long.
TEST_F(AudioSourceTest, AClipIsHeardFromItsFramesTimeForItsLengthAndThenStops) {
    Step();
    auto& source = NewSource(ConstantClip(0.1));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Step(6);  // rendered up to 7/60 s: past the clip's end at 6/60 s
    EXPECT_EQ(Output().FirstLoud(), FramesPerStep);
    // 0.1 s is 4800 frames, so the clip fills 800 to 5599, the latter being the last frame of the
    // seven steps rendered.
    EXPECT_EQ(Output().LastLoud(), FramesPerStep + Rate / 10 - 1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingUntilTheFrameThatRendersTheClipsEnd) {
    auto& source = NewSource(ConstantClip(5.0 / 60));
    source.Play();  // before the first frame: from time 0
    Step(4);
    EXPECT_TRUE(source.IsPlaying());
    // The clip has 4000 frames. Four steps render 3200 of them, and the fifth reaches the end.
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AMutedSourcePlaysSilentlyForItsLengthAndUnmutingMakesTheRestHeard) {
    Step();
    auto& source = NewSource(ConstantClip(0.5));
    source.SetMute(true);
    source.Play();
    Step(10);
    EXPECT_TRUE(source.IsPlaying());
    // One step and then ten, so this is the whole output so far.
    EXPECT_EQ(Output().Peak(0, 11 * FramesPerStep), 0);

    source.SetMute(false);
    Step(3);
    // From the frame after the change, within the few samples the mixer ramps gains over.
    EXPECT_NEAR(Output().FirstLoud(), 11 * FramesPerStep, 64);
    // Muting didn't hold the clip back: its 24000 frames end at 24800, and 14 steps have rendered
    // 11200.
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeScalesWhatIsHeardAndIsClampedToOne) {
    Step();
    auto& full = NewSource(ConstantClip(0.05));
    full.Play();
    // The clip's 2400 frames run from 800 to 3200 and are over before the second source starts at
    // 4000, so the two peaks don't add up.
    Step(4);
    const int fullPeak = Output().Peak(0, 4 * FramesPerStep);
    ASSERT_GT(fullPeak, 1000);

    auto& half = NewSource(ConstantClip(0.05));
    half.SetVolume(0.5f);
    half.Play();
    Step(4);
    EXPECT_NEAR(Output().Peak(5 * FramesPerStep, 8 * FramesPerStep), fullPeak / 2, 2);

    half.SetVolume(7.0f);
    EXPECT_EQ(half.Volume(), 1.0f);
    half.SetVolume(-1.0f);
    EXPECT_EQ(half.Volume(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnUntilStoppedAndStoppingSilencesItAtOnce) {
    Step();
    auto& source = NewSource(ConstantClip(0.1));
    source.SetLoop(true);
    source.Play();
    Step(60);
    EXPECT_TRUE(source.IsPlaying());
    // Without the loop the clip would have ended after step 7. The window covers the last three of
    // the 61 steps.
    EXPECT_GT(Output().Peak(58 * FramesPerStep, 61 * FramesPerStep), 1000);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Step(2);
    // The window starts one frame after the stop took effect, which leaves the mixer room to ramp
    // the sound down.
    EXPECT_EQ(Output().Peak(62 * FramesPerStep, 63 * FramesPerStep), 0);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
    Step();
    auto& source = NewSource(ConstantClip(0.1));
    source.Play();
    Step(3);
    source.Play();
    Step(10);
    // The second Play comes after four steps, so the last loud frame is 3200 + 4800 - 1 = 7999.
    // Had the first run simply gone on, it would be 5599.
    EXPECT_EQ(Output().LastLoud(), 4 * FramesPerStep + Rate / 10 - 1);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSourceAndAnInactiveSourceDoesNotStart) {
    Step();
    // A full second long, so that it would still be heard in the window below if deactivating
    // didn't stop it.
    auto& source = NewSource(ConstantClip(1.0));
    source.Play();
    Step();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    Step(2);
    EXPECT_EQ(Output().Peak(3 * FramesPerStep, 4 * FramesPerStep), 0);
}

TEST_F(AudioSourceTest, WithoutAClipPlayDoesNothing) {
    auto& source = NewSource(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheSameCallsAlwaysRenderTheSameSamples) {
    // Returns a copy of the samples, because the mixer that owns them is replaced between the two
    // runs.
    auto render = [this] {
        auto tone = Engine::AudioClip::FromFile(VL_TEST_DATA_DIR "/sounds/tone_stereo.ogg");
        auto& a = NewSource(tone);
        auto& b = NewSource(ConstantClip(0.2, 9000));
        Step();
        a.Play();
        Step(3);
        b.SetVolume(0.3f);
        b.Play();
        Step(40);
        return mixer->Rendered();
    };
    const std::vector<std::int16_t> first = render();
    // Gives the second run a new engine and mixer starting at time 0. SetUp also points the member
    // mixer at the new one, which the lambda reads through this.
    TearDown();
    SetUp();
    EXPECT_EQ(render(), first);
    // Two silent runs would be equal as well; this rules them out.
    EXPECT_GT(Output().Peak(0, 44 * FramesPerStep), 1000);
}

}  // namespace
