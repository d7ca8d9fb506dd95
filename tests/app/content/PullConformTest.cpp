/*
 * Pulls two generated clips, one wide and one with a rotation, with conforming switched on and
 * checks the facts of the files that end up in place. SetUp serves both clips and lists them as
 * levels 1 and 2. The tests reach the conformed state by two routes, directly or after a plain
 * pull, and share ExpectConformed as the definition of that state.
 */
#include "engine/video/LibraryLog.h"
#include "tests/app/content/ContentFixture.h"
#include "tests/app/content/TestClips.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PullConformTest : public ContentFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use its folder, clips and list.
        ContentFixture::SetUp();
        Engine::Media::LibraryLog::Install();
        MakeTestClip(Folder() / "wide.mp4", {.width = 320, .height = 240, .seconds = 1});
        MakeTestClip(Folder() / "turned.mp4", {.rotation = 90, .seconds = 1});
        SetClip("a", ReadFile(Folder() / "wide.mp4"));
        SetClip("b", ReadFile(Folder() / "turned.mp4"));
        SetList({Link("a"), Link("b")});
    }
    void ExpectConformed() {
        const ClipFacts wide = ReadClipFacts(Clips() / "Level_1.mp4");
        // The height of 240 is kept while the width goes from 320 to 134, which turns the wide
        // picture into an upright one.
        EXPECT_EQ(wide.width, 134);
        EXPECT_EQ(wide.height, 240);
        EXPECT_FALSE(ReadClipFacts(Clips() / "Level_2.mp4").displayMatrix);
        // With the index ahead of the media data, a player can start before it has read the whole
        // file.
        for (const char* name : {"Level_1.mp4", "Level_2.mp4"})
            EXPECT_FALSE(ReadClipFacts(Clips() / name).indexAtEnd) << name;
        EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull")) << "nothing is left in the staging folder";
        const Outcome check = Check(Resources());
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_THAT(check.output, HasSubstr("(0 warnings)"));
    }
};

TEST_F(PullConformTest, NewClipsAreConformedBeforeTheyArePutInPlaceAndStaySoAfterwards) {
    const Outcome pull = Pull(4, true);
    EXPECT_EQ(pull.exitCode, 0) << pull.output;
    EXPECT_THAT(pull.output, HasSubstr("conforming 2 levels"));
    ExpectConformed();
    EXPECT_THAT(ReadFile(Clips() / "manifest.json"), HasSubstr("placedSize"));
    const std::string made = ReadFile(Clips() / "Level_1.mp4");

    // Nothing changed on the server: neither pull fetches or conforms again.
    for (bool conform : {true, false}) {
        // The second round pulls without conforming and must still leave the conformed file alone,
        // not put the served clip back.
        const Outcome again = Pull(4, conform);
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_THAT(again.output, Not(HasSubstr("conforming")));
        EXPECT_THAT(again.output, HasSubstr("2 unchanged"));
        EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), made);
    }
}

TEST_F(PullConformTest, AFolderPulledAsItWasIsConformedByTheNextPullWithConform) {
    ASSERT_EQ(Pull().exitCode, 0);
    // Shows that the plain pull left the clip as served; otherwise the checks at the end would
    // prove nothing about the second pull.
    EXPECT_TRUE(ReadClipFacts(Clips() / "Level_1.mp4").indexAtEnd);
    const Outcome pull = Pull(4, true);
    EXPECT_EQ(pull.exitCode, 0) << pull.output;
    EXPECT_THAT(pull.output, HasSubstr("conforming 2 levels"));
    ExpectConformed();
}

}  // namespace
}  // namespace ContentTests
