/*
 * Hangs a ball under a fixed anchor and lets the simulation run, then reads the ball's height to
 * see what the joint allowed. The tests take the vertical axis through locked, limited, free and
 * sprung behaviour, and the last one builds the same arrangement from a JSON template. Heights are
 * measured from the pose at joining, y = 9, and gravity is the only load.
 */
#include "engine/core/Errors.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/Template.h"
#include "support/MathAsserts.h"
#include "support/PhysicsFixture.h"

namespace {

using Engine::JointMotion;
using Engine::Vec3;

class ConfigurableJointTest : public TestSupport::PhysicsFixture {
protected:
    // A kinematic anchor at y = 10 and a ball 1 m below it, joined.
    Engine::ConfigurableJoint* Hang(JointMotion vertical) {
        _anchor = AddBall("Anchor", {0, 10, 0}, /*kinematic=*/true);
        _ball = AddBall("Ball", {0, 9, 0});
        auto* joint = _ball->Object().AddComponent<Engine::ConfigurableJoint>();
        joint->SetConnectedBody(_anchor);
        // Axis 1 is y, the axis gravity pulls along, so this one setting decides whether the ball
        // falls.
        joint->SetLinearMotion(1, vertical);
        return joint;
    }
    Engine::RigidBody* _anchor = nullptr;
    Engine::RigidBody* _ball = nullptr;
};

TEST_F(ConfigurableJointTest, ALockedJointHoldsTheBodyWhereItWasJoined) {
    auto* joint = Hang(JointMotion::Locked);
    Advance(2);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_TRUE(TestSupport::Near(_ball->Position(), {0, 9, 0}, 0.02f));
}

TEST_F(ConfigurableJointTest, ALimitedAxisLetsTheBodyFallAsFarAsTheLimit) {
    auto* joint = Hang(JointMotion::Limited);
    joint->SetLinearLimit({0.75f, 0, 0});
    Advance(2);
    // The limit counts from where the ball was joined, not from the anchor: 9 - 0.75 = 8.25.
    EXPECT_NEAR(_ball->Position().y, 9 - 0.75f, 0.03f);

    joint->SetLinearLimit({2.0f, 0, 0});  // a longer rope, at once
    Advance(2);
    EXPECT_NEAR(_ball->Position().y, 7, 0.03f);
}

TEST_F(ConfigurableJointTest, AFreeAxisDoesNotHoldAndTheJointGoesWhenTheAnchorLeaves) {
    Hang(JointMotion::Free);
    Advance(0.5);
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.23 m, which puts the ball near
    // 7.77 and clearly under 8.
    EXPECT_LT(_ball->Position().y, 8.0f);

    // A second pair replaces the first in the fields, so the checks below read the new ball, which
    // starts at 9 again.
    auto* held = Hang(JointMotion::Locked);
    Advance(0.5);
    _anchor->Object().SetActive(false);
    // Checked before any further step: the connection ends with the deactivation itself, and the
    // fall that follows shows the constraint is gone too.
    EXPECT_FALSE(held->IsConnected());
    Advance(0.5);
    EXPECT_LT(_ball->Position().y, 8.0f);
}

TEST_F(ConfigurableJointTest, ASpringMakesTheLimitSoftAndKeepsItsDamper) {
    auto* joint = Hang(JointMotion::Limited);
    joint->SetLinearLimit({0.1f, 0.2f, 0.05f});
    joint->SetLinearLimitSpring({50, 5});
    // Four seconds let the damped swing die out. The ball rests at 9 - 0.1 - 9.81 / 50, about
    // 8.704.
    Advance(4);
    // Past the limit the spring holds the 1 kg ball where its pull balances the weight: m g / k.
    EXPECT_NEAR(_ball->Position().y, 9 - 0.1f - 9.81f / 50, 0.01f);
    EXPECT_EQ(joint->LinearLimitSpring().damper, 5);
    // A negative limit and a reversed angular range are refused with an exception.
    EXPECT_THROW(joint->SetLinearLimit({-1, 0, 0}), Engine::ArgumentError);
    EXPECT_THROW(joint->SetAngularLimits(0, 10, -10), Engine::ArgumentError);
}

TEST_F(ConfigurableJointTest, TemplatesAuthorTheJointAndItsBodies) {
    // The template names its components by type string, so the physics types have to be registered
    // before it is instantiated.
    Engine::RegisterPhysicsComponents();
    WriteResource("T/Rope.json", R"({
      "name": "Rope",
      "children": [
        { "name": "Hook", "position": [0, 10, 0],
          "components": [ { "type": "Collider", "shape": "sphere", "radius": 0.2 },
                          { "type": "RigidBody", "kinematic": true } ] },
        { "name": "Weight", "position": [0, 9, 0],
          "components": [ { "type": "Collider", "shape": "capsule", "radius": 0.2, "height": 1 },
                          { "type": "RigidBody", "mass": 2 },
                          { "type": "ConfigurableJoint", "connectedBody": { "ref": "Hook" },
                            "linearMotion": ["locked", "limited", "locked"], "angularMotion": ["free", "free", "free"],
                            "linearLimit": { "limit": 0.5, "bounciness": 0.1, "contactDistance": 0.02 },
                            "linearLimitSpring": { "spring": 0, "damper": 3 } } ] }
      ] })");
    auto rope = World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Rope"));
    auto* joint = rope->Find("Weight")->GetComponent<Engine::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // The "ref" must resolve to the body inside this instance of the template.
    EXPECT_EQ(joint->ConnectedBody(), rope->Find("Hook")->GetComponent<Engine::RigidBody>());
    EXPECT_EQ(joint->LinearLimit().bounciness, 0.1f);
    EXPECT_EQ(joint->LinearLimitSpring().damper, 3);
    Advance(2);
    // Joined at 9 with a limit of 0.5, the weight comes to rest at 8.5.
    EXPECT_NEAR(rope->Find("Weight")->GetTransform().Position().y, 8.5f, 0.03f);

    WriteResource(
        "T/Bad.json",
        R"({ "components": [ { "type": "ConfigurableJoint", "linearMotion": ["locked", "loose", "free"] } ] })");
    // "loose" is no motion name; loading and instantiating both sit inside the check, so the error
    // may come from either.
    EXPECT_THROW(World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Bad")), Engine::TemplateError);
}

}  // namespace
