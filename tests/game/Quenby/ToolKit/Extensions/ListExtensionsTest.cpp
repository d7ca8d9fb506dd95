#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"
#include "game/Quenby/ToolKit/KeyContainer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quenby::ToolKit {
namespace {

std::vector<KeyContainer> WithIds(std::initializer_list<int> ids) {
    std::vector<KeyContainer> list;
    for (int id : ids) list.emplace_back(id, "k" + std::to_string(id));
    return list;
}

TEST(ListExtensionsTest, FindNewIdTakesTheLowestGapBelowTheHighestId) {
    struct Case {
        std::initializer_list<int> ids;
        int expected;
    };
    for (const Case& c : {Case{{}, 0}, Case{{0, 1, 2}, 3}, Case{{0, 2, 3}, 1}, Case{{1, 2}, 0}, Case{{5}, 0},
                          Case{{0}, 1}, Case{{3, 0, 1}, 2}, Case{{2, 2}, 0}})
        EXPECT_EQ(ListExtensions::FindNewId(WithIds(c.ids), 0), c.expected) << ::testing::PrintToString(std::vector<int>(c.ids));
}

TEST(ListExtensionsTest, FindNewIdStartsAtTheMinimum) {
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({}), 4), 4);
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({1, 2, 5}), 2), 3);
    EXPECT_EQ(ListExtensions::FindNewId(WithIds({1, 2}), 7), 3) << "a minimum above the highest id gives highest plus one";
}

TEST(ListExtensionsTest, FindNewIdRefusesToOverflow) {
    EXPECT_THROW(ListExtensions::FindNewId(WithIds({INT_MAX}), INT_MAX), Engine::InvalidOperationError);
}

TEST(ListExtensionsTest, FindByIdGivesTheFirstMatchOrNull) {
    std::vector<KeyContainer> list{{3, "a"}, {7, "b"}, {3, "c"}};
    ASSERT_NE(ListExtensions::FindById(list, 3), nullptr);
    EXPECT_EQ(ListExtensions::FindById(list, 3)->key, "a");
    EXPECT_EQ(ListExtensions::FindById(list, 4), nullptr);
    EXPECT_TRUE(ListExtensions::ContainsId(list, 7));
    EXPECT_FALSE(ListExtensions::ContainsId(list, 0));
    ListExtensions::FindById(list, 7)->key = "changed";
    EXPECT_EQ(list[1].key, "changed");
}

TEST(ListExtensionsTest, WorksThroughPointers) {
    std::vector<std::shared_ptr<KeyContainer>> list{std::make_shared<KeyContainer>(0, "a"),
                                                    std::make_shared<KeyContainer>(2, "b")};
    EXPECT_TRUE(ListExtensions::ContainsId(list, 2));
    EXPECT_EQ((*ListExtensions::FindById(list, 2))->key, "b");
    EXPECT_EQ(ListExtensions::FindNewId(list, 0), 1);
}

}  // namespace
}  // namespace Quenby::ToolKit
