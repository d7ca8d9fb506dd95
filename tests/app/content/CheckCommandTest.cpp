/*
 * Builds small clip folders from prepared test clips, runs the check command on them and compares
 * its exit code and report. Folder lays out the clips under the resource folder of ContentFixture,
 * and the inherited Check runs the command and returns an Outcome. Problems that would stop the
 * game give exit code 1, while warnings leave it at 0.
 */
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The Folder declared here hides the fixture's Folder() without arguments, so tests in this class
// reach their paths through Resources() and Clips().
class CheckCommandTest : public ContentFixture {
protected:
    // A resource folder whose Balance folder holds these test clips under these names.
    std::filesystem::path Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        // Clears the clips of the previous case, which would otherwise fill a gap or add a level.
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directories(Clips());
        for (const auto& [name, clip] : files)
            std::filesystem::copy_file(std::string(VL_TEST_DATA_DIR) + "/" + clip + ".mp4", Clips() / name);
        // Returns the parent of the clip folder, so Check has to find Balance inside it by itself.
        return Resources();
    }
};

TEST_F(CheckCommandTest, EachKindOfFolderIsReportedForWhatItIs) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int exitCode;
        std::vector<std::string> expected;
        // Text that must not appear, which catches a report that names the right problem but also
        // complains about a sound clip.
        std::vector<std::string> absent;
    };
    // Orientation is judged after the stored rotation is applied. The clip turned by 270 degrees
    // is reported as 32 x 64 and draws no landscape warning, while the one turned by 180 degrees
    // stays 64 x 32 and does.
    const std::vector<Case> cases = {
        {"a good folder",
         {{"Level_1.mp4", "clip_1s"}, {"Level_2.mp4", "clip_3s"}},
         0,
         {"1      Level_1.mp4", "1.0 s", "3.0 s", "64 x 64", "30.00", "h264", "all 2 levels can be played (0 warnings)"},
         {"warning:", "error:"}},
        {"a gap",
         {{"Level_1.mp4", "clip_1s"}, {"Level_3.mp4", "clip_3s"}},
         1,
         {"error: Level 2 balance not found: no Level_2.mp4", "the game stops at start-up: Level 2 balance not found"},
         {}},
        {"a clip of another name",
         {{"Level_1.mp4", "clip_1s"}, {"intro.mp4", "clip_3s"}},
         1,
         {"intro.mp4 is not named Level_N.mp4", "Level 2 balance not found"},
         {}},
        {"a damaged clip",
         {{"Level_1.mp4", "clip_1s"}, {"Level_2.mp4", "corrupt"}},
         1,
         {"2      Level_2.mp4      cannot be played", "error: Level_2.mp4: cannot be played"},
         {"all 2 levels"}},
        {"damaged pictures",
         {{"Level_1.mp4", "damaged_frames"}},
         1,
         {"Level_1.mp4: cannot be played: first frame"},
         {}},
        {"a clip with sound only",
         {{"Level_1.mp4", "audio_only"}},
         1,
         {"no video stream"},
         {}},
        {"a landscape clip",
         {{"Level_1.mp4", "clip_1s"}, {"Level_2.mp4", "landscape_1s"}},
         0,
         {"96 x 64", "warning: Level_2.mp4: landscape (96 x 64)", "(1 warnings)"},
         {"error:", "Level_1.mp4: landscape"}},
        {"a phone clip turned upright",
         {{"Level_1.mp4", "rotated_90"}},
         0,
         {"stored turned by 270 degrees", "32 x 64"},
         {"landscape", "error:"}},
        {"a clip turned on its side",
         {{"Level_1.mp4", "rotated_180"}},
         0,
         {"stored turned by 180 degrees", "landscape (64 x 32)"},
         {"error:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome check = Check(Folder(c.files));
        EXPECT_EQ(check.exitCode, c.exitCode) << check.output;
        for (const auto& text : c.expected) EXPECT_THAT(check.output, HasSubstr(text));
        for (const auto& text : c.absent) EXPECT_THAT(check.output, Not(HasSubstr(text)));
    }
}

TEST_F(CheckCommandTest, TheClipFolderItselfOrItsResourceFolderMayBeNamed) {
    Folder({{"Level_1.mp4", "clip_1s"}});
    EXPECT_EQ(Check(Resources()).exitCode, 0);
    EXPECT_EQ(Check(Clips()).exitCode, 0);
    EXPECT_EQ(Check(Clips() / "").exitCode, 0);

    // This folder does hold clips, but it is neither a Balance folder nor the parent of one, so it
    // is refused for what it is.
    const Outcome elsewhere = Check(std::string(VL_TEST_DATA_DIR));
    EXPECT_EQ(elsewhere.exitCode, 1);
    EXPECT_THAT(elsewhere.output, HasSubstr("is not a clip folder"));
    // An existing but empty clip folder gets a different message from a folder of the wrong kind.
    std::filesystem::remove_all(Clips());
    std::filesystem::create_directories(Clips());
    const Outcome empty = Check(Resources());
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.output, HasSubstr("no clip"));
}

TEST_F(CheckCommandTest, AClipCutShortIsCaughtAtItsLastFrame) {
    Folder({{"Level_1.mp4", "clip_3s"}});
    // The whole clip is read into memory first, because opening the same file for writing below
    // empties it.
    const std::string whole = ReadFile(Clips() / "Level_1.mp4");
    // The header (at the front) says 3 s; the pictures stop well before that.
    std::ofstream(Clips() / "Level_1.mp4", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() * 6 / 10);
    // Check is given Resources() directly, since another call to Folder would copy the undamaged
    // clip back.
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    // The first frame still decodes in a file cut to 60 percent, so the damage shows only when the
    // end of the clip is tried.
    EXPECT_THAT(check.output, HasSubstr("last frame"));
}

}  // namespace
}  // namespace ContentTests
