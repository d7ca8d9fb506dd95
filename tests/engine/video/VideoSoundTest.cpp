#include "engine/audio/Mixer.h"
#include "engine/video/VideoPlayer.h"
#include "support/RenderedSound.h"
#include "support/VideoFixture.h"

#include <cmath>

namespace {

constexpr int Rate = Engine::Mixer::LoopbackRate;
constexpr int FramesPerStep = Rate / 60;

// clip_sound_2s: 2 s of pictures with a sound track that ramps from -0.3 to 0.3 of full
// scale, so that each sample tells the clip time it stands for.
class VideoSoundTest : public VideoTests::VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        mixer = &TestSupport::StartRecordingMixer(Runtime());
    }

    TestSupport::RenderedSound Output() const { return TestSupport::RenderedSound(mixer->Rendered()); }
    // The level of the ramp at clip time `t`, as rendered.
    double Ramp(double t) const { return gain * (0.3 * t - 0.3) * 32767; }
    // The clip time a rendered sample stands for.
    double ClipTime(int sample) const { return (sample / (gain * 32767) + 0.3) / 0.3; }
    void MeasureGain() { gain = Output().Left(FramesPerStep) / (-0.3 * 32767); }

    Engine::Mixer* mixer = nullptr;
    double gain = 1;
};

TEST_F(VideoSoundTest, TheSoundTrackIsHeardFromTheFirstPictureOn) {
    Engine::VideoPlayer& player = MakePlayer("clip_sound_2s");
    player.Play();
    Step();  // the first picture is shown, and its sound starts with it
    ASSERT_TRUE(player.HasSound());
    Step(30);
    EXPECT_EQ(Output().Peak(0, FramesPerStep), 0);
    MeasureGain();
    EXPECT_GT(gain, 0.5);
    EXPECT_LE(gain, 1.01);
    EXPECT_NEAR(Output().Left(FramesPerStep + Rate / 4), Ramp(0.25), 30);
}

TEST_F(VideoSoundTest, ThePicturesFollowTheHeardSound) {
    Engine::VideoPlayer& player = MakePlayer("clip_sound_2s");
    player.Play();
    Step();
    Step(20);
    MeasureGain();
    for (int i = 0; i < 4; ++i) {
        Step(15);
        const double heard = ClipTime(Output().Left(Output().Frames() - 1));
        EXPECT_NEAR(player.Time(), heard, 1.0 / 30 + 0.002) << "after " << (i + 1) * 15 << " more frames";
        EXPECT_LE(player.Time(), heard + 0.002);
    }
}

TEST_F(VideoSoundTest, PausingSilencesItAndPlayingAgainGoesOnFromTheSameSample) {
    Engine::VideoPlayer& player = MakePlayer("clip_sound_2s");
    player.Play();
    Step(31);
    MeasureGain();
    player.Pause();
    const long long frameAtPause = player.Frame();
    Step();
    const std::int64_t paused = Output().Frames() - FramesPerStep;  // the first frame rendered after the pause
    const int lastHeard = Output().Left(paused - 1);
    Step(20);
    EXPECT_EQ(Output().Peak(paused, Output().Frames()), 0);
    EXPECT_EQ(player.Frame(), frameAtPause);

    const std::int64_t resumed = Output().Frames();
    player.Play();
    Step(10);
    ASSERT_GE(Output().FirstLoud(resumed), resumed);
    EXPECT_NEAR(Output().Left(Output().FirstLoud(resumed)), lastHeard, 3);
    EXPECT_GT(player.Frame(), frameAtPause);
}

TEST_F(VideoSoundTest, StopAndPlayStartTheSoundAgainFromTheClipsStart) {
    Engine::VideoPlayer& player = MakePlayer("clip_sound_2s");
    player.Play();
    Step(40);
    MeasureGain();
    player.Stop();
    Step(5);
    const std::int64_t restarted = Output().Frames();
    player.Play();
    Step(10);
    EXPECT_NEAR(Output().Left(Output().FirstLoud(restarted)), Ramp(0), 30);
}

// Clips of 3 s of pictures whose sound track covers only part of them (the ramp of
// clip_sound_2s over the stretch it covers): where there is no sound, the pictures go on by
// game time in silence, and the sound that comes is heard in step with them.
struct PartialSoundCase {
    const char* clip;
    double soundFrom;  // clip seconds the sound track covers
    double soundTo;
};

class PartialSoundTrackTest : public VideoSoundTest, public ::testing::WithParamInterface<PartialSoundCase> {};

TEST_P(PartialSoundTrackTest, ThePicturesGoOnWhereThereIsNoSoundAndTheClipEnds) {
    const PartialSoundCase& c = GetParam();
    Engine::VideoPlayer& player = MakePlayer(c.clip);
    player.Play();
    Step();
    ASSERT_TRUE(player.HasSound());
    int steps = 0;
    for (; events.ended == 0 && steps < 4 * 60; ++steps) {
        Step();
        if (steps == 2 * 60 - 1) {
            EXPECT_NEAR(player.Time(), 2.0, 1.0 / 30 + 0.002) << "2 s in";
        }
    }
    EXPECT_EQ(events.ended, 1);
    EXPECT_NEAR(steps / 60.0, 3.0, 0.05) << "the clip ends when its pictures do";
    EXPECT_EQ(player.Frame(), 89);
    EXPECT_TRUE(events.errors.empty());

    // The sound starts where it is due, goes on as long as the track does and then stops.
    const TestSupport::RenderedSound out = Output();
    const double slack = 0.02;
    EXPECT_EQ(out.Peak(0, FramesPerStep + static_cast<std::int64_t>((c.soundFrom - slack) * Rate)), 0);
    const std::int64_t first = out.FirstLoud();
    EXPECT_NEAR(static_cast<double>(first - FramesPerStep) / Rate, c.soundFrom, slack);
    EXPECT_NEAR(static_cast<double>(out.LastLoud() - FramesPerStep) / Rate, c.soundTo, slack);
    // Half way through the sound, the ramp stands for the clip time it was rendered at.
    gain = out.Left(first + 10) / (-0.3 * 32767);
    const double middle = (c.soundFrom + c.soundTo) / 2;
    EXPECT_NEAR(out.Left(FramesPerStep + static_cast<std::int64_t>(middle * Rate)), Ramp(middle - c.soundFrom),
                0.01 * 32767);
}

INSTANTIATE_TEST_SUITE_P(Clips, PartialSoundTrackTest,
                         ::testing::Values(PartialSoundCase{"sound_ends_early", 0, 1},
                                           PartialSoundCase{"sound_starts_late", 1, 3}),
                         [](const auto& info) { return std::string(info.param.clip); });

// Without a mixer that makes sound, a clip's sound track is not decoded and the pictures
// keep to game time.
class SilentVideoSoundTest : public VideoTests::VideoFixture {};

TEST_F(SilentVideoSoundTest, TheClipPlaysByGameTime) {
    Engine::VideoPlayer& player = MakePlayer("clip_sound_2s");
    player.Play();
    Step(31);
    EXPECT_FALSE(player.HasSound());
    EXPECT_NEAR(player.Time(), 0.5, 1.0 / 30);
}

}  // namespace
