/*
 * Checks the geometry behind focus movement on plain rectangles, without an engine: which of two
 * controls is read first, and which one lies nearest in a direction. The y coordinate grows
 * downwards.
 */
#include "engine/ui/FocusOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace EngineTests {
namespace {

using Engine::RectF;
using Engine::FocusOrder::Direction;

TEST(FocusOrder, ReadsRowsFromTheTopAndEachRowFromTheLeft) {
    // `right` starts 20 lower than `left` but overlaps it in height, so they share a row; `below`
    // starts at 400, under both.
    const RectF left{0, 100, 100, 100}, right{500, 120, 100, 100}, below{200, 400, 100, 100};
    EXPECT_TRUE(Engine::FocusOrder::ReadsBefore(left, right));  // one row, though a little lower
    EXPECT_FALSE(Engine::FocusOrder::ReadsBefore(right, left));
    EXPECT_TRUE(Engine::FocusOrder::ReadsBefore(right, below));  // the next row, though further left
    EXPECT_FALSE(Engine::FocusOrder::ReadsBefore(below, left));
}

TEST(FocusOrder, NearestTakesTheControlThatWayClosestToTheLineOutOfTheStart) {
    //  0 . 1
    //  . 2 .
    //  3 . 4
    const std::vector<RectF> grid{
        {0, 0, 100, 100}, {400, 0, 100, 100}, {200, 200, 100, 100}, {0, 400, 100, 100}, {400, 400, 100, 100}};
    struct Case {
        int from;
        Direction direction;
        int expected;
    };
    // -1 means that nothing lies that way. From the centre, two corners are equally near in each
    // direction, and the lower index wins: 0 over 1, 3 over 4, 1 over 4.
    const Case cases[] = {
        {0, Direction::Right, 1}, {0, Direction::Down, 3},  {0, Direction::Up, -1},   {0, Direction::Left, -1},
        {2, Direction::Up, 0},    {2, Direction::Down, 3},  {2, Direction::Right, 1}, {4, Direction::Left, 3},
        {4, Direction::Up, 1},    {3, Direction::Right, 4}, {1, Direction::Left, 0},  {1, Direction::Down, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::FocusOrder::Nearest(grid, c.from, c.direction), c.expected)
            << "from " << c.from << " direction " << static_cast<int>(c.direction);
    // Index 7 is outside the five rectangles and gives -1 as well.
    EXPECT_EQ(Engine::FocusOrder::Nearest(grid, 7, Direction::Up), -1);
}

}  // namespace
}  // namespace EngineTests
