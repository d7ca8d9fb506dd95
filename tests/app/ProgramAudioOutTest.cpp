#include "app/Options.h"
#include "engine/audio/AudioClip.h"
#include "support/TempFolder.h"
#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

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

TEST(ProgramAudioOut, AFileThatCannotBeWrittenStopsTheStartNamingIt) {
    TestSupport::TempFolder folder;
    const auto wav = folder / "missing" / "run.wav";
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--fast", "--quit-after", "1", "--audio-out", wav.string(), "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(wav.string()), std::string::npos) << run.output;
}

}  // namespace
