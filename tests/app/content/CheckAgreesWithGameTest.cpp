#include "tests/app/ProgramRun.h"
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;

// `check` passes a clip exactly when the game plays it to its end: the game runs headless
// on a resource folder whose only level is the clip, and "finish" in its log is the clip's end.
class CheckAgreesWithGameTest : public ContentFixture {
protected:
    bool GameFinishes(const TestSupport::ResourcesCopy& copy) {
        const TestSupport::ProgramResult run = TestSupport::RunProgram(
            {"--headless", "--fast", "--quit-after", "8", "--ad-fill-chance", "0", "--resources", copy.dir.string()},
            60);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output.find("] finish") != std::string::npos;
    }
};

TEST_F(CheckAgreesWithGameTest, OnClipsWithDamagedBytesAShortSoundTrackOrNoPictures) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a few damaged bytes in a later picture", DamagedBytes(TestClip("clip_3s"))},
        {"a sound track 1 s shorter than the picture",
         Remuxed(Folder(), "clip_sound_2s",
                 "-t 1 -i '" + std::string(VL_TEST_DATA_DIR) + "/clip_sound_2s.mp4' -map 0:v -map 1:a -c copy")},
        {"pictures that are noise", TestClip("damaged_frames")},
    };
    const std::vector<bool> expected = {true, true, false};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        TestSupport::ResourcesCopy copy;
        const std::filesystem::path clips = copy.dir / "Balance";
        std::filesystem::remove_all(clips);
        std::filesystem::create_directories(clips);
        std::ofstream(clips / "Level_1.mp4", std::ios::binary) << cases[i].bytes;

        const bool finishes = GameFinishes(copy);
        const Outcome check = Check(copy.dir);
        EXPECT_EQ(check.exitCode == 0, finishes) << check.output;
        EXPECT_EQ(finishes, expected[i]) << "what the game does with this clip";
    }
}

}  // namespace
}  // namespace ContentTests
