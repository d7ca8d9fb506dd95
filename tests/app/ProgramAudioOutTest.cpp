#include "app/Options.h"
#include "engine/audio/AudioClip.h"
#include "support/TempFolder.h"
#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(ProgramAudioOut, TheOptionTakesAFile) {
    EXPECT_EQ(App::ParseOptions({"--audio-out", "run.wav"}).audioOut, "run.wav");
    EXPECT_TRUE(App::ParseOptions({}).audioOut.empty());
    EXPECT_THROW(App::ParseOptions({"--audio-out"}), std::invalid_argument);
    EXPECT_NE(App::UsageText().find("--audio-out"), std::string::npos);
}

TEST(ProgramAudioOut, AFastRunRecordsItsGameTimeOfSound) {
    TestSupport::TempFolder folder;
    const auto wav = folder / "run.wav";
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--fast", "--quit-after", "2", "--audio-out", wav.string(), "--prefs", (folder / "prefs.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto recorded = Engine::AudioClip::FromFile(wav);
    EXPECT_EQ(recorded->Channels(), 2);
    EXPECT_EQ(recorded->SampleRate(), 48000);
    EXPECT_NEAR(recorded->Length(), 2.0, 0.05);
}

// The seconds at which loud ticks start in the left channel, at least half a second apart.
std::vector<double> TickOnsets(const Engine::AudioClip& sound) {
    std::vector<double> onsets;
    const auto& samples = sound.Samples();
    std::int64_t lastLoud = -sound.SampleRate();
    for (std::int64_t i = 0; i < sound.FrameCount(); ++i) {
        if (std::abs(samples[i * sound.Channels()]) < 0.3 * 32767) continue;
        if (i - lastLoud > sound.SampleRate() / 2) onsets.push_back(static_cast<double>(i) / sound.SampleRate());
        lastLoud = i;
    }
    return onsets;
}

// Level 1's sound track ticks on every second its clock shows, and the picture waits for
// nothing in a fast run: the recording ticks once a second from the first picture on. The
// game is paused and silent under the 5 s interstitial at 10 s: the recording holds those
// seconds as silence, so that it lines up with the run's clock.
TEST(ProgramAudioOut, AFastRunRecordsTheLevelClipsSoundTrackOnTheRunsClock) {
    TestSupport::TempFolder folder;
    const auto wav = folder / "run.wav";
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--fast", "--quit-after", "20", "--audio-out", wav.string(), "--prefs", (folder / "prefs.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto recorded = Engine::AudioClip::FromFile(wav);
    EXPECT_NEAR(recorded->Length(), 20.0, 0.1);
    const std::vector<double> onsets = TickOnsets(*recorded);
    ASSERT_GE(onsets.size(), 14u) << ::testing::PrintToString(onsets);
    EXPECT_LE(onsets.size(), 16u) << "the ad's time holds no sound";
    EXPECT_LT(onsets.front(), 1.0);
    int pauses = 0;
    for (size_t i = 1; i < onsets.size(); ++i) {
        const double gap = onsets[i] - onsets[i - 1];
        if (gap > 3) {
            ++pauses;
            EXPECT_NEAR(gap, 6.0, 0.1) << "one second of play and the ad's five";
        } else {
            EXPECT_NEAR(gap, 1.0, 0.005) << i;
        }
    }
    EXPECT_EQ(pauses, 1) << ::testing::PrintToString(onsets);
}

// A disk that fills up while the run records: the run ends at once, not with exit code 0.
TEST(ProgramAudioOut, AWriteThatFailsEndsTheRunWithOneLine) {
    TestSupport::TempFolder folder;
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--fast", "--quit-after", "3", "--audio-out", "/dev/full", "--prefs", (folder / "prefs.json").string()});
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("/dev/full"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
}

TEST(ProgramAudioOut, AFileThatCannotBeWrittenStopsTheStartNamingIt) {
    TestSupport::TempFolder folder;
    const auto wav = folder / "missing" / "run.wav";
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--fast", "--quit-after", "1", "--audio-out", wav.string(), "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(wav.string()), std::string::npos) << run.output;
}

}  // namespace
