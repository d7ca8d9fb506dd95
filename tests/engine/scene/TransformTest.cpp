/*
 * Checks how a child's world position, rotation and scale follow from its own local values and its
 * parent's, in both directions. Some tests set local values and read world values; others set
 * world values under a turned or scaled parent and read them back. Most comparisons go through
 * Near and SameRotation, as rotations bring rounding errors.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace {

using Engine::QuatFromEulerDegrees;
using Engine::Vec3;
using TestSupport::Near;
using TestSupport::SameRotation;

using TransformTest = TestSupport::EngineFixture;

TEST_F(TransformTest, ChildWorldValuesComposeParentPositionRotationAndScale) {
    auto* parent = World().CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(QuatFromEulerDegrees(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = World().CreateObject("child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->GetTransform().SetLocalRotation(QuatFromEulerDegrees(0, 0, 90));

    // The parent's scale makes (1, 0, 0) into (2, 0, 0), its quarter turn about y takes that to
    // (0, 0, -2), and its position adds 10 on x.
    EXPECT_TRUE(Near(child->GetTransform().Position(), {10, 0, -2}));
    EXPECT_TRUE(SameRotation(child->GetTransform().Rotation(), QuatFromEulerDegrees(0, 90, 90)));
    EXPECT_TRUE(Near(child->GetTransform().LossyScale(), {2, 2, 2}));
    // The fourth component 1 makes this a point, so the translation applies too.
    const Vec3 viaMatrix = Vec3(child->GetTransform().LocalToWorld() * Engine::Vec4(0, 1, 0, 1));
    EXPECT_TRUE(Near(viaMatrix, child->GetTransform().TransformPoint({0, 1, 0})));

    parent->GetTransform().SetLocalPosition({0, 5, 0});  // nothing cached: the child follows at once
    EXPECT_TRUE(Near(child->GetTransform().Position(), {0, 5, -2}));
}

TEST_F(TransformTest, SettingWorldValuesUnderATurnedParentRoundTrips) {
    auto* parent = World().CreateObject("parent");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalRotation(QuatFromEulerDegrees(20, -35, 10));
    // The uneven scale, together with the rotation, means the setter has to undo the parent's
    // steps in the right order to reach the wanted position.
    parent->GetTransform().SetLocalScale({1, 3, 0.5f});
    auto* child = World().CreateObject("child", parent);

    child->GetTransform().SetPosition({-4, 7, 2});
    child->GetTransform().SetRotation(QuatFromEulerDegrees(0, 0, 45));
    EXPECT_TRUE(Near(child->GetTransform().Position(), {-4, 7, 2}));
    EXPECT_TRUE(SameRotation(child->GetTransform().Rotation(), QuatFromEulerDegrees(0, 0, 45)));
}

TEST_F(TransformTest, AParentScaledToZeroGivesZeroInsteadOfNotANumber) {
    auto* parent = World().CreateObject("popup");
    parent->GetTransform().SetLocalScale({0, 0, 0});
    auto* child = World().CreateObject("content", parent);
    child->GetTransform().SetPosition({3, 4, 5});
    // Undoing a scale of 0 would divide by zero. The local position becomes 0 instead, so the
    // requested (3, 4, 5) is lost and the child sits at its parent's origin.
    EXPECT_EQ(child->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(child->GetTransform().Position(), (Vec3{0, 0, 0}));
}

}  // namespace
