/*
 * Checks the list helpers against a small fixed list whose entries are found by id, name or key,
 * and against a cloneable type held by unique_ptr. The lookup tests share that constant list, in
 * which id 4 occurs twice, so a result shows which of two equal ids was taken. The removal test
 * empties its own copy step by step, so its calls depend on their order.
 */
#include "engine/core/Errors.h"
#include "game/Scripts/Utilities/Extensions/ListExtensions.h"
#include "game/Scripts/Utilities/ICloneable.h"

#include <gtest/gtest.h>

#include <memory>

namespace Scripts::Utilities::Extensions {
namespace {

struct Entry {
    int id = -1;
    std::string name;
    std::string key;
    int GetID() const { return id; }
    std::string GetName() const { return name; }
    std::string GetKey() const { return key; }
};

// Clone hands the caller a new object to own, which lets DeepCopy fill a second vector although
// unique_ptr elements cannot be copied themselves.
struct Part : ICloneable<std::unique_ptr<Part>> {
    explicit Part(int v) : value(v) {}
    int value;
    std::unique_ptr<Part> Clone() const override { return std::make_unique<Part>(value); }
};

// The lowest id is not in front, so taking the first entry would not pass for FindMinId.
const std::vector<Entry> kEntries{{4, "Four", "k4"}, {2, "Two", "k2"}, {4, "Again", "k4b"}, {9, "Nine", "k9"}};

TEST(GameListExtensionsTest, LookupsByIdKeyAndName) {
    // The result has one slot per requested id, in the order of the request: 9, then null for the
    // unknown 3, then the first entry with id 4.
    const std::vector<const Entry*> found = ListExtensions::FindByIds(kEntries, std::vector<int>{9, 3, 4});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->name, "Nine");
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(found[2]->name, "Four");
    ASSERT_NE(ListExtensions::FindByKey(kEntries, "k4b"), nullptr);
    EXPECT_EQ(ListExtensions::FindByKey(kEntries, "k4b")->name, "Again");
    EXPECT_EQ(ListExtensions::FindByKey(kEntries, "K4B"), nullptr);
    // A miss by key gives null, but a miss by name throws, as FindByName yields an entry and not a
    // pointer.
    EXPECT_EQ(ListExtensions::FindByName(kEntries, "Two").id, 2);
    EXPECT_THROW(ListExtensions::FindByName(kEntries, "Three"), Engine::InvalidOperationError);
    EXPECT_EQ(ListExtensions::FindNameById(kEntries, 4, "none"), "Four");
    EXPECT_EQ(ListExtensions::FindNameById(kEntries, 5, "none"), "none");
}

TEST(GameListExtensionsTest, IdsIndexesAndMinimums) {
    EXPECT_EQ(ListExtensions::FindMinId(kEntries), 2);
    EXPECT_EQ(ListExtensions::FindMinId(std::vector<Entry>{}), -1);
    EXPECT_EQ(ListExtensions::FindIndexById(kEntries, 4), 0);
    EXPECT_EQ(ListExtensions::FindIndexById(kEntries, 7), -1);
    EXPECT_EQ(ListExtensions::FindIndexesById(kEntries, 4), (std::vector<int>{0, 2}));
    EXPECT_TRUE(ListExtensions::FindIndexesById(kEntries, 7).empty());
    EXPECT_EQ(ListExtensions::FindNewId(kEntries, 0), 0) << "the toolkit's form over entries";
    // Counting up from 0, ids 0 and 1 are taken, so the gap at 2 is used rather than 6.
    EXPECT_EQ(ListExtensions::FindNewId(std::vector<int>{0, 1, 5}, 0), 2) << "the game's form over plain ids";
    EXPECT_EQ(ListExtensions::FindNewId(std::vector<int>{}, 3), 3);
    EXPECT_EQ(ListExtensions::FindDefaultName(kEntries, "Four"), "Four0")
        << "names whose rest is no number count as -1";
    // The highest number after the prefix counts: 2 and 5 give 5 + 1 = 6, and the gap at 3 stays
    // unused.
    EXPECT_EQ(ListExtensions::FindDefaultName(std::vector<Entry>{{1, "Slot2", ""}, {2, "Slot5", ""}}, "Slot"), "Slot6");
}

TEST(GameListExtensionsTest, RemovalsGiveBackWhatTheyTake) {
    std::vector<Entry> list = kEntries;
    ListExtensions::RemoveById(list, 4);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Two");
    EXPECT_EQ(list[1].name, "Again") << "only the first entry with the id goes";
    // An unknown id leaves the list as it is, while the removals by position below throw once the
    // list is empty.
    ListExtensions::RemoveById(list, 42);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(ListExtensions::RemoveAndGetFirst(list).name, "Two");
    EXPECT_EQ(ListExtensions::RemoveAndGetLast(list).name, "Nine");
    EXPECT_EQ(ListExtensions::RemoveAtAndGet(list, 0).name, "Again");
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(ListExtensions::RemoveAndGetLast(list), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ListExtensions::RemoveAtAndGet(list, 0), Engine::ArgumentOutOfRangeError);
}

TEST(GameListExtensionsTest, AddToAndDeepCopy) {
    std::vector<int> collection;
    EXPECT_EQ(ListExtensions::AddTo(5, collection), 5);
    EXPECT_EQ(collection, std::vector<int>{5});

    std::vector<std::unique_ptr<Part>> parts;
    parts.push_back(std::make_unique<Part>(1));
    parts.push_back(std::make_unique<Part>(2));
    auto copy = ListExtensions::DeepCopy(parts);
    ASSERT_EQ(copy.size(), 2u);
    copy[0]->value = 100;
    EXPECT_EQ(parts[0]->value, 1) << "the copy is independent";
    EXPECT_EQ(copy[1]->value, 2);
    EXPECT_NE(copy[1].get(), parts[1].get());
}

}  // namespace
}  // namespace Scripts::Utilities::Extensions
