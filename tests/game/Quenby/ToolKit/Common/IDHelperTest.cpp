/*
 * Checks how ids are packed into one int and split again, how the invalid id is carried through,
 * and how objects that hold an id are tested for validity. Two ids take 16 bits each, the first in
 * the low half.
 */
#include "game/Quenby/ToolKit/Common/IDHelper.h"
#include "game/Quenby/ToolKit/KeyContainer.h"
#include "game/Quenby/ToolKit/ScriptableIdContainer.h"

#include <gtest/gtest.h>

#include <climits>

namespace Quenby::ToolKit {
namespace {

TEST(IDHelperTest, CombinesAndSplitsTwoIds) {
    struct Case {
        int id1, id2, combined;
    };
    // For example, 3 and 2 give 3 + 2 * 65536 = 131075.
    for (const Case& c : {Case{3, 2, 131075}, Case{0, 0, 0}, Case{65535, 1, 131071}, Case{7, 300, 7 + (300 << 16)}}) {
        EXPECT_EQ(IDHelper::Combine(c.id1, c.id2), c.combined);
        EXPECT_EQ(IDHelper::GetSecond(c.combined), c.id2);
    }
    EXPECT_EQ(IDHelper::GetFirst(131075), 3);
    // 65535 sets all 16 low bits, which is -1 as a signed value; a first id comes back unchanged
    // only up to 32767.
    EXPECT_EQ(IDHelper::GetFirst(65535), -1) << "the low half reads as a signed 16-bit value";
    EXPECT_EQ(IDHelper::GetSecond(-65536), -1) << "the high half keeps its sign";
}

TEST(IDHelperTest, NoIdStaysNoId) {
    // One missing part makes the whole id invalid, instead of mixing the bits of -1 into a number
    // that looks real.
    for (auto [a, b] : {std::pair{5, -1}, std::pair{-1, 5}, std::pair{-1, -1}}) EXPECT_EQ(IDHelper::Combine(a, b), -1);
    EXPECT_EQ(IDHelper::Combine(1, 2, -1), -1);
    EXPECT_EQ(IDHelper::Combine(-1, 2, 3), -1);
    // With three ids the first has only 8 bits before the second begins: 1 + 512 + 196608 =
    // 197121.
    EXPECT_EQ(IDHelper::Combine(1, 2, 3), 1 + 2 * 256 + (3 << 16));
}

TEST(IDHelperTest, NextAndValidity) {
    EXPECT_EQ(IDHelper::Next(4), 5);
    // Adding 1 to INT_MAX in plain int is undefined behaviour in C++, so the wrap has to be made
    // on purpose.
    EXPECT_EQ(IDHelper::Next(INT_MAX), INT_MIN) << "wraps like 32-bit arithmetic";
    // Zero is a valid id as well as the default one.
    EXPECT_TRUE(IDHelper::HasValidID(KeyContainer(0)));
    EXPECT_FALSE(IDHelper::HasValidID(KeyContainer(IDHelper::Invalid)));
    EXPECT_EQ(IDHelper::Default, 0);
}

// A settings asset carries its id; the editor's hooks change nothing while the game runs.
TEST(IDHelperTest, ASettingsAssetGivesItsIdAndItsEditorHooksLeaveItAlone) {
    struct Asset : ScriptableIdContainer {};
    Asset asset;
    asset.id = 42;
    const IIDContainer& container = asset;
    EXPECT_EQ(container.GetID(), 42);
    asset.Reset();
    asset.RefreshId();
    EXPECT_EQ(container.GetID(), 42);
    EXPECT_TRUE(IDHelper::HasValidID(asset));
    asset.id = IDHelper::Invalid;
    EXPECT_FALSE(IDHelper::HasValidID(asset));
}

}  // namespace
}  // namespace Quenby::ToolKit
