/*
 * These tests encode source clips of many kinds, put them through ConformClip() and read the
 * results back with ReadClipFacts() and MeasureLoudness(). A result must be an upright H.264
 * portrait clip with its index in front, at the target loudness if it has sound. Further tests
 * cover padding, added silence, and failed or stopped runs, which must leave an existing result
 * alone. Sources and results live in separate folders of the fixture, and the settings are shared
 * by its helpers and tests.
 */
#include "app/content/ClipFolder.h"
#include "app/content/ClipLoudness.h"
#include "app/content/ConformClip.h"
#include "app/content/LibAv.h"
#include "engine/video/LibraryLog.h"
#include "tests/app/content/ContentFixture.h"
#include "tests/app/content/TestClips.h"

#include <gmock/gmock.h>

#include <cmath>

namespace ContentTests {
namespace {

using namespace App::Content;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double Tau = 2 * M_PI;

class ConformClipTest : public ContentFixture {
protected:
    ConformClipTest() {
        Engine::Media::LibraryLog::Install();
        settings.preset = "veryfast";  // the quality is not what these tests look at
        std::filesystem::create_directories(Sources());
        std::filesystem::create_directories(Results());
    }
    std::filesystem::path Sources() const { return Folder() / "sources"; }
    std::filesystem::path Results() const { return Folder() / "results"; }

    // Every file name in `folder`.
    static std::vector<std::string> Names(const std::filesystem::path& folder) {
        // A directory iterator gives entries in no fixed order, so the names are sorted to be
        // comparable.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // GoogleTest makes a new fixture for each test, so a test may change these without affecting
    // the next.
    ConformSettings settings;
};

TEST_F(ConformClipTest, EveryKindOfClipComesOutUprightPortraitAtOneLoudnessWithItsIndexFirst) {
    struct Case {
        const char* name;
        TestClipSpec spec;
        // These are the sizes as shown, after any stored turn has been applied to the picture.
        int width, height;  // of the result
        bool sound;
        bool limited = false;  // the raised sound needs its peaks held down
    };
    const auto tone = [](double amplitude) {
        return [amplitude](double t) { return amplitude * std::sin(Tau * 440 * t); };
    };
    std::vector<Case> cases;
    // Cropping 240 lines to 9:16 gives a width of 135, which goes down to the even number 134.
    cases.push_back({"landscape 4:3", {.width = 320, .height = 240, .sound = tone(0.1)}, 134, 240, true});
    cases.push_back({"portrait, stored turned", {.width = 180, .height = 320, .rotation = 90}, 180, 320, true});
    cases.push_back(
        {"portrait, stored turned the other way", {.width = 180, .height = 320, .rotation = 270}, 180, 320, true});
    cases.push_back({"60 fps", {.width = 360, .height = 640, .seconds = 4.5, .rate = 60}, 360, 640, true});
    cases.push_back({"variable frame rate", {.width = 180, .height = 320, .variableRate = true}, 180, 320, true});
    // Here 1440 x 2560 is scaled by 0.75 to 1080 x 1920; smaller portrait clips keep their size.
    cases.push_back({"HEVC larger than the screen",
                     {.width = 1440, .height = 2560, .seconds = 1, .codec = "libx265"},
                     1080,
                     1920,
                     true});
    cases.push_back({"no sound", {.sound = nullptr}, 180, 320, false});
    cases.push_back({"very loud", {.sound = tone(0.95)}, 180, 320, true});
    cases.push_back({"very quiet, mono at 44.1 kHz",
                     {.sound = tone(0.002), .soundRate = 44100, .soundChannels = 1},
                     180,
                     320,
                     true});
    // Quiet but with a click every half second: raised to the target, the clicks would clip.
    cases.push_back(
        {"quiet with sharp peaks",
         {.sound = [](double t) { return 0.05 * std::sin(Tau * 440 * t) + (std::fmod(t, 0.5) < 2e-5 ? 0.9 : 0); }},
         180,
         320,
         true,
         true});
    // A quiet chime and a loud tick every second, in mono: the limiter takes much of the ticks' loudness.
    cases.push_back({"quiet with loud ticks",
                     {.seconds = 5,
                      .sound =
                          [](double t) {
                              // tick is the time since the last full second. The chime fades to
                              // about 0.14 of its strength before the next one; the 60 ms tick
                              // starts at 0.5 and has dropped to about 0.002 when it is cut off.
                              const double tick = std::fmod(t, 1.0);
                              return 0.08 * std::sin(Tau * 523.25 * t) * std::exp(-tick * 2) +
                                     (tick < 0.06 ? 0.5 * std::sin(Tau * 1800 * t) * std::exp(-tick * 90) : 0);
                          },
                      .soundChannels = 1},
                     180,
                     320,
                     true,
                     true});

    // The number is raised before use, so results are named from level 1 without a gap, as the
    // folder check at the end requires.
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path source = Sources() / fmt::format("{}.mp4", ++level);
        const std::filesystem::path result = Clips() / LevelFileName(level);
        MakeTestClip(source, c.spec);
        const std::string before = ReadFile(source);
        // Every source must start with its index at the end; otherwise finding it in front
        // afterwards would prove nothing.
        ASSERT_TRUE(ReadClipFacts(source).indexAtEnd);

        const ConformReport report = ConformClip(source, result, settings);
        EXPECT_EQ(ReadFile(source), before) << "the source is only read";
        const ClipFacts facts = ReadClipFacts(result);
        EXPECT_EQ(facts.videoCodec, "h264");
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
        EXPECT_EQ(report.picture.width, c.width);
        EXPECT_FALSE(facts.displayMatrix);
        EXPECT_TRUE(facts.upright);
        // The small allowance is for rounding in the computed rate. The lower bound catches a
        // result that lost too many frames, as the upper one alone would pass it.
        EXPECT_LE(facts.frameRate, 30.0 + 1e-9);
        EXPECT_GT(facts.frameRate, 20.0);
        EXPECT_TRUE(facts.constantRate);
        // A gap of zero would also meet the 2 s limit, so it is ruled out first.
        EXPECT_GT(facts.longestKeyGap, 0);
        EXPECT_LE(facts.longestKeyGap, 2.0 + 1e-9);
        EXPECT_FALSE(facts.indexAtEnd);
        if (c.sound) {
            EXPECT_EQ(facts.soundCodec, "aac");
            EXPECT_EQ(facts.soundRate, 48000);
            EXPECT_EQ(facts.soundChannels, 2);
            ASSERT_TRUE(report.loudness);
            const std::optional<Loudness> after = MeasureLoudness(result);
            ASSERT_TRUE(after);
            // The result is measured again from the encoded file. Encoding shifts loudness and
            // peaks a little, hence the margins of 1 LU and 0.5 dB.
            EXPECT_NEAR(after->integrated, settings.loudness, 1.0) << "from " << report.loudness->integrated;
            EXPECT_LE(after->truePeak, settings.truePeak + 0.5);
            EXPECT_EQ(report.sound.limited, c.limited);
        } else {
            EXPECT_EQ(facts.soundCodec, "");
            // A source without sound has no loudness to report, and by default it gets no sound
            // track.
            EXPECT_FALSE(report.loudness);
        }
    }
    // There is one result per case, so any file left over from the work would raise the count.
    EXPECT_EQ(Names(Clips()).size(), cases.size()) << "no temporary file is left";

    // The game's own check finds nothing to warn of in the folder.
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("(0 warnings)"));
    EXPECT_THAT(check.output, Not(HasSubstr("warning:")));
}

TEST_F(ConformClipTest, PaddingShowsTheWholePictureOnAPortraitCanvas) {
    struct Case {
        TestClipSpec spec;
        int width, height;
    };
    settings.fit = ConformSettings::Fit::Pad;
    // Padding keeps the width and adds height: 320 wide needs 568.9 lines for 9:16, taken down to
    // the even 568. The 2400 wide clip is over the limit and ends at 1080 x 1920. Both rounds use
    // the same file names, so the second also replaces an existing result.
    for (const Case& c : {Case{{.width = 320, .height = 240}, 320, 568},
                          Case{{.width = 2400, .height = 1200, .seconds = 0.5}, 1080, 1920}}) {
        SCOPED_TRACE(c.spec.width);
        MakeTestClip(Sources() / "wide.mp4", c.spec);
        ConformClip(Sources() / "wide.mp4", Results() / "wide.mp4", settings);
        const ClipFacts facts = ReadClipFacts(Results() / "wide.mp4");
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
    }
}

TEST_F(ConformClipTest, SilenceIsAddedOnlyWhenAsked) {
    MakeTestClip(Sources() / "mute.mp4", {.sound = nullptr});
    settings.addSilence = true;
    const ConformReport report = ConformClip(Sources() / "mute.mp4", Results() / "mute.mp4", settings);
    EXPECT_TRUE(report.silenceAdded);
    const ClipFacts facts = ReadClipFacts(Results() / "mute.mp4");
    EXPECT_EQ(facts.soundCodec, "aac");
    EXPECT_EQ(facts.soundChannels, 2);
    const std::optional<Loudness> loudness = MeasureLoudness(Results() / "mute.mp4");
    ASSERT_TRUE(loudness);
    // The added track can be measured and counts as silent, unlike a clip with no sound track,
    // which has no measurement at all.
    EXPECT_TRUE(loudness->Silent());
}

TEST_F(ConformClipTest, AFailedOrStoppedConformLeavesTheOldResultAndNoTemporaryFile) {
    MakeTestClip(Sources() / "good.mp4", {.seconds = 1});
    // Plain text stands in for the old clip, so even a partial overwrite would show in the
    // comparison below.
    std::ofstream(Results() / "Level_1.mp4") << "the old clip";
    const std::filesystem::path corrupt = std::string(VL_TEST_DATA_DIR) + "/corrupt.mp4";
    EXPECT_THROW(ConformClip(corrupt, Results() / "Level_1.mp4", settings), LibAv::Failure);
    // The flag is already set when the call starts, so the stop doesn't depend on timing. It has
    // its own exception type, apart from the Failure thrown for a corrupt or missing source.
    std::atomic<bool> stopped{true};
    EXPECT_THROW(ConformClip(Sources() / "good.mp4", Results() / "Level_1.mp4", settings, &stopped), LibAv::Cancelled);
    EXPECT_THROW(ConformClip(Sources() / "missing.mp4", Results() / "Level_1.mp4", settings), LibAv::Failure);
    EXPECT_EQ(ReadFile(Results() / "Level_1.mp4"), "the old clip");
    // All three attempts aimed at this name, so a single entry shows that none left a temporary
    // file beside it.
    EXPECT_EQ(Names(Results()), std::vector<std::string>{"Level_1.mp4"});
}

}  // namespace
}  // namespace ContentTests
