/*
 * Plays a small keyframed clip, loaded from a JSON template, on a stepped engine and compares the
 * animated node's pose with values worked out from the keys. The fixture registers the component
 * type, writes the template and instantiates it; the tests then advance time and read the wing's
 * local transform. They also cover a disabled component and two faulty templates, one refused with
 * an exception and one merely logged.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Errors.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/Template.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace {

using Engine::QuatFromEulerDegrees;
using Engine::Vec3;
using TestSupport::Near;
using TestSupport::SameRotation;

class AnimationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come before the template is instantiated, as the JSON names the component by this
        // string.
        Engine::ComponentTypes::Register<Engine::Animation>("Animation");
        // A key is its time in seconds followed by three values: a position, or Euler angles in
        // degrees. The wing rises to y = 2 at 0.5 s and is back at 0 after 1 s, so the loop has no
        // jump in position, while the rotation snaps from 90 degrees back to 0.
        WriteResource("T/Flapper.json", R"({
          "name": "Flapper",
          "components": [ { "type": "Animation", "length": 1, "loop": true, "tracks": [
            { "node": "Body/Wing", "positions": [[0, 0, 0, 0], [0.5, 0, 2, 0], [1, 0, 0, 0]],
                                   "rotations": [[0, 0, 0, 0], [1, 0, 0, 90]] } ] } ],
          "children": [ { "name": "Body", "children": [ { "name": "Wing" } ] } ] })");
        flapper = World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Flapper"));
        wing = flapper->Find("Body/Wing");
        animation = flapper->GetComponent<Engine::Animation>();
    }
    Engine::SceneObject* flapper = nullptr;
    Engine::SceneObject* wing = nullptr;
    Engine::Animation* animation = nullptr;
};

TEST_F(AnimationTest, NamedNodesFollowTheKeysOnScaledTimeAndTheClipLoops) {
    // A quarter second is half-way between the keys at 0 and 0.5, so y = 1; the rotation has one
    // span of a full second, so it stands at 90 * 0.25 = 22.5 degrees.
    Advance(0.25);
    EXPECT_TRUE(Near(wing->GetTransform().LocalPosition(), {0, 1, 0}, 0.05f));
    EXPECT_TRUE(SameRotation(wing->GetTransform().LocalRotation(), QuatFromEulerDegrees(0, 0, 22.5f), 1e-3f));

    Advance(1.0);  // 1.25 s: round again to a quarter
    EXPECT_TRUE(Near(wing->GetTransform().LocalPosition(), {0, 1, 0}, 0.05f));

    Runtime().GetClock().SetTimeScale(0);
    const Vec3 held = wing->GetTransform().LocalPosition();
    Advance(0.3);
    // Exact equality, since at time scale 0 the clip's time doesn't move at all.
    EXPECT_EQ(wing->GetTransform().LocalPosition(), held);
}

TEST_F(AnimationTest, ADisabledAnimationLeavesTheNodesWhereTheyAre) {
    Advance(0.25);
    animation->SetEnabled(false);
    wing->GetTransform().SetLocalPosition({5, 5, 5});
    Advance(0.5);
    EXPECT_EQ(wing->GetTransform().LocalPosition(), (Vec3{5, 5, 5}));
    animation->SetEnabled(true);
    // One step is enough for the track to overwrite the position set by hand: x is 0 in all its
    // keys, far from the 5.
    Step();
    EXPECT_LT(wing->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(AnimationTest, KeysOutOfOrderAndMissingNodesAreReported) {
    // Key times have to ascend; 0.1 after 0.5 makes the whole template fail.
    WriteResource("T/Bad.json", R"({ "components": [ { "type": "Animation", "length": 1, "tracks": [
        { "node": "", "positions": [[0.5, 0, 0, 0], [0.1, 1, 1, 1]] } ] } ] })");
    EXPECT_THROW(World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Bad")), Engine::TemplateError);

    WriteResource("T/Lost.json", R"({ "name": "Lost", "components": [ { "type": "Animation", "length": 1, "tracks": [
        { "node": "Nowhere", "positions": [[0, 0, 0, 0]] } ] } ] })");
    // A track whose node doesn't exist is no error: the object is still created, and the log names
    // the missing node.
    World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Lost"));
    Step();
    EXPECT_TRUE(Log().Contains("no node 'Nowhere'"));
}

}  // namespace
