/*
 * Checks small int and float helpers by value, mainly through tables whose rows sit at the edges:
 * INT_MIN, NaN, exact halves and bounds. Each helper is called as a static function, with no
 * object or fixture behind it, so the tests share no state and can run in any order.
 */
#include "game/Quenby/ToolKit/Extensions/FloatExtensions.h"
#include "game/Quenby/ToolKit/Extensions/IntExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace Quenby::ToolKit {
namespace {

TEST(NumberExtensionsTest, SignedAndMinuteTexts) {
    struct SignCase {
        int number;
        const char* text;
    };
    for (const SignCase& c :
         {SignCase{5, "+5"}, SignCase{0, "0"}, SignCase{-3, "-3"}, SignCase{INT_MIN, "-2147483648"}})
        EXPECT_EQ(IntExtensions::ToStringWithSign(c.number), c.text);

    // There is no hour part, so 3600 stays 60:00. The sign stands once, before the minutes, and
    // the seconds are padded to two digits. For INT_MIN, 35791394 * 60 + 8 is 2147483648, one more
    // than an int holds, so the value cannot simply be negated as an int.
    struct TimeCase {
        int seconds;
        const char* text;
    };
    for (const TimeCase& c : {TimeCase{59, "0:59"}, TimeCase{125, "2:05"}, TimeCase{3600, "60:00"}, TimeCase{0, "0:00"},
                              TimeCase{-65, "-1:05"}, TimeCase{INT_MIN, "-35791394:08"}})
        EXPECT_EQ(IntExtensions::AsMinuteTime(c.seconds), c.text) << c.seconds;
}

TEST(NumberExtensionsTest, ClampsReportWhetherTheyChangedTheValue) {
    // The same variable runs through the three calls, each starting from what the last one left.
    // Both bounds belong to the range: 5 against 0 to 5 counts as unchanged.
    int i = 5;
    EXPECT_FALSE(IntExtensions::TryClamp(i, 0, 5));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(IntExtensions::TryClamp(i, 6, 9));
    EXPECT_EQ(i, 6);
    EXPECT_TRUE(IntExtensions::TryClamp(i, 0, 2));
    EXPECT_EQ(i, 2);
    float f = -0.5f;
    EXPECT_TRUE(FloatExtensions::TryClamp(f, 0.0f, 1.0f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(FloatExtensions::TryClamp(f, 0.0f, 1.0f));
    f = NAN;  // outside the range, and a clamp leaves it
    EXPECT_TRUE(FloatExtensions::TryClamp(f, 0.0f, 1.0f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_EQ(IntExtensions::ClampMin(3, 7), 7);
    EXPECT_EQ(IntExtensions::ClampMin(9, 7), 9);
    EXPECT_EQ(FloatExtensions::ClampMin(0.25f, 0.5f), 0.5f);
}

TEST(NumberExtensionsTest, PercentAndMillisecondConversions) {
    EXPECT_FLOAT_EQ(IntExtensions::FromInt_0_100_ToFloat_01(50), 0.5f);
    EXPECT_FLOAT_EQ(IntExtensions::FromInt_0_100_ToFloat_01(150), 1.0f);
    EXPECT_FLOAT_EQ(IntExtensions::FromInt_0_100_ToFloat_01(-5), 0.0f);
    EXPECT_EQ(IntExtensions::SecondsToMilliseconds(3), 3000);
    // About 1999.9 ms is cut to 1999, where rounding would give 2000.
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(1.9999f), 1999);
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(-1.5f), -1500);
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(-0.0009f), 0) << "truncated toward zero";
    // Beyond int's range the result saturates, as RoundToInt's does.
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(3e6f), INT_MAX);
    // -3e6 seconds would be -3e9 ms, below INT_MIN at about -2.147e9.
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(-3e6f), INT_MIN);
    EXPECT_EQ(FloatExtensions::SecondsToMilliseconds(NAN), 0);
}

TEST(NumberExtensionsTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // 1.5 and 2.5 both give 2, which tells this rule from rounding halves away from zero.
    for (const Case& c :
         {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-0.5f, 0}, Case{-1.5f, -2},
          Case{2.4f, 2}, Case{2.6f, 3}, Case{-2.6f, -3}, Case{1e20f, INT_MAX}, Case{-1e20f, INT_MIN}, Case{NAN, 0}})
        EXPECT_EQ(FloatExtensions::RoundToInt(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace Quenby::ToolKit
