/*
 * These tests run the content check on clip folders made for each case and compare its exit code
 * and printed report with what is expected. Each one fills the fixture's Balance folder, with
 * ready test clips, altered bytes or freshly encoded clips, and then calls Check(). Errors give
 * exit code 1; warnings are counted in the summary but leave the code at 0. Since a fixture's
 * folder is reused within a test, it is emptied before each new set of clips.
 */
#include "tests/app/content/ContentFixture.h"
#include "tests/app/content/TestClips.h"

#include <gmock/gmock.h>

#include <regex>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Folder(files) hides the base class's Folder() that takes no arguments, so tests here that want
// the latter must write ContentFixture::Folder().
class CheckCommandTest : public ContentFixture {
protected:
    // A resource folder whose Balance folder holds these test clips under these names.
    std::filesystem::path Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        // Clearing first keeps clips of an earlier case out of this one; copy_file would also
        // throw if a file of that name were still there.
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directories(Clips());
        for (const auto& [name, clip] : files)
            std::filesystem::copy_file(std::string(VL_TEST_DATA_DIR) + "/" + clip + ".mp4", Clips() / name);
        return Resources();
    }
};

TEST_F(CheckCommandTest, EachKindOfFolderIsReportedForWhatItIs) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int exitCode;
        // Both lists hold plain pieces of the output, so the column spacing inside some of them is
        // part of what is tested.
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // A picture is judged as it is shown, after its stored turn: the clip turned by 270 degrees
    // counts as 32 x 64 and passes as portrait, while a half turn leaves 64 x 32, which is wider
    // than tall and draws the landscape warning. A landscape clip is only a warning; gaps, foreign
    // names and clips that can't be played are errors.
    const std::vector<Case> cases = {
        {"a good folder",
         {{"Level_1.mp4", "clip_1s"}, {"Level_2.mp4", "clip_3s"}},
         0,
         {"1      Level_1.mp4", "1.0 s", "3.0 s", "64 x 64", "30.00", "h264",
          "all 2 levels can be played (0 warnings)"},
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
        {"a clip with sound only", {{"Level_1.mp4", "audio_only"}}, 1, {"no video stream"}, {}},
        {"a landscape clip",
         {{"Level_1.mp4", "clip_1s"}, {"Level_2.mp4", "landscape_1s"}},
         0,
         {"96 x 64", "warning: Level_2.mp4: landscape (96 x 64)", "(1 warning)"},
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

// A clip the game plays to its end passes, with a word on what may go wrong elsewhere.
TEST_F(CheckCommandTest, AClipThatPlaysWithAFlawPassesWithAWarningOnIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string warning;  // empty: none
    };
    // For the short sound track, "-t 1" limits the second input to 1 s, and the maps take the
    // picture from the first input and the sound from the second. A 2 s picture with 1 s of sound
    // gives the 1.0 s in the warning.
    const std::vector<Case> cases = {
        {"a few damaged bytes in a later picture", DamagedBytes(TestClip("clip_3s")), ""},
        {"the index at the end", Remuxed(ContentFixture::Folder(), "clip_1s", "-c copy"),
         "its index is at the end of the file"},
        {"a sound track 1 s short",
         Remuxed(ContentFixture::Folder(), "clip_sound_2s",
                 "-t 1 -i '" + std::string(VL_TEST_DATA_DIR) + "/clip_sound_2s.mp4' -map 0:v -map 1:a -c copy"),
         "the sound track ends 1.0 s before the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list still clears and recreates the clip folder, ready for the bytes written
        // next.
        Folder({});
        std::ofstream(Clips() / "Level_1.mp4", std::ios::binary) << c.bytes;
        const Outcome check = Check(Resources());
        EXPECT_EQ(check.exitCode, 0) << check.output;
        if (c.warning.empty()) EXPECT_THAT(check.output, HasSubstr("(0 warnings)"));
        else EXPECT_THAT(check.output, HasSubstr("warning: Level_1.mp4: " + c.warning));
    }

    // Over 100 MB: a clip followed by a sparse box of padding.
    Folder({});
    const std::filesystem::path large = Clips() / "Level_1.mp4";
    constexpr std::uint32_t padding = 100'000'000;
    std::string head = TestClip("clip_1s");
    // An MP4 box starts with its size as four bytes, highest first, and then its four-letter type.
    // This appends such a header to the whole clip, so players can step over the padding as a
    // "free" box.
    for (int shift : {24, 16, 8, 0}) head += static_cast<char>((padding >> shift) & 0xff);
    head += "free";
    std::ofstream(large, std::ios::binary) << head;
    // The box size counts its own 8 header bytes, which are already in head. Taking them off makes
    // the file end exactly where the box does, and growing the file by resizing spares the test
    // from writing 100 MB.
    std::filesystem::resize_file(large, head.size() - 8 + padding);
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("100.0 MB: a very large file"));
}

TEST_F(CheckCommandTest, TheClipFolderItselfOrItsResourceFolderMayBeNamed) {
    Folder({{"Level_1.mp4", "clip_1s"}});
    EXPECT_EQ(Check(Resources()).exitCode, 0);
    EXPECT_EQ(Check(Clips()).exitCode, 0);
    // Joining an empty path adds a trailing slash, a spelling that must be accepted too.
    EXPECT_EQ(Check(Clips() / "").exitCode, 0);

    // This folder exists and holds clips, but none of that makes it a clip folder.
    const Outcome elsewhere = Check(std::string(VL_TEST_DATA_DIR));
    EXPECT_EQ(elsewhere.exitCode, 1);
    EXPECT_THAT(elsewhere.output, HasSubstr("is not a clip folder"));
    std::filesystem::remove_all(Clips());
    std::filesystem::create_directories(Clips());
    const Outcome empty = Check(Resources());
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.output, HasSubstr("no clip"));

    const Outcome missing = Check(Resources() / "not-made");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.output, HasSubstr("not-made does not exist"));
}

TEST_F(CheckCommandTest, AClipCutShortIsCaughtAtItsLastFrame) {
    Folder({{"Level_1.mp4", "clip_3s"}});
    // The bytes are read before the file is reopened, because opening with trunc empties it.
    const std::string whole = ReadFile(Clips() / "Level_1.mp4");
    // The header (at the front) says 3 s; the pictures stop well before that.
    std::ofstream(Clips() / "Level_1.mp4", std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() * 6 / 10);
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_THAT(check.output, HasSubstr("last frame"));
}

TEST_F(CheckCommandTest, EachClipsLoudnessAndIndexAreShownAndTheOddOnesWarned) {
    Folder({{"Level_4.mp4", "clip_1s"}});
    const auto tone = [](double amplitude) {
        return [amplitude](double t) { return amplitude * std::sin(2 * M_PI * 440 * t); };
    };
    // Levels 1 and 3 differ tenfold in amplitude, which is 20 dB, hence -20.7 and -40.7 below.
    // Level 2 is 1.2 times as loud as level 1, about 1.6 dB more. That puts the median of the
    // three at level 1, and only level 3 lies far from it.
    MakeTestClip(Clips() / "Level_1.mp4", {.seconds = 1, .sound = tone(0.1)});
    MakeTestClip(Clips() / "Level_2.mp4", {.seconds = 1, .sound = tone(0.12)});
    MakeTestClip(Clips() / "Level_3.mp4", {.seconds = 1, .sound = tone(0.01)});
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("loudness index"));
    // A row's loudness and index place; the measure is of encoded sound, so near, not exact.
    const auto row = [&](const std::string& file) {
        std::smatch found;
        // The dot doesn't match a line break, so the name, loudness and index place must all come
        // from one row.
        const std::regex pattern(file + R"( .* (-?[0-9]+\.[0-9]) LUFS (first|end))");
        EXPECT_TRUE(std::regex_search(check.output, found, pattern)) << file;
        // A match has three parts: the whole text and two groups. Without one, stod would throw on
        // an empty string, so a neutral pair is returned and the comparisons below fail instead.
        return found.size() == 3 ? std::make_pair(std::stod(found[1]), found[2].str())
                                 : std::make_pair(0.0, std::string());
    };
    EXPECT_NEAR(row("Level_1.mp4").first, -20.7, 0.3);
    EXPECT_NEAR(row("Level_3.mp4").first, -40.7, 0.3);
    EXPECT_EQ(row("Level_1.mp4").second, "end");
    // Level 4 has no sound, so its row shows a dash for loudness.
    EXPECT_THAT(check.output, HasSubstr("no             - first"));
    EXPECT_THAT(check.output, HasSubstr("warning: Level_3.mp4: -4"));
    EXPECT_THAT(check.output, HasSubstr("LU quieter than the folder's median of -2"));
    for (const char* name : {"Level_1", "Level_2", "Level_3"})
        EXPECT_THAT(check.output, HasSubstr(fmt::format("warning: {}.mp4: its index is at the end of the file", name)));
    EXPECT_THAT(check.output, Not(HasSubstr("Level_4.mp4: its index")));
    EXPECT_THAT(check.output, Not(HasSubstr("Level_2.mp4: -")));
    // Three clips with the index at the end and one quiet clip make four.
    EXPECT_THAT(check.output, HasSubstr("(4 warnings)"));
}

}  // namespace
}  // namespace ContentTests
