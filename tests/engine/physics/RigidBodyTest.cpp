/*
 * Drops, moves and switches bodies in a simulated world and compares their positions with simple
 * free-fall and contact sums. Each test builds its own scene through the fixture's helpers, then
 * advances time in whole frames or single steps before it reads anything. The later tests cover
 * how frame time turns into fixed steps, how a body under a parent writes its transform back, and
 * which values are refused.
 */
#include "engine/core/Errors.h"
#include "support/PhysicsFixture.h"
#include "support/MathAsserts.h"

namespace {

using Engine::Vec3;
using TestSupport::Near;

class RigidBodyTest : public TestSupport::PhysicsFixture {};

TEST_F(RigidBodyTest, ADroppedBodyFallsUnderGravityAndComesToRestOnTheGround) {
    AddGround();
    Engine::RigidBody* ball = AddBall("Ball", {0, 5, 0});

    Advance(0.5);
    // Free fall: 5 - g t^2 / 2, give or take a step.
    EXPECT_NEAR(ball->Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    // After half a second the speed is about 9.81 * 0.5 = 4.9 m/s downwards, so -4 leaves room for
    // a step.
    EXPECT_LT(ball->Velocity().y, -4.0f);

    Advance(4);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.03f);  // the ball's centre, a radius above the ground
    EXPECT_NEAR(ball->Position().x, 0, 0.03f);
    EXPECT_LT(glm::length(ball->Velocity()), 0.05f);
}

TEST_F(RigidBodyTest, AKinematicBodyDoesNotFallAndCarriesItsTransformIntoTheWorld) {
    AddGround();
    Engine::RigidBody* platform = AddBall("Platform", {0, 5, 0}, /*kinematic=*/true);
    Advance(2);
    // Exact comparison is right here, since gravity must not move a kinematic body even slightly.
    EXPECT_EQ(platform->Position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(platform->Velocity(), (Vec3{0, 0, 0}));

    // A dynamic ball dropped onto it lands on it where the kinematic body has been moved to.
    platform->GetTransform().SetPosition({3, 2, 0});
    Engine::RigidBody* ball = AddBall("Ball", {3, 4, 0});
    Advance(3);
    // Two radii of 0.5 separate the centres: 2 + 0.5 + 0.5 = 3. A result near 0.5 would mean that
    // the platform's new place never reached the physics world.
    EXPECT_NEAR(ball->Position().y, 3, 0.05f);
    EXPECT_EQ(platform->Position(), (Vec3{3, 2, 0}));
}

TEST_F(RigidBodyTest, ADisabledColliderLetsABodyFallThroughAndEnablingItAgainHolds) {
    Engine::Collider* ground = AddGround();
    ground->SetEnabled(false);
    Engine::RigidBody* ball = AddBall("Ball", {0, 2, 0});
    Advance(1.5);
    // Free fall for 1.5 s covers about 11 m, so the ball would be near -9. Anything that had held
    // it would leave it well above -5.
    EXPECT_LT(ball->Position().y, -5.0f);

    ground->SetEnabled(true);
    // The new ball starts at x = 5, clear of the path of the first, which is already below the
    // ground.
    Engine::RigidBody* second = AddBall("Second", {5, 2, 0});
    Advance(3);
    EXPECT_NEAR(second->Position().y, 0.5f, 0.03f);
}

TEST_F(RigidBodyTest, ABodyWhoseOwnColliderIsDisabledFallsThroughTheGround) {
    AddGround();
    Engine::RigidBody* ball = AddBall("Ball", {0, 2, 0});
    // Losing its collider does not take the body out of the simulation: gravity still acts on it,
    // but nothing can touch it.
    ball->Object().GetComponent<Engine::Collider>()->SetEnabled(false);
    Advance(1.5);
    EXPECT_LT(ball->Position().y, -5.0f);
}

TEST_F(RigidBodyTest, DeactivatingTheGroundObjectTakesItsColliderOutOfTheWorld) {
    Engine::Collider* ground = AddGround();
    ground->Object().SetActive(false);
    Engine::RigidBody* ball = AddBall("Ball", {0, 2, 0});
    Advance(1.5);
    EXPECT_LT(ball->Position().y, -5.0f);
}

TEST_F(RigidBodyTest, SwitchingToKinematicStopsTheBodyAndBackLetsItFallAgain) {
    Engine::RigidBody* ball = AddBall("Ball", {0, 10, 0});
    Advance(0.5);
    ball->SetKinematic(true);
    // Read after the switch, so the exact comparison below catches any leftover motion.
    const float heldAt = ball->Position().y;
    Advance(1);
    EXPECT_EQ(ball->Position().y, heldAt);
    EXPECT_EQ(ball->Velocity(), (Vec3{0, 0, 0}));

    ball->SetKinematic(false);
    Advance(0.5);
    // From rest, half a second gives a drop of about 1.23 m, just over the 1 m asked for.
    EXPECT_LT(ball->Position().y, heldAt - 1);
}

TEST_F(RigidBodyTest, CodeThatMovesADynamicBodyTeleportsItAndVelocitiesMoveIt) {
    Engine::RigidBody* ball = AddBall("Ball", {0, 0, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 0, 2});
    Advance(1);
    EXPECT_NEAR(ball->Position().z, 2, 0.05f);
    EXPECT_NEAR(ball->Position().y, 0, 1e-4f);

    ball->GetTransform().SetPosition({7, 1, 0});
    // One step is enough to show that the write to the transform was taken over and not
    // overwritten by the old simulated position. The velocity along z still acts, so z is not
    // compared.
    Step();
    EXPECT_NEAR(ball->Position().x, 7, 1e-4f);
    EXPECT_NEAR(ball->Position().y, 1, 1e-4f);
}

TEST_F(RigidBodyTest, StepsFollowScaledTimeAtTheFixedRate) {
    Engine::RigidBody* ball = AddBall("Ball", {0, 10, 0});
    const long long before = Physics().StepsTaken();
    Advance(1);
    // One second at 60 steps per second. The time scale multiplies this, so 0 gives no steps and
    // 0.5 gives 30.
    EXPECT_EQ(Physics().StepsTaken() - before, 60);

    Runtime().GetClock().SetTimeScale(0);
    const Vec3 frozen = ball->Position();
    Advance(1);
    EXPECT_EQ(ball->Position(), frozen);

    Runtime().GetClock().SetTimeScale(0.5f);
    const long long halfBefore = Physics().StepsTaken();
    Advance(1);
    EXPECT_EQ(Physics().StepsTaken() - halfBefore, 30);
}

TEST_F(RigidBodyTest, ALongFrameRunsAtMostTheCapOfSteps) {
    AddBall("Ball", {0, 10, 0});
    const long long before = Physics().StepsTaken();
    Runtime().Loop().RunFrame(2.0f);  // a two-second stall
    // At 60 steps per second the stall is worth 120 steps. The cap keeps one slow frame from
    // causing an even slower one.
    EXPECT_EQ(Physics().StepsTaken() - before, Engine::PhysicsWorld::MaxStepsPerFrame);
}

TEST_F(RigidBodyTest, ChildBodiesLandWhereThePhysicsPutsThemUnderAMovingParent) {
    AddGround();
    auto* figure = World().CreateObject("Figure");
    figure->GetTransform().SetLocalPosition({0, 3, 0});
    auto* limb = World().CreateObject("Limb", figure);
    limb->GetTransform().SetLocalPosition({1, 0, 0});
    limb->AddComponent<Engine::Collider>()->SetBox({0, 0, 0}, {0.4f, 0.4f, 0.4f});
    auto* body = limb->AddComponent<Engine::RigidBody>();
    Advance(3);
    // The box is 0.4 high, so its centre rests at 0.2. The parent stays at y = 3, which makes the
    // local height 0.2 - 3 = -2.8.
    EXPECT_TRUE(Near(body->Position(), {1, 0.2f, 0}, 0.05f));
    EXPECT_TRUE(Near(limb->GetTransform().LocalPosition(), {1, -2.8f, 0}, 0.05f));
}

TEST_F(RigidBodyTest, BadValuesAreRefused) {
    Engine::RigidBody* ball = AddBall("Ball", {0, 0, 0});
    // Bad values throw instead of being clamped to something usable.
    EXPECT_THROW(ball->SetMass(0), Engine::ArgumentError);
    EXPECT_THROW(Physics().SetFixedStep(0), Engine::ArgumentError);
    auto* collider = ball->Object().GetComponent<Engine::Collider>();
    EXPECT_THROW(collider->SetBox({}, {1, -1, 1}), Engine::ArgumentError);
    EXPECT_THROW(collider->SetCapsule({}, 0.5f, 2, 3), Engine::ArgumentError);
}

}  // namespace
