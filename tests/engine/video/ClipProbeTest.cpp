/*
 * Checks the probe that decides whether a clip file can be played, from its stream and its first
 * and last frames. Most tests use the one-off Run; one compares it with a Prober kept from clip to
 * clip. A refused clip is not Playable and gives its reason in error, of which the tests look for
 * a part.
 */
#include "engine/video/ClipProbe.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;

std::filesystem::path TestClip(const std::string& name) { return std::string(VL_TEST_DATA_DIR) + "/" + name + ".mp4"; }

TEST(ClipProbeTest, APlayableClipTellsItsStreamAndBothEndFrames) {
    struct Case {
        const char* clip;
        int width;
        double length;
    };
    for (const Case& c : {Case{"clip_1s", 64, 1.0}, Case{"clip_3s", 64, 3.0}, Case{"landscape_1s", 96, 1.0}}) {
        SCOPED_TRACE(c.clip);
        const auto result = Engine::ClipProbe::Run(TestClip(c.clip));
        ASSERT_TRUE(result.Playable()) << result.error;
        EXPECT_EQ(result.info.width, c.width);
        EXPECT_EQ(result.info.height, 64);
        EXPECT_NEAR(result.info.length, c.length, 1e-3);
        EXPECT_EQ(result.codec, "h264");
        EXPECT_FALSE(result.hasSound);
        EXPECT_EQ(result.fileBytes, std::filesystem::file_size(TestClip(c.clip)));
        EXPECT_DOUBLE_EQ(result.firstFrameTime, 0.0);
        // At 30 frames a second the last picture starts 1/30 s before the end: about 0.967 for a
        // clip of 1 s and 2.967 for one of 3 s.
        EXPECT_NEAR(result.lastFrameTime, c.length - 1.0 / 30, 1e-3) << "the very last frame";
    }
}

TEST(ClipProbeTest, WhatTheGameCannotPlayToItsEndIsAnError) {
    TestSupport::TempFolder folder;
    std::ifstream in(TestClip("clip_3s"), std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    // Keeps the first 60 percent, so the start still decodes and the fault shows only at the last
    // frame. Multiplied before it is divided, since 6 / 10 in whole numbers is 0. The temporary
    // stream closes, and so flushes, at the end of the statement.
    std::ofstream(folder / "cut.mp4", std::ios::binary) << whole.str().substr(0, whole.str().size() * 6 / 10);
    std::ofstream(folder / "page.mp4") << "<html><body>not a video</body></html>";

    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    const std::vector<Case> cases = {
        {TestClip("corrupt"), ""},
        {TestClip("damaged_frames"), "first frame"},
        {TestClip("audio_only"), "no video stream"},
        {folder / "cut.mp4", "last frame"},
        {folder / "page.mp4", "cannot open"},
        {folder / "missing.mp4", "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto result = Engine::ClipProbe::Run(c.file);
        EXPECT_FALSE(result.Playable());
        EXPECT_THAT(result.error, HasSubstr(c.error));
    }
}

// One prober keeps its decoder from clip to clip: whatever came before, each verdict is the
// one a fresh prober gives.
TEST(ClipProbeTest, AProberServingClipAfterClipJudgesEachAsAFreshOne) {
    Engine::ClipProbe::Prober prober;
    // Playable clips come straight after refused ones, and the picture size changes along the way,
    // so anything left over in the kept decoder would show in the next verdict.
    for (const char* name : {"clip_1s", "clip_3s", "damaged_frames", "clip_3s", "landscape_1s", "corrupt", "clip_1s",
                             "mpeg4_part2", "rotated_90", "clip_1s"}) {
        SCOPED_TRACE(name);
        const auto kept = prober.Run(TestClip(name));
        const auto fresh = Engine::ClipProbe::Run(TestClip(name));
        EXPECT_EQ(kept.error, fresh.error);
        // Compared exactly: both probes do the same work on the same file, and a tolerance could
        // hide a leftover.
        EXPECT_EQ(kept.firstFrameTime, fresh.firstFrameTime);
        EXPECT_EQ(kept.lastFrameTime, fresh.lastFrameTime);
    }
}

TEST(ClipProbeTest, AnAbortEndsTheProbeAtOnce) {
    // Set before the probe starts. The clip is one that plays, so the refusal can only come from
    // the flag.
    std::atomic<bool> abort{true};
    const auto result = Engine::ClipProbe::Run(TestClip("clip_3s"), &abort);
    EXPECT_FALSE(result.Playable());
    EXPECT_THAT(result.error, HasSubstr("cancelled"));
}

}  // namespace
