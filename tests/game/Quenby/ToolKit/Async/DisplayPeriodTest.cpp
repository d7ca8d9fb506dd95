/*
 * Checks which levels a DisplayPeriod lets through and the searches built on that rule: the lowest
 * level, the ordinal of a level and the level before it. A period is a start, an end and an
 * interval counted from the start, and in a list one matching period is enough.
 */
#include "game/Quenby/ToolKit/Async/DisplayPeriodExtensions.h"

#include <gtest/gtest.h>

#include <limits>

using Quenby::ToolKit::DisplayPeriod;
using Ext = Quenby::ToolKit::DisplayPeriodExtensions;

TEST(DisplayPeriodTest, CanDisplayFollowsRangeAndInterval) {
    struct Case {
        DisplayPeriod period;
        int level;
        bool expected;
    };
    // With {2, 20, 3}, level 5 passes because 5 - 2 = 3 is a multiple of 3, while 6 leaves a
    // remainder of 1. An end of -1 means no upper bound, and an interval of 0 lets only the start
    // through.
    const Case cases[] = {
        {{}, 0, true},          {{}, 1000, true},           {{}, 1001, false},
        {{5, -1, 1}, 4, false}, {{5, -1, 1}, 100000, true}, {{2, 20, 3}, 5, true},
        {{2, 20, 3}, 6, false}, {{2, 20, -1}, 7, true},     {{2, 20, 0}, 2, true},
        {{2, 20, 0}, 3, false}, {{0, 0, 1}, 0, true},       {{0, 0, 1}, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ext::CanDisplay(c.period, c.level), c.expected)
            << c.period.FromLevel << ".." << c.period.ToLevel << " every " << c.period.Interval << " at " << c.level;
}

TEST(DisplayPeriodTest, ListAllowsALevelWhenAnyPeriodDoes) {
    const std::vector<DisplayPeriod> periods{{0, 3, 1}, {10, 20, 5}};
    EXPECT_TRUE(Ext::CanDisplay(periods, 15));
    EXPECT_FALSE(Ext::CanDisplay(periods, 12));
    EXPECT_FALSE(Ext::CanDisplay(std::vector<DisplayPeriod>{{-5, 5, 1}}, -1)) << "negative levels never";
}

TEST(DisplayPeriodTest, LowBorders) {
    EXPECT_EQ(Ext::GetLowBorder({}), std::numeric_limits<int>::max());
    const std::vector<DisplayPeriod> periods{{10, 20, 2}, {4, 8, 1}, {30, -1, 1}};
    EXPECT_EQ(Ext::GetLowBorder(periods), 4);
    // Level 12 lies in 10..20 and 12 - 10 fits the interval 2, so the answer is that period's
    // start. Level 11 misses the interval and gives 0, unlike an empty list without a level, which
    // gives the largest int.
    EXPECT_EQ(Ext::GetLowBorder(periods, 12), 10);
    EXPECT_EQ(Ext::GetLowBorder(periods, 11), 0) << "interval not met";
    EXPECT_EQ(Ext::GetLowBorder(periods, 50), 30) << "no upper bound";
}

TEST(DisplayPeriodTest, IndexIsTheOrdinalAmongDisplayableLevels) {
    const std::vector<DisplayPeriod> periods{{2, 10, 2}};
    int index = 0;
    // The displayable levels run 2, 4, 6, so 6 has index 2, counted from zero. A miss also
    // overwrites index, with -1.
    EXPECT_TRUE(Ext::TryGetIndex(periods, 6, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(Ext::TryGetIndex(periods, 7, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(Ext::TryGetIndex(std::vector<DisplayPeriod>{{3, -1, 1}}, 5, index));
    EXPECT_EQ(index, 2);
}

TEST(DisplayPeriodTest, PreviousLevel) {
    const std::vector<DisplayPeriod> periods{{2, 10, 2}};
    EXPECT_EQ(Ext::GetPrevLevel(periods, 0), 0);
    EXPECT_EQ(Ext::GetPrevLevel(periods, 7), 6);
    // No displayable level lies below 2, so the answer falls back to 0.
    EXPECT_EQ(Ext::GetPrevLevel(periods, 2), 0);
    DisplayPeriod original{1, 2, 3};
    DisplayPeriod copy = original.Clone();
    EXPECT_EQ(copy.Interval, 3);
}
