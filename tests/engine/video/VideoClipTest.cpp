/*
 * Loads video clips as resources and checks the frame count, rate, length and size read from them,
 * and that an unplayable file is refused with its name in the message. The last test opens the
 * packed resources instead of the test data and holds the clips under "Balance" to limits of shape
 * and length.
 */
#include "support/VideoFixture.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>

namespace VideoTests {
namespace {

using ::testing::HasSubstr;

class VideoClipTest : public VideoFixture {};

TEST_F(VideoClipTest, LoadingReadsFrameCountRateAndLength) {
    struct Case {
        const char* path;
        std::uint64_t frames;
        double seconds;
    };
    for (const Case& c : {Case{"clip_1s", 30, 1.0}, Case{"clip_3s", 90, 3.0}}) {
        auto clip = Runtime().GetResources().Load<Engine::VideoClip>(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->Name(), c.path);
        EXPECT_EQ(clip->FrameCount(), c.frames) << c.path;
        EXPECT_DOUBLE_EQ(clip->FrameRate(), 30.0) << c.path;
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-3) << c.path;
        EXPECT_EQ(clip->Width(), 64);
        EXPECT_EQ(clip->Height(), 64);
    }
}

TEST_F(VideoClipTest, AFileWithoutAPlayableVideoFailsToLoadNamingTheFile) {
    for (const char* path : {"audio_only", "corrupt"}) {
        try {
            Runtime().GetResources().Load<Engine::VideoClip>(path);
            // Reached only when the load returns without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << path << " loaded";
        } catch (const Engine::Error& e) {
            // The resource is asked for without an extension, but the message must name the file
            // with it.
            EXPECT_THAT(e.what(), HasSubstr(std::string(path) + ".mp4")) << path;
        }
    }
}

TEST_F(VideoClipTest, ThePackedLevelsArePortraitClipsOfAFewSeconds) {
    Engine::Resources packed(VL_RESOURCES_DIR);
    auto clips = packed.LoadAll<Engine::VideoClip>("Balance");
    ASSERT_GE(clips.size(), 4u);
    bool hasLongOne = false;
    for (const auto& clip : clips) {
        EXPECT_GT(clip->Height(), clip->Width()) << clip->Name();
        EXPECT_GE(clip->Length(), 5.0) << clip->Name();
        EXPECT_LE(clip->Length(), 36.0) << clip->Name();
        // One clip of 30 s or more is enough; the limits above apply to each clip.
        hasLongOne = hasLongOne || clip->Length() >= 30.0;
    }
    EXPECT_TRUE(hasLongOne);
}

}  // namespace
}  // namespace VideoTests
