/*
 * Switches a figure between animated and limp and checks both directions. MakePhysical hands the
 * bones to the physics and takes the figure's own body, collider and animation out of play; Setup
 * puts the recorded bone pose and the animated state back. SetUp builds a fresh figure from a JSON
 * template for each test, with a torso and a head joined by a limited joint. The tests then
 * advance time and compare poses, velocities and enabled flags.
 */
#include "engine/animation/Animation.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/templates/Template.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/Game/Player/Ragdoll.h"
#include "support/MathAsserts.h"
#include "support/PhysicsFixture.h"

namespace {

using Engine::QuatFromEulerDegrees;
using Engine::Vec3;
using Scripts::Game::Player::Ragdoll;
using TestSupport::Near;
using TestSupport::SameRotation;

// A figure 2 m above the ground: its own body and capsule, a glider, and two bones (a
// torso and a head jointed to it) that an animation sways.
constexpr const char* FigureTemplate = R"({
  "name": "Figure", "position": [0, 2, 0],
  "components": [
    { "type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.8 },
    { "type": "RigidBody", "mass": 60, "useGravity": false },
    { "type": "Ragdoll", "glider": { "ref": "Glider" }, "rootBones": { "ref": "Bones" }, "mainCollider": { "ref": "" } },
    { "type": "Animation", "length": 1, "tracks": [
      { "node": "Bones/Torso/Head", "rotations": [[0, 0, 0, -20], [0.5, 0, 0, 20], [1, 0, 0, -20]] } ] } ],
  "children": [
    { "name": "Glider", "position": [0, 0.9, 0] },
    { "name": "Bones", "children": [
      { "name": "Torso", "position": [0, 0.2, 0],
        "components": [ { "type": "Collider", "shape": "box", "size": [0.5, 0.6, 0.3], "enabled": false },
                        { "type": "RigidBody", "mass": 30, "kinematic": true } ],
        "children": [
          { "name": "Head", "position": [0, 0.55, 0],
            "components": [ { "type": "Collider", "shape": "sphere", "radius": 0.15, "enabled": false },
                            { "type": "RigidBody", "mass": 5, "kinematic": true },
                            { "type": "ConfigurableJoint", "connectedBody": { "ref": "Bones/Torso" },
                              "anchor": [0, -0.15, 0], "angularMotion": ["limited", "limited", "limited"],
                              "angularLimits": [[-30, 30], [-30, 30], [-30, 30]] } ] } ] } ] } ]
})";

class RagdollTest : public TestSupport::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The template names its components by type, so registration comes before the load and the
        // instantiation.
        Scripts::RegisterGameComponents();
        WriteResource("T/Figure.json", FigureTemplate);
        AddGround();
        figure = World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Figure"));
        ragdoll = figure->GetComponent<Ragdoll>();
        torso = figure->Find("Bones/Torso");
        head = figure->Find("Bones/Torso/Head");
    }
    Engine::RigidBody* Body(Engine::SceneObject* o) { return o->GetComponent<Engine::RigidBody>(); }
    Engine::Collider* Shape(Engine::SceneObject* o) { return o->GetComponent<Engine::Collider>(); }

    Engine::SceneObject* figure = nullptr;
    Ragdoll* ragdoll = nullptr;
    Engine::SceneObject* torso = nullptr;
    Engine::SceneObject* head = nullptr;
};

TEST_F(RagdollTest, MakePhysicalLetsTheBonesFallLimpOntoTheGroundWhileTheFigureStays) {
    // Lets the animation play first, so the switch starts from a moving pose and not from the
    // authored one.
    Advance(0.3);
    ragdoll->MakePhysical();
    EXPECT_FALSE(Body(torso)->IsKinematic());
    EXPECT_TRUE(Shape(head)->Enabled());
    EXPECT_FALSE(figure->GetComponent<Engine::Animation>()->Enabled());
    EXPECT_FALSE(figure->Find("Glider")->ActiveSelf());
    EXPECT_FALSE(Shape(figure)->Enabled());
    // The roles swap: the bones turn dynamic while the figure's own body turns kinematic, which
    // keeps the figure in the air as its bones drop.
    EXPECT_TRUE(Body(figure)->IsKinematic());

    Advance(4);
    EXPECT_TRUE(Near(figure->GetTransform().Position(), {0, 2, 0}));
    // Lying on the ground: both bones no higher than their own size above it.
    EXPECT_LT(torso->GetTransform().Position().y, 0.45f);
    // The thinnest half of the torso box is 0.15, so a centre above 0.1 means that it rests on the
    // ground and has not sunk into it.
    EXPECT_GT(torso->GetTransform().Position().y, 0.1f);
    EXPECT_LT(head->GetTransform().Position().y, 0.9f);
    EXPECT_TRUE(figure->GetComponent<Engine::ConfigurableJoint>() == nullptr);
    EXPECT_TRUE(head->GetComponent<Engine::ConfigurableJoint>()->IsConnected());
    // The joint held: the head's anchor is still at the top of the torso.
    const Vec3 anchor = head->GetTransform().TransformPoint({0, -0.15f, 0});
    // The head sits 0.55 above the torso and its anchor 0.15 below its own centre, which makes
    // 0.55 - 0.15 = 0.4 in torso space. The solver may leave a gap of up to 5 cm.
    EXPECT_TRUE(Near(anchor, torso->GetTransform().TransformPoint({0, 0.4f, 0}), 0.05f));
}

TEST_F(RagdollTest, SetupRestoresTheRecordedPoseStopsTheBodyAndLeavesTheGliderHidden) {
    // The body is set moving and turning, so the zero velocities and the level rotation checked
    // below must come from the ragdoll code.
    Body(figure)->SetVelocity({0, 0, 3});
    Body(figure)->SetAngularVelocity({0, 1, 0});
    Advance(0.5);
    ragdoll->MakePhysical();
    Advance(2);
    // No frame runs between this call and the checks that follow, so they read what Setup itself
    // put in place, before animation or physics can touch it.
    ragdoll->Setup();

    EXPECT_TRUE(Near(torso->GetTransform().LocalPosition(), {0, 0.2f, 0}));
    EXPECT_TRUE(SameRotation(torso->GetTransform().LocalRotation(), {}));
    EXPECT_TRUE(Near(head->GetTransform().LocalPosition(), {0, 0.55f, 0}));
    EXPECT_TRUE(Body(torso)->IsKinematic());
    EXPECT_FALSE(Shape(torso)->Enabled());
    EXPECT_TRUE(Shape(figure)->Enabled());
    EXPECT_FALSE(Body(figure)->IsKinematic());
    EXPECT_TRUE(SameRotation(Body(figure)->Rotation(), {}));
    EXPECT_EQ(Body(figure)->Velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Body(figure)->AngularVelocity(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(figure->Find("Glider")->ActiveSelf());
    EXPECT_TRUE(figure->GetComponent<Engine::Animation>()->Enabled());

    // Animated again: the bones follow the figure and the animation, not gravity.
    const Vec3 at = figure->GetTransform().Position();
    Advance(1);
    // The figure's body is dynamic again, but its template turns gravity off and Setup has stopped
    // it, so it stays where it is.
    EXPECT_TRUE(Near(figure->GetTransform().Position(), at, 1e-3f));
    // The kinematic torso keeps its authored offset of 0.2 from the figure instead of falling for
    // a second.
    EXPECT_TRUE(Near(torso->GetTransform().Position(), at + Vec3{0, 0.2f, 0}, 1e-3f));
}

TEST_F(RagdollTest, TheRecordedPoseIsTheOneAtCreationNotTheAnimatedOne) {
    Advance(0.1);  // the animation has turned the head from its authored pose
    // The track goes from -20 to 20 degrees in 0.5 s, so at 0.1 s the head is at -20 + 40 * 0.1 /
    // 0.5 = -12.
    EXPECT_TRUE(SameRotation(head->GetTransform().LocalRotation(), QuatFromEulerDegrees(0, 0, -12), 1e-3f));
    ragdoll->Setup();
    // Unturned, which is neither the -12 of this moment nor the -20 of the track's first key: the
    // pose was recorded before the animation first ran.
    EXPECT_TRUE(SameRotation(head->GetTransform().LocalRotation(), {}));
}

}  // namespace
