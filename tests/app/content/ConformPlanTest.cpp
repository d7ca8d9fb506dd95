/*
 * Checks the planning arithmetic of conforming without decoding or writing a clip. PlanPicture
 * turns a source's size, pixel shape, rotation and frame rate into a target size, rate, key
 * interval and ffmpeg filter chain, while SoundFilters builds the chain for the sound. The chains
 * are compared as whole strings, so a changed filter order or number format fails here even if the
 * picture would look the same.
 */
#include "app/content/ConformPlan.h"

#include <gtest/gtest.h>

namespace ContentTests {
namespace {

using App::Content::ConformSettings;
using App::Content::PicturePlan;
using App::Content::PlanPicture;
using App::Content::SourcePicture;

TEST(ConformPlanTest, EachPictureIsTurnedCutOrPaddedAndNeverScaledUp) {
    using Fit = ConformSettings::Fit;
    // The source lists width, height, pixel aspect as two numbers, rotation in degrees, then frame
    // rate as numerator and denominator. The expected size is that of the upright result, so a
    // 1920 x 1080 source turned by 90 gives 1080 x 1920.
    struct Case {
        const char* name;
        SourcePicture source;
        Fit fit;
        int width, height, rateNum, rateDen, keyInterval;
        const char* filters;
    };
    // Cutting rounds down to an even width: 2160 * 9 / 16 = 1215 gives 1214. Padding scales the
    // whole picture to width 1080, where 1080 * 2160 / 3840 = 607.5 becomes 608. Crop sizes are in
    // stored pixels because crop precedes scale: with 4:3 pixels, 606 * 3 / 4 = 454.5 gives
    // crop=454, which is then widened to 606. The key interval is two seconds of frames rounded
    // down: 2 * 200 / 7 = 57.1 gives 57, and 2 * 30000 / 1001 = 59.9 gives 59. A rate of 60 drops
    // to 30, and an unknown rate, given as 0, also becomes 30.
    const Case cases[] = {
        {"4K landscape at 60 fps, cut",
         {3840, 2160, 1, 1, 0, 60, 1},
         Fit::Crop,
         1080,
         1920,
         30,
         1,
         60,
         "fps=30/1,crop=1214:2160,scale=1080:1920:out_range=tv,setsar=1,format=yuv420p"},
        {"4K landscape, padded",
         {3840, 2160, 1, 1, 0, 30, 1},
         Fit::Pad,
         1080,
         1920,
         30,
         1,
         60,
         "fps=30/1,scale=1080:608:out_range=tv,pad=1080:1920:(ow-iw)/2:(oh-ih)/2,setsar=1,format=yuv420p"},
        {"already what the game plays",
         {1080, 1920, 1, 1, 0, 30, 1},
         Fit::Crop,
         1080,
         1920,
         30,
         1,
         60,
         "fps=30/1,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"a phone's clip stored turned, at 29.97",
         {1920, 1080, 1, 1, 90, 30000, 1001},
         Fit::Crop,
         1080,
         1920,
         30000,
         1001,
         59,
         "fps=30000/1001,transpose=clock,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"stored upside down",
         {720, 1280, 1, 1, 180, 30, 1},
         Fit::Crop,
         720,
         1280,
         30,
         1,
         60,
         "fps=30/1,hflip,vflip,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"smaller portrait keeps its size and its 24 fps",
         {720, 1280, 1, 1, 0, 24, 1},
         Fit::Pad,
         720,
         1280,
         24,
         1,
         48,
         "fps=24/1,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"larger portrait is scaled down",
         {1440, 2560, 1, 1, 0, 30, 1},
         Fit::Crop,
         1080,
         1920,
         30,
         1,
         60,
         "fps=30/1,scale=1080:1920:out_range=tv,setsar=1,format=yuv420p"},
        {"1080p landscape is cut, not scaled up",
         {1920, 1080, 1, 1, 0, 30, 1},
         Fit::Crop,
         606,
         1080,
         30,
         1,
         60,
         "fps=30/1,crop=606:1080,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"1080p landscape padded to a portrait canvas",
         {1920, 1080, 1, 1, 0, 30, 1},
         Fit::Pad,
         1080,
         1920,
         30,
         1,
         60,
         "fps=30/1,scale=1080:608:out_range=tv,pad=1080:1920:(ow-iw)/2:(oh-ih)/2,setsar=1,format=yuv420p"},
        {"wide pixels are made square",
         {1440, 1080, 4, 3, 0, 25, 1},
         Fit::Crop,
         606,
         1080,
         25,
         1,
         50,
         "fps=25/1,crop=454:1080,scale=606:1080:out_range=tv,setsar=1,format=yuv420p"},
        {"a variable rate averaging under 30",
         {180, 320, 1, 1, 0, 200, 7},
         Fit::Crop,
         180,
         320,
         200,
         7,
         57,
         "fps=200/7,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"a rate just under 30 is taken as the standard one",
         {180, 320, 1, 1, 0, 2997, 100},
         Fit::Crop,
         180,
         320,
         30000,
         1001,
         59,
         "fps=30000/1001,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"an unknown rate",
         {180, 320, 1, 1, 0, 0, 1},
         Fit::Crop,
         180,
         320,
         30,
         1,
         60,
         "fps=30/1,scale=out_range=tv,setsar=1,format=yuv420p"},
        {"odd sides become even",
         {181, 321, 1, 1, 0, 30, 1},
         Fit::Crop,
         182,
         322,
         30,
         1,
         60,
         "fps=30/1,scale=182:322:out_range=tv,setsar=1,format=yuv420p"},
    };
    for (const Case& c : cases) {
        // The rows share the expectations below, so without this trace a failure would not tell
        // which one broke.
        SCOPED_TRACE(c.name);
        const PicturePlan plan = PlanPicture(c.source, c.fit);
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        EXPECT_EQ(plan.rateNum, c.rateNum);
        EXPECT_EQ(plan.rateDen, c.rateDen);
        EXPECT_EQ(plan.keyInterval, c.keyInterval);
        EXPECT_EQ(plan.filters, c.filters);
    }
}

TEST(ConformPlanTest, TheSoundIsRaisedAndLimitedOnlyAsMeasured) {
    // The arguments are the gain in decibels, whether to limit, and the peak ceiling. Without
    // limiting, the ceiling leaves no mark on the chain. The gain is printed with two decimals.
    EXPECT_EQ(App::Content::SoundFilters(-6.5, false, -1),
              "aresample=48000,aformat=channel_layouts=stereo,volume=-6.50dB,aformat=sample_fmts=fltp");
    // The limit is linear and sits half a decibel under the ceiling: for -1 it is 10^(-1.5 / 20) =
    // 0.8414.
    EXPECT_EQ(App::Content::SoundFilters(12, true, -1),
              "aresample=48000,aformat=channel_layouts=stereo,volume=12.00dB,alimiter=limit=0.8414:level=false,"
              "aformat=sample_fmts=fltp");
}

}  // namespace
}  // namespace ContentTests
