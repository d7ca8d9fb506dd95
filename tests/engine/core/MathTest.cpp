/*
 * Checks that Euler angles in degrees turn vectors by the right-hand rule and combine in a fixed
 * order, comparing with a tolerance because rotated values are rarely exact.
 */
#include "engine/core/Math.h"
#include "support/MathAsserts.h"

namespace {

using Engine::Quat;
using Engine::QuatFromEulerDegrees;
using Engine::Vec3;
using TestSupport::Near;
using TestSupport::SameRotation;

TEST(EulerRotation, TurnsAboutEachAxisByTheRightHand) {
    // A quarter turn about y takes +x to -z, about x it takes +y to +z, and about z it takes +x to
    // +y. A flipped sign or swapped axis would break at least one.
    EXPECT_TRUE(Near(QuatFromEulerDegrees(0, 90, 0) * Vec3{1, 0, 0}, {0, 0, -1}));
    EXPECT_TRUE(Near(QuatFromEulerDegrees(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1}));
    EXPECT_TRUE(Near(QuatFromEulerDegrees(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0}));
}

TEST(EulerRotation, AppliesZThenXThenY) {
    // Three different angles make a wrong order visible. In a product of quaternions the rightmost
    // turns the vector first, so y * x * z below applies z, then x, then y.
    const Quat combined = QuatFromEulerDegrees(30, 45, 60);
    const Quat stepByStep =
        QuatFromEulerDegrees(0, 45, 0) * QuatFromEulerDegrees(30, 0, 0) * QuatFromEulerDegrees(0, 0, 60);
    EXPECT_TRUE(SameRotation(combined, stepByStep));
    // z first: (1,0,0) turns to (0,1,0), which x then turns to (0,0,1), which y leaves alone.
    EXPECT_TRUE(Near(QuatFromEulerDegrees(90, 90, 90) * Vec3{1, 0, 0}, {1, 0, 0}));
}

}  // namespace
