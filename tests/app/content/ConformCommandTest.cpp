/*
 * Runs the conform command in-process on short clips made in a temporary folder, then checks its
 * exit code, its report and the files left behind. Each test fills Sources(), sets the shared
 * options and calls Conform(), which also hands over the fixture's stop flag. Results go to
 * Clips() unless a test says otherwise. That folder lies under Resources(), so the check command
 * can read the conformed clips straight away.
 */
#include "app/content/ConformCommand.h"
#include "engine/video/LibraryLog.h"
#include "tests/app/content/ContentFixture.h"
#include "tests/app/content/TestClips.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using namespace App::Content;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ConformCommandTest : public ContentFixture {
protected:
    // Runs before SetUp(). Folder() already works here because the base class, which owns the
    // temporary folder, is built first. Clips() is deliberately left uncreated, so the command has
    // to make it when a test does not.
    ConformCommandTest() {
        Engine::Media::LibraryLog::Install();
        options.settings.preset = "veryfast";
        options.into = Clips();
        std::filesystem::create_directories(Sources());
    }
    std::filesystem::path Sources() const { return Folder() / "sources"; }

    // Unlike Capture(), this does not reset the process state after the run. The stream must be
    // closed before text and size are read, since open_memstream only settles them on a flush or
    // close; the buffer then belongs to the caller and is freed here.
    Outcome Conform() {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = ::open_memstream(&text, &size);
        Outcome outcome;
        outcome.exitCode = RunConform(options, out, false, stop);
        std::fclose(out);
        outcome.output.assign(text, size);
        std::free(text);
        return outcome;
    }
    // A missing folder yields an empty list instead of an exception, because the error_code
    // overload returns an end iterator. An expectation of no names therefore holds for both an
    // absent and an empty folder. Directory order is unspecified, hence the sort, which puts
    // capitals before small letters.
    static std::vector<std::string> Names(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    ConformOptions options;
};

TEST_F(ConformCommandTest, AFolderOfClipsBecomesLevelsTheCheckPassesKeepingTheirNames) {
    // The default fit cuts to 9:16: 240 * 9 / 16 = 135, which becomes the even width 134.
    MakeTestClip(Sources() / "Level_1.mp4", {.width = 320, .height = 240, .seconds = 1});
    MakeTestClip(Sources() / "Level_2.mov", {.rotation = 90, .seconds = 1});
    // The capital extension must be recognised as a clip, while its result is still named
    // Level_3.mp4.
    MakeTestClip(Sources() / "Level_3.MP4", {.seconds = 1, .sound = nullptr});
    std::ofstream(Sources() / "notes.txt") << "not a clip";
    options.inputs = {Sources()};
    options.jobs = 2;

    const Outcome conform = Conform();
    EXPECT_EQ(conform.exitCode, 0) << conform.output;
    EXPECT_THAT(conform.output, HasSubstr("conforming 3 clips"));
    EXPECT_THAT(conform.output, HasSubstr("Level_1.mp4: 320 x 240 at 30 fps -> 134 x 240 at 30 fps; sound"));
    EXPECT_THAT(conform.output, HasSubstr("Level_2.mp4: 180 x 320 (stored turned by 90)"));
    EXPECT_THAT(conform.output, HasSubstr("Level_3.mp4: 180 x 320 at 30 fps -> 180 x 320 at 30 fps; no sound"));
    EXPECT_THAT(conform.output, HasSubstr("all 3 clips conformed"));
    EXPECT_THAT(Names(Clips()), ElementsAre("Level_1.mp4", "Level_2.mp4", "Level_3.mp4"));
    EXPECT_THAT(Names(Sources()), ElementsAre("Level_1.mp4", "Level_2.mov", "Level_3.MP4", "notes.txt"));

    // Check() takes the resource folder, the parent of Clips(), not the clip folder itself.
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("(0 warnings)"));
}

TEST_F(ConformCommandTest, InputsThatCannotAllBeMadeChangeNothing) {
    MakeTestClip(Sources() / "a.mp4", {.seconds = 0.5});
    MakeTestClip(Sources() / "a.mov", {.seconds = 0.5});
    std::filesystem::create_directories(Folder() / "empty");
    struct Case {
        const char* name;
        std::vector<std::filesystem::path> inputs;
        std::filesystem::path into;
        const char* said;
    };
    // The first row pairs a good clip with a missing one, so making the good one before noticing
    // the fault would show up. In the second, a.mp4 and a.mov both lead to a.mp4.
    const Case cases[] = {
        {"a missing clip",
         {Sources() / "a.mp4", Folder() / "missing.mp4"},
         Clips(),
         "missing.mp4: no such clip or folder"},
        {"two clips of one name", {Sources()}, Clips(), "would both become"},
        {"a result over its own source", {Sources() / "a.mp4"}, Sources(), "its result would replace it"},
        {"a folder without clips", {Folder() / "empty"}, Clips(), "the folder holds no clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.inputs = c.inputs;
        options.into = c.into;
        const Outcome conform = Conform();
        EXPECT_EQ(conform.exitCode, 1);
        EXPECT_THAT(conform.output, HasSubstr(c.said));
        EXPECT_THAT(conform.output, HasSubstr("nothing was changed"));
        EXPECT_THAT(Names(Clips()), ElementsAre());
        EXPECT_THAT(Names(Sources()), ElementsAre("a.mov", "a.mp4"));
    }
}

TEST_F(ConformCommandTest, AClipThatFailsKeepsItsOldResultAndTheOthersAreMade) {
    MakeTestClip(Sources() / "Level_1.mp4", {.seconds = 0.5});
    std::filesystem::copy_file(std::string(VL_TEST_DATA_DIR) + "/corrupt.mp4", Sources() / "Level_2.mp4");
    std::filesystem::create_directories(Clips());
    // Plain text stands in for an earlier result, so reading it back unchanged shows the failed
    // clip never touched it. The exact name list also rules out leftover partial files.
    std::ofstream(Clips() / "Level_2.mp4") << "the old clip";
    options.inputs = {Sources()};

    const Outcome conform = Conform();
    EXPECT_EQ(conform.exitCode, 1) << conform.output;
    EXPECT_THAT(conform.output, HasSubstr("1 of 2 clips failed"));
    EXPECT_THAT(conform.output, HasSubstr("Level_2.mp4: failed: no picture could be decoded"));
    EXPECT_THAT(Names(Clips()), ElementsAre("Level_1.mp4", "Level_2.mp4"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), "the old clip");
}

TEST_F(ConformCommandTest, AStopBeforeAnyClipIsDoneLeavesTheFolderAsItWas) {
    MakeTestClip(Sources() / "Level_1.mp4", {.seconds = 0.5});
    options.inputs = {Sources()};
    // Set before the run starts, so the command meets the stop from the outset. Its exit code,
    // 130, differs from the 1 of a failed run.
    stop = true;
    const Outcome conform = Conform();
    EXPECT_EQ(conform.exitCode, 130);
    EXPECT_THAT(conform.output, HasSubstr("stopped"));
    EXPECT_THAT(Names(Clips()), ElementsAre());
}

}  // namespace
}  // namespace ContentTests
