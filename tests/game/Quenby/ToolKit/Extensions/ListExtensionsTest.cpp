/*
 * Tests the list helpers: finding free ids and names, searching by id, key, type or condition,
 * picking at random, resizing, and treating absent lists as empty. The searches differ in how they
 * report a miss, and much of the file pins that down: null, false with a reset result, a log line
 * with a default, or an exception. LogCapture objects gather log lines for the tests that count
 * them. Many tests run a table of cases, with the input printed on failure.
 */
#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"
#include "game/Quenby/ToolKit/KeyContainer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <span>

namespace Quenby::ToolKit {
namespace {

// The keys follow from the ids, so 3 becomes k3; the tests that use this helper look only at the
// ids.
std::vector<KeyContainer> WithIds(std::initializer_list<int> ids) {
    std::vector<KeyContainer> list;
    for (int id : ids) list.emplace_back(id, fmt::format("k{}", id));
    return list;
}

TEST(ListExtensionsTest, FindNewIdTakesTheLowestGapBelowTheHighestId) {
    struct Case {
        std::initializer_list<int> ids;
        int expected;
    };
    // Order and duplicates don't matter: {3, 0, 1} lacks 2, and {2, 2} lacks 0. Without a gap the
    // result is the highest id plus one, so {0, 1, 2} gives 3.
    for (const Case& c : {Case{{}, 0}, Case{{0, 1, 2}, 3}, Case{{0, 2, 3}, 1}, Case{{1, 2}, 0}, Case{{5}, 0},
                          Case{{0}, 1}, Case{{3, 0, 1}, 2}, Case{{2, 2}, 0}})
        EXPECT_EQ(ListExtensions::FindNewId(WithIds(c.ids), 0), c.expected)
            << ::testing::PrintToString(std::vector<int>(c.ids));
}

TEST(ListExtensionsTest, FindNewIdStartsAtTheMinimum) {
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({}), 4), 4);
    // The search starts at the minimum: 2 is taken, 3 is free. The gap at 0 lies below the minimum
    // and is passed over.
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({1, 2, 5}), 2), 3);
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({1, 2}), 7), 3)
        << "a minimum above the highest id gives highest plus one";
}

// At the end of the id range there is no new id: an error line and the invalid id, as the
// toolkit answers misuse.
TEST(ListExtensionsTest, FindNewIdAtTheEndOfTheIdRangeLogsAndGivesTheInvalidId) {
    Engine::LogCapture log;
    // No gap is left from the minimum up, and the highest id plus one would overflow an int.
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({INT_MAX}), INT_MAX), -1);
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({INT_MAX - 1, INT_MAX}), INT_MAX - 1), -1);
    EXPECT_EQ(log.Count("no free id left"), 2);
    // A high id alone is no problem: with a minimum of 0 the gap at 0 is taken, and the error
    // count stays at 2.
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({INT_MAX - 1}), 0), 0);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 2);
}

TEST(ListExtensionsTest, FindByIdGivesTheFirstMatchOrNull) {
    // Id 3 appears twice, so the search has to give the earlier entry, with key a.
    std::vector<KeyContainer> list{{3, "a"}, {7, "b"}, {3, "c"}};
    ASSERT_NE(ListExtensions::FindById(list, 3), nullptr);
    EXPECT_EQ(ListExtensions::FindById(list, 3)->key, "a");
    EXPECT_EQ(ListExtensions::FindById(list, 4), nullptr);
    EXPECT_TRUE(ListExtensions::ContainsId(list, 7));
    EXPECT_FALSE(ListExtensions::ContainsId(list, 0));
    // The result points into the list, so writing through it changes the element. As with any
    // pointer into a vector, it must not be kept across a change that moves the elements.
    ListExtensions::FindById(list, 7)->key = "changed";
    EXPECT_EQ(list[1].key, "changed");
}

TEST(ListExtensionsTest, WorksThroughPointers) {
    std::vector<std::shared_ptr<KeyContainer>> list{std::make_shared<KeyContainer>(0, "a"),
                                                    std::make_shared<KeyContainer>(2, "b")};
    EXPECT_TRUE(ListExtensions::ContainsId(list, 2));
    // FindById gives a pointer to the element, which is itself a shared_ptr here, hence the double
    // dereference.
    EXPECT_EQ((*ListExtensions::FindById(list, 2))->key, "b");
    EXPECT_EQ(ListExtensions::FindNewId(list, 0), 1);
}

// Two separate objects with the same texts compare equal, which lets the tests tell equality from
// identity.
struct Named {
    std::string name;
    std::string key;
    std::string GetName() const { return name; }
    std::string GetKey() const { return key; }
    bool operator==(const Named&) const = default;
};

TEST(ListExtensionsTest, FindNewIdV2TakesTheSmallestFreeIntegerFromZero) {
    struct Case {
        std::vector<int> ids;
        int expected;
    };
    // Works on plain ints and has no minimum. Duplicates count once, so {0, 0, 1} gives 2, and
    // negative ids are passed over, so {-4, 0} gives 1.
    for (const Case& c :
         {Case{{}, 0}, Case{{0, 1, 3}, 2}, Case{{1}, 0}, Case{{3, 0, 1}, 2}, Case{{0, 0, 1}, 2}, Case{{-4, 0}, 1}})
        EXPECT_EQ(ListExtensions::FindNewIdV2(c.ids), c.expected) << ::testing::PrintToString(c.ids);
}

// The rest of a name reads as ConvertToInt reads a number: blanks around and a plus sign allowed.
TEST(ListExtensionsTest, FindDefaultNameNumbersPastTheLargest) {
    struct Case {
        std::vector<std::string> names;
        const char* expected;
    };
    // The number goes one past the largest, without filling gaps: Item3 and Item10 give Item11. A
    // bare Item carries no number, a rest such as x or 1 2 isn't one, and MyItem2 doesn't start
    // with the prefix; a list with nothing else starts at Item0.
    for (const Case& c :
         {Case{{"Item", "Item3", "Item10"}, "Item11"}, Case{{"Itemx"}, "Item0"}, Case{{"Other", "Thing2"}, "Item0"},
          Case{{}, "Item0"}, Case{{"Item"}, "Item0"}, Case{{"Item7", "MyItem2"}, "Item8"}, Case{{"Item 3"}, "Item4"},
          Case{{"Item+5", "Item"}, "Item6"}, Case{{"Item 1 2"}, "Item0"}})
        EXPECT_EQ(ListExtensions::FindDefaultName(c.names, "Item"), c.expected) << ::testing::PrintToString(c.names);
}

// Upper and lower case count as different letters, for keys and for names.
TEST(ListExtensionsTest, KeysAndNamesCompareOrdinally) {
    const std::vector<Named> list{{"Alpha", "a"}, {"beta", "B"}};
    EXPECT_TRUE(ListExtensions::ContainsKey(list, "B"));
    EXPECT_FALSE(ListExtensions::ContainsKey(list, "b"));
    EXPECT_TRUE(ListExtensions::ContainsName(list, "Alpha"));
    EXPECT_FALSE(ListExtensions::ContainsName(list, "alpha"));
    EXPECT_FALSE(ListExtensions::ContainsName(std::vector<Named>{}, ""));
}

TEST(ListExtensionsTest, TryFindByIdFillsOrResetsItsResult) {
    std::vector<KeyContainer> list{{3, "a"}};
    // Filled beforehand, so that a miss which left old data in place would show. The default it is
    // reset to has id 0, a valid id, so callers must go by the returned bool.
    KeyContainer found(9, "left over");
    EXPECT_TRUE(ListExtensions::TryFindById(list, 3, found));
    EXPECT_EQ(found.key, "a");
    EXPECT_FALSE(ListExtensions::TryFindById(list, 4, found));
    EXPECT_EQ(found.key, "") << "a miss leaves the default";
    EXPECT_EQ(found.GetID(), 0);
}

TEST(ListExtensionsTest, HasIsIdentityWhileIndexOfIsEquality) {
    auto a = std::make_shared<Named>(Named{"x", "k"});
    // Equal to the first object in content but a separate object, so only a comparison by identity
    // tells them apart.
    auto twin = std::make_shared<Named>(Named{"x", "k"});
    const std::vector<std::shared_ptr<Named>> pointers{a};
    EXPECT_TRUE(ListExtensions::Has(pointers, a));
    EXPECT_FALSE(ListExtensions::Has(pointers, twin)) << "an equal object elsewhere is not the same object";
    EXPECT_TRUE(ListExtensions::TryFind(pointers, a));

    const std::vector<Named> values{{"x", "k"}, {"y", "k"}};
    EXPECT_EQ(ListExtensions::IndexOf(values, Named{"y", "k"}), 1);
    EXPECT_EQ(ListExtensions::IndexOf(values, Named{"z", "k"}), -1);
    // In a list of values, identity means the address: a reference to the element itself is found,
    // while an equal temporary is not, although IndexOf would find it.
    EXPECT_TRUE(ListExtensions::Has(values, values[1]));
    EXPECT_FALSE(ListExtensions::Has(values, Named{"y", "k"}));
}

// The virtual destructor makes the type polymorphic, which a check of the real type at run time
// needs.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};

TEST(ListExtensionsTest, TryFindByTypeGivesTheFirstItemOfThatType) {
    Square s1, s2;
    Circle c;
    const std::vector<Shape*> shapes{&s1, &c, &s2};
    Square* square = nullptr;
    ASSERT_TRUE(ListExtensions::TryFind<Square>(shapes, square));
    EXPECT_EQ(square, &s1);
    Circle* circle = nullptr;
    EXPECT_TRUE(ListExtensions::TryFind<Circle>(shapes, circle));
    EXPECT_EQ(circle, &c);
    const std::vector<Shape*> none{&s1};
    // Set to a real object first, to show that a miss resets the pointer to null.
    circle = &c;
    EXPECT_FALSE(ListExtensions::TryFind<Circle>(none, circle));
    EXPECT_EQ(circle, nullptr);
}

TEST(ListExtensionsTest, ConditionSearchesFromEitherEnd) {
    const std::vector<int> list{1, 4, 6, 7};
    const auto even = [](int v) { return v % 2 == 0; };
    int found = -1;
    // The even values are 4 and 6: the search from the front stops at 4, the one from the end at
    // 6.
    EXPECT_TRUE(ListExtensions::TryFindBy(list, even, found));
    EXPECT_EQ(found, 4);
    EXPECT_TRUE(ListExtensions::TryFindFromEndBy(list, even, found));
    EXPECT_EQ(found, 6);
    found = 99;
    EXPECT_FALSE(ListExtensions::TryFindFromEndBy(
        list, [](int v) { return v > 10; }, found));
    EXPECT_EQ(found, 0) << "a miss leaves the default";
    const std::span<const int> view(list);
    // Dropping two items leaves 6 and 7, so the first even value is now 6.
    EXPECT_TRUE(ListExtensions::TryFind(view | std::views::drop(2), even, found));
    EXPECT_EQ(found, 6) << "any sequence, in its order";
}

TEST(ListExtensionsTest, FindWithoutAMatchLogsAndGivesTheDefault) {
    Engine::LogCapture log;
    // The default of 0 can't be told from a found 0 by the value alone; the log line marks the
    // miss, and a successful search adds none.
    EXPECT_EQ(ListExtensions::Find(std::vector<int>{1, 3}, [](int v) { return v == 2; }), 0);
    EXPECT_EQ(log.Count("cannot find item in list by condition"), 1);
    EXPECT_EQ(ListExtensions::Find(std::vector<int>{1, 3}, [](int v) { return v == 3; }), 3);
    EXPECT_EQ(log.Count("cannot find item in list by condition"), 1);
}

// A callable with two parameters selects another Find: it gets the running result and the next
// item, and what it returns becomes the new running result.
TEST(ListExtensionsTest, FindWithAComparerFoldsFromTheFirstItem) {
    const std::vector<int> list{4, 9, 2};
    EXPECT_EQ(ListExtensions::Find(list, [](int running, int next) { return std::max(running, next); }), 9);
    std::vector<std::pair<int, int>> calls;
    ListExtensions::Find(list, [&calls](int running, int next) {
        calls.emplace_back(running, next);
        return running + next;
    });
    // The first item starts the fold, so three items mean two calls: (4, 9) gives 13, which goes
    // into (13, 2).
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 9}, {13, 2}}));
    // An empty list has no first item to start from, so this form throws where the form with a
    // condition gives a default.
    EXPECT_THROW(ListExtensions::Find(std::vector<int>{}, [](int a, int) { return a; }), Engine::IndexOutOfRangeError);
}

TEST(ListExtensionsTest, LastOfAnAbsentOrEmptyListLogsWhyAndFails) {
    Engine::LogCapture log;
    const std::vector<int> list{1, 2};
    EXPECT_EQ(ListExtensions::Last(list), 2);
    EXPECT_EQ(ListExtensions::Last(&list), 2);
    // Only the form that takes a pointer can meet an absent list. Both failures log their reason
    // before they throw, each with its own error type.
    EXPECT_THROW(ListExtensions::Last(static_cast<const std::vector<int>*>(nullptr)), Engine::NullReferenceError);
    EXPECT_EQ(log.Count("you try remove last from null list"), 1);
    EXPECT_THROW(ListExtensions::Last(std::vector<int>{}), Engine::ArgumentOutOfRangeError);
    EXPECT_EQ(log.Count("you try remove last from empty list"), 1);
}

TEST(ListExtensionsTest, RandomRangeDrawsDistinctItemsUpToTheListSize) {
    // A fixed seed makes the draws the same in every run.
    Engine::Random::Seed(7);
    const std::vector<int> list{1, 2, 3, 4, 5};
    for (int count : {0, 3, 5, 9}) {
        std::vector<int> drawn = ListExtensions::GetRandomRange(list, count);
        // Asking for 9 of 5 items gives all 5, not an error or repeats.
        EXPECT_EQ(drawn.size(), std::min<size_t>(count, list.size()));
        std::ranges::sort(drawn);
        // After sorting, equal items would stand side by side. The check works because the source
        // list has no duplicates.
        EXPECT_EQ(std::ranges::adjacent_find(drawn), drawn.end()) << "drawn without replacement";
    }
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<int>{8}), 8);
    // Ends the seeding, so that the fixed sequence doesn't carry over into other tests in the
    // process.
    Engine::Random::Reset();
}

TEST(ListExtensionsTest, ResizeGrowsAtTheEndAndShrinksFromTheFront) {
    using Strings = std::vector<std::string>;
    struct Case {
        Strings list;
        int count;
        Strings resize, top, bottom;
    };
    // Shrinking four items to 2 drops a and b from the front and keeps c and d, while growing adds
    // empty texts at the end. ResizeTop only grows and ResizeBottom only shrinks; in the other
    // direction they leave the list alone.
    for (const Case& c :
         {Case{{"a", "b", "c", "d"}, 2, {"c", "d"}, {"a", "b", "c", "d"}, {"c", "d"}},
          Case{{"a"}, 3, {"a", "", ""}, {"a", "", ""}, {"a"}}, Case{{"a", "b"}, 2, {"a", "b"}, {"a", "b"}, {"a", "b"}},
          Case{{"a", "b"}, 0, {}, {"a", "b"}, {}}}) {
        // The helpers change the list in place, so each gets its own copy.
        Strings resized = c.list, top = c.list, bottom = c.list;
        ListExtensions::Resize(resized, c.count);
        ListExtensions::ResizeTop(top, c.count);
        ListExtensions::ResizeBottom(bottom, c.count);
        EXPECT_EQ(resized, c.resize) << ::testing::PrintToString(c.list) << " to " << c.count;
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

TEST(ListExtensionsTest, AdditionsKeepOrderAndUniqueness) {
    std::vector<int> list{1};
    ListExtensions::AddUnique(list, 1);
    ListExtensions::AddUnique(list, 2);
    // Each item is checked against the list as it grows: 3 is added, 2 is already there, 4 is
    // added, and the second 3 meets the one just added.
    ListExtensions::AddRangeUnique(list, std::vector<int>{3, 2, 4, 3});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));

    std::vector<glm::vec3> points;
    // The bounds are given as centre and size. Half the size is (1, 2, 3), so the corners added
    // are (0, 0, 0) and (2, 4, 6), the lower one first.
    ListExtensions::Add(points, Engine::Bounds{{1, 2, 3}, {2, 4, 6}});
    EXPECT_EQ(points, (std::vector<glm::vec3>{{0, 0, 0}, {2, 4, 6}}));
}

TEST(ListExtensionsTest, DisposeItemsInOrderAndClearsOnRequest) {
    std::vector<int> order;
    struct Item {
        // Both items write to one shared list, so the order across items can be read from it.
        std::vector<int>* order;
        int id;
        void Dispose() { order->push_back(id); }
    };
    std::vector<Item> items{{&order, 1}, {&order, 2}};
    ListExtensions::DisposeItems(items, false);
    EXPECT_EQ(items.size(), 2u);
    ListExtensions::DisposeItems(items, true);
    EXPECT_TRUE(items.empty());
    // The first call kept the items, so the second disposed them again before it cleared the list:
    // 1, 2, then 1, 2 once more.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST(ListExtensionsTest, InverseIsLazyAndReadsTheListWhenEnumerated) {
    std::vector<int> list{1, 2};
    auto inverse = ListExtensions::Inverse(list);
    // Added after the view was made and still seen, since the view reads the list only when
    // walked. The list must therefore outlive the view.
    list.push_back(3);
    EXPECT_EQ(std::vector<int>(inverse.begin(), inverse.end()), (std::vector<int>{3, 2, 1}));
}

TEST(ListExtensionsTest, AbsentListsReadAsEmpty) {
    const std::vector<int>* absent = nullptr;
    const std::vector<int> list{5, 6};
    EXPECT_TRUE(ListExtensions::NullToNone(absent).empty());
    // A list that exists comes back as the same object by reference, not as a copy.
    EXPECT_EQ(&ListExtensions::NullToNone(&list), &list);
    EXPECT_TRUE(ListExtensions::ToArrayOrEmpty(absent).empty());
    EXPECT_EQ(ListExtensions::ToArrayOrEmpty(&list), list);
    // The separator goes only between items, with none after the last.
    EXPECT_EQ(ListExtensions::ToString(list, ", "), "5, 6");
    EXPECT_EQ(ListExtensions::ToString(std::vector<std::string>{}, ", "), "");
}

}  // namespace
}  // namespace Quenby::ToolKit
