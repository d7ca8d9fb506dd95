/*
 * Checks that changing one number of a joint's limit or limit spring leaves the other numbers
 * alone and that the simulated body obeys the change. A ball hangs from a fixed anchor by a joint
 * limited along the vertical axis; each test changes one setting, reads the structure back, then
 * runs the physics and measures the height at which the ball rests.
 */
#include "game/Scripts/Extensions/JointExtensions.h"
#include "support/PhysicsFixture.h"

namespace {

using Engine::JointMotion;
using Scripts::Extensions::JointExtensions;

class JointExtensionsTest : public TestSupport::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        anchor = AddBall("Anchor", {0, 10, 0}, /*kinematic=*/true);
        ball = AddBall("Ball", {0, 9, 0});
        joint = ball->Object().AddComponent<Engine::ConfigurableJoint>();
        joint->SetConnectedBody(anchor);
        joint->SetLinearMotion(1, JointMotion::Limited);
        // The bounce and contact distance are nonzero so that a setter which rebuilt the whole
        // structure would be noticed.
        joint->SetLinearLimit({0.5f, 0.25f, 0.01f});
        joint->SetLinearLimitSpring({0, 4});
    }
    Engine::RigidBody* anchor = nullptr;
    Engine::RigidBody* ball = nullptr;
    Engine::ConfigurableJoint* joint = nullptr;
};

TEST_F(JointExtensionsTest, SetLimitReplacesTheDistanceKeepsTheRestAndTheBodyHangsThatFar) {
    JointExtensions::SetLimit(*joint, 1.5f);
    EXPECT_EQ(joint->LinearLimit().limit, 1.5f);
    EXPECT_EQ(joint->LinearLimit().bounciness, 0.25f);
    EXPECT_EQ(joint->LinearLimit().contactDistance, 0.01f);
    Advance(3);
    // The limit counts from the ball's starting height, not from the anchor: 9 - 1.5 = 7.5.
    EXPECT_NEAR(ball->Position().y, 7.5f, 0.03f);
}

TEST_F(JointExtensionsTest, SetSpringReplacesTheStrengthKeepsTheDamperAndSoftensTheLimit) {
    JointExtensions::SetSpring(*joint, 100);
    EXPECT_EQ(joint->LinearLimitSpring().spring, 100);
    EXPECT_EQ(joint->LinearLimitSpring().damper, 4);
    EXPECT_EQ(joint->LinearLimit().limit, 0.5f);
    Advance(4);
    // Past the half-metre limit by the stretch that carries the 1 kg ball: m g / k.
    EXPECT_NEAR(ball->Position().y, 9 - 0.5f - 9.81f / 100, 0.01f);
}

}  // namespace
