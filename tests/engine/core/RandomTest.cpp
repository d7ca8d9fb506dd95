/*
 * Checks that seeded draws repeat and stay within their bounds. The generator is shared by the
 * whole program, so the tests seed or reset it themselves and put it back afterwards.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace Engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    // Keeps a seed set in one test from deciding the draws of the next.
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, TheSameSeedRepeatsTheSameDraws) {
    // Integer and float draws alternate, so the comparison covers both kinds taken from one run of
    // the generator.
    auto draws = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(0.0f, 1.0f));
        }
        return values;
    };
    Random::Seed(42);
    const auto first = draws();
    Random::Seed(42);
    EXPECT_EQ(draws(), first);
    Random::Seed(43);
    EXPECT_NE(draws(), first);
    Random::Reset();
    const auto fromStart = draws();
    Random::Seed(Random::StartSeed);
    EXPECT_EQ(draws(), fromStart);
}

TEST_F(RandomTest, IntegerDrawsExcludeTheMaximumAndReachEveryOtherValue) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // With 2000 draws over five values, a value missing from the set points to a wrong bound, not
    // to chance.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range is 4294967295, more than an int can hold.
    EXPECT_GE(Random::Range(INT_MIN, INT_MAX), INT_MIN);
}

TEST_F(RandomTest, FloatDrawsStayInsideTheClosedRange) {
    for (int i = 0; i < 2000; ++i) {
        const float value = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace Engine
