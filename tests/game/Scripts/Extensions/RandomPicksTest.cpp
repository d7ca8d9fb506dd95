/*
 * Checks the random picks on sequences and the list shuffle by drawing many times and comparing
 * the tallies with the expected shares. The fixture seeds the engine's shared generator before
 * each test and resets it afterwards, so a test's counts do not depend on which tests ran before
 * it. Next to the tallies stand the inputs that have no answer: an empty sequence or a weight sum
 * of zero must throw InvalidOperationError.
 */
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/Scripts/Extensions/IEnumerableExtensions.h"
#include "game/Scripts/Extensions/IListExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <span>

namespace Scripts::Extensions {
namespace {

// Fixed seeds make these counts exact from run to run; the bounds are wide enough for any
// fair draw and narrow enough that a biased one (a shuffle over the whole list, a tie always
// won by the first item, weights walked in the wrong share) falls outside them.
class RandomPicksTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::Seed(20261224); }
    void TearDown() override { Engine::Random::Reset(); }
};

TEST_F(RandomPicksTest, MaxByDrawsEachTiedItemAboutHalfTheTime) {
    struct Item {
        int id;
        int value;
    };
    const std::vector<Item> items{{0, 3}, {1, 5}, {2, 5}};
    std::map<int, int> wins;
    for (int i = 0; i < 4000; ++i)
        ++wins[IEnumerableExtensions::MaxBy(items, [](const Item& it) { return it.value; }).id];
    // Item 0 has the value 3, below the tied 5s, so it may not win once. count() looks the key up
    // without inserting it, as wins[0] would.
    EXPECT_EQ(wins.count(0), 0u);
    EXPECT_NEAR(wins[1], 2000, 150);
    EXPECT_NEAR(wins[2], 2000, 150);
    EXPECT_EQ(IEnumerableExtensions::MinBy(items, [](const Item& it) { return it.value; }).id, 0);
}

TEST_F(RandomPicksTest, WeightedDrawsFollowTheirWeights) {
    const std::vector<std::pair<float, char>> items{{1, 'a'}, {2, 'b'}, {3, 'c'}};
    std::map<char, int> counts;
    const int draws = 12000;
    for (int i = 0; i < draws; ++i)
        ++counts[IEnumerableExtensions::GetRandom(items, [](const auto& item) { return item; })];
    // The weights sum to 6, so 12000 draws should split into 2000, 4000 and 6000.
    EXPECT_NEAR(counts['a'], draws / 6, 150);
    EXPECT_NEAR(counts['b'], draws * 2 / 6, 200);
    EXPECT_NEAR(counts['c'], draws * 3 / 6, 200);
}

TEST_F(RandomPicksTest, WeightedDrawEdges) {
    const auto identity = [](const auto& item) { return item; };
    // The zero weight stands last, where a walk that overshoots the sum would land on it.
    const std::vector<std::pair<float, int>> firstAndZero{{1, 10}, {0, 20}};
    for (int i = 0; i < 200; ++i) ASSERT_EQ(IEnumerableExtensions::GetRandom(firstAndZero, identity), 10);
    const std::vector<std::pair<float, int>> zeroOnly{{0, 1}};
    try {
        IEnumerableExtensions::GetRandom(zeroOnly, identity);
        // FAIL() records the failure and returns from the test, so the handler below sees only
        // what GetRandom throws.
        FAIL() << "a zero sum must fail";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Sum weight = 0");
    }
    const std::vector<std::pair<float, int>> none;
    EXPECT_THROW(IEnumerableExtensions::GetRandom(none, identity), Engine::InvalidOperationError);
}

TEST_F(RandomPicksTest, EmptySequencesHaveNoData) {
    const std::vector<int> empty;
    const auto value = [](int v) { return v; };
    for (auto pick : std::vector<std::function<void()>>{[&] { IEnumerableExtensions::GetRandom(empty); },
                                                        [&] { IEnumerableExtensions::MaxBy(empty, value); },
                                                        [&] { IEnumerableExtensions::MinBy(empty, value); }}) {
        try {
            pick();
            // Unlike FAIL(), this does not return, so the remaining picks are still tried.
            ADD_FAILURE() << "an empty sequence must fail";
        } catch (const Engine::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), "No data in collection");
        }
    }
    const std::vector<int> list{4, 5, 6};
    std::map<int, int> seen;
    // A fair draw misses a given value 300 times running with a chance of (2/3)^300, so all three
    // must turn up.
    for (int i = 0; i < 300; ++i) ++seen[IEnumerableExtensions::GetRandom(std::span(list))];
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RandomPicksTest, ShuffleGivesEveryPermutationOfThreeEqually) {
    std::map<std::vector<int>, int> permutations;
    const int shuffles = 12000;
    for (int i = 0; i < shuffles; ++i) {
        // Each shuffle starts from the same order; shuffling the previous result again would even
        // out a bias and hide it.
        std::vector<int> list{1, 2, 3};
        IListExtensions::RandomShuffle(list);
        ++permutations[list];
    }
    // A permutation that never came up has no entry, so the loop below could not notice it.
    ASSERT_EQ(permutations.size(), 6u);
    for (const auto& [order, count] : permutations)
        EXPECT_NEAR(count, shuffles / 6, 150) << ::testing::PrintToString(order);
}

}  // namespace
}  // namespace Scripts::Extensions
