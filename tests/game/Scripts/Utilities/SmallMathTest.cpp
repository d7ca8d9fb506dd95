/*
 * Pins down the small arithmetic helpers: division and remainder, squares, squared distances and
 * steps between colours. The integer cases reach the limits of int, where the plain operators
 * would be undefined and the helpers wrap instead.
 */
#include "engine/core/Errors.h"
#include "game/Scripts/Extensions/Vector3Extensions.h"
#include "game/Scripts/Utilities/CustomColorUtility.h"
#include "game/Scripts/Utilities/MathUtility.h"
#include "game/Scripts/Utilities/Vector2Utility.h"
#include "game/Scripts/Utilities/Vector3Utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace Scripts::Utilities {
namespace {

TEST(SmallMathTest, DivisionTruncatesTowardZeroAndModKeepsTheDividendsSign) {
    struct Case {
        int a, b, div, mod;
    };
    // In each row a = b * div + mod: for -7 and 2 that is 2 * -3 - 1. For INT_MIN and -1 the true
    // quotient is one above INT_MAX, so it wraps back to INT_MIN with remainder 0.
    for (const Case& c : {Case{7, 2, 3, 1}, Case{-7, 2, -3, -1}, Case{7, -2, -3, 1}, Case{-7, -2, 3, -1},
                          Case{0, 5, 0, 0}, Case{INT_MIN, -1, INT_MIN, 0}}) {
        EXPECT_EQ(MathUtility::Div(c.a, c.b), c.div) << c.a << " / " << c.b;
        EXPECT_EQ(MathUtility::Mod(c.a, c.b), c.mod) << c.a << " mod " << c.b;
    }
    EXPECT_THROW(MathUtility::Div(1, 0), Engine::ArgumentError);
    // -7.5 / 2 is -3.75, cut to -3; the remainder is -7.5 + 6 = -1.5.
    EXPECT_FLOAT_EQ(MathUtility::Div(-7.5f, 2.0f), -3.0f);
    EXPECT_FLOAT_EQ(MathUtility::Mod(-7.5f, 2.0f), -1.5f);
    EXPECT_EQ(MathUtility::Sqr(-4), 16);
    // Past int's range the square wraps, as Div(INT_MIN, -1) does.
    EXPECT_EQ(MathUtility::Sqr(46341), -2147479015);
    // 65536 squared is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(MathUtility::Sqr(-65536), 0);
    EXPECT_EQ(MathUtility::Sqr(1.5f), 2.25f);
}

TEST(SmallMathTest, SquaredDistances) {
    EXPECT_FLOAT_EQ(Vector2Utility::SqrDistance({1, 2}, {4, 6}), 25.0f);
    EXPECT_FLOAT_EQ(Vector3Utility::SqrDistance({1, 2, 3}, {1, 2, 3}), 0.0f);
    EXPECT_FLOAT_EQ(Vector3Utility::SqrDistance({0, 0, 0}, {1, 2, 2}), 9.0f);
    glm::vec3 v{1, 2, 3};
    Extensions::Vector3Extensions::SetY(v, 9);
    EXPECT_EQ(v, glm::vec3(1, 9, 3));
}

TEST(SmallMathTest, ColoursMoveAlongTheLineToTheirTarget) {
    const Engine::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(CustomColorUtility::Distance(black, white), std::sqrt(3.0f));
    // A step longer than the way left ends on the target instead of passing it.
    EXPECT_EQ(CustomColorUtility::MoveTowards(black, white, 5.0f), white);
    // With no distance there is no direction either, so even a negative step stays on the target.
    EXPECT_EQ(CustomColorUtility::MoveTowards(white, white, -1.0f), white);
    const Engine::Color half = CustomColorUtility::MoveTowards(black, white, std::sqrt(3.0f) / 2);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);
    // The way to white is sqrt(3)/2 long; the step is half of that backwards, so each colour
    // channel goes from 0.5 to 0.25.
    const Engine::Color away = CustomColorUtility::MoveTowards({0.5f, 0.5f, 0.5f, 1}, white, -std::sqrt(3.0f) / 4);
    EXPECT_FLOAT_EQ(away.g, 0.25f) << "a negative distance moves away";
}

}  // namespace
}  // namespace Scripts::Utilities
