#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Errors.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

TEST(WavWriterTest, SilenceAndSamplesFollowEachOtherInTheFile) {
    TestSupport::TempFolder folder;
    const auto file = folder / "out.wav";
    {
        Engine::WavWriter writer(file, 2, 48000);
        writer.Append(std::vector<std::int16_t>(2 * 100, 1000));
        writer.AppendSilence(10000);
        writer.Append(std::vector<std::int16_t>(2 * 50, -1000));
        writer.Close();
        EXPECT_EQ(writer.FramesWritten(), 10150);
    }
    const auto clip = Engine::AudioClip::FromFile(file);
    ASSERT_EQ(clip->FrameCount(), 10150);
    const auto& s = clip->Samples();
    EXPECT_EQ(s[0], 1000);
    EXPECT_EQ(s[2 * 100], 0);
    EXPECT_EQ(s[2 * 10099 + 1], 0);
    EXPECT_EQ(s[2 * 10100], -1000);
}

TEST(WavWriterTest, AFileThatCannotBeWrittenAtAllIsRefusedAtOnce) {
    EXPECT_THROW(Engine::WavWriter("/dev/full", 2, 48000), Engine::InvalidOperationError);
}

// Records into `file` under a 64 KiB file size limit until a block fails; exits 3 then.
[[noreturn]] void RecordUnderASizeLimit(const std::filesystem::path& file) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    Engine::WavWriter writer(file, 2, 48000);
    const std::vector<std::int16_t> block(2 * 1024, 7);
    try {
        for (int i = 0; i < 1000; ++i) writer.Append(block);
    } catch (const Engine::InvalidOperationError& e) {
        std::fprintf(stderr, "%s after %lld frames\n", e.what(), static_cast<long long>(writer.FramesWritten()));
        std::exit(3);
    }
    std::exit(0);
}

// A disk that fills up in the middle of a recording (a file size limit stands in for it):
// the block that does not fit fails, naming the file and why, and nothing more is written.
TEST(WavWriterTest, ADiskThatFillsUpFailsTheBlockThatDoesNotFit) {
    TestSupport::TempFolder folder;
    const auto file = folder / "out.wav";
    EXPECT_EXIT(RecordUnderASizeLimit(file), ::testing::ExitedWithCode(3),
                "out.wav stopped: File too large after 15360 frames");
}

}  // namespace
