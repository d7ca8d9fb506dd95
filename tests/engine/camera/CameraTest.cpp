/*
 * Projects world points to screen positions for a camera with a vertical field of view of 90
 * degrees, which makes the expected numbers easy to work out by hand. An unturned camera looks
 * along -z, and screen y runs downwards from the top edge. Points behind the camera give no
 * result, and impossible perspectives throw.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace {

using Engine::QuatFromEulerDegrees;
using Engine::Vec2;

class CameraTest : public TestSupport::EngineFixture {
protected:
    // With 90 degrees, the view reaches as far up and down as the point is ahead: 10 units each
    // way at a depth of 10.
    Engine::Camera* MakeCamera() {
        auto* object = World().CreateObject("Camera");
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetPerspective(90, 0.1f, 100);
        return camera;
    }
    // Twice as wide as high, so that swapped axes show; its centre is 100, 50.
    const Vec2 size{200, 100};
};

TEST_F(CameraTest, PointsAheadProjectThroughTheCentreAndTheEdgesOfTheFieldOfView) {
    Engine::Camera* camera = MakeCamera();
    auto centre = camera->WorldToScreen({0, 0, -10}, size);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->position.x, 100, 1e-3f);
    EXPECT_NEAR(centre->position.y, 50, 1e-3f);
    EXPECT_NEAR(centre->depth, 10, 1e-4f);

    // 90 degrees vertically: a point as far up as it is ahead sits on the top edge; up is y.
    auto top = camera->WorldToScreen({0, 10, -10}, size);
    // y = 10 at depth 10 is just on the edge, hence screen y = 0 and not 100.
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->position.y, 0, 1e-3f);
    auto right = camera->WorldToScreen({5, 0, -10}, size);
    EXPECT_GT(right->position.x, 100);

    // Dividing by a negative depth would mirror such a point back onto the screen, so there has to
    // be no result at all.
    EXPECT_FALSE(camera->WorldToScreen({0, 0, 5}, size));  // behind
}

TEST_F(CameraTest, TheViewFollowsTheCameraObjectsPose) {
    Engine::Camera* camera = MakeCamera();
    camera->GetTransform().SetPosition({0, 2, -10});
    // After the half turn the origin side is ahead: z = 0 lies 10 units in front of z = -10. The
    // point at z = -20, which an unturned camera would see, is now behind.
    camera->GetTransform().SetRotation(QuatFromEulerDegrees(0, 180, 0));  // looking along +z
    auto ahead = camera->WorldToScreen({0, 2, 0}, size);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->position.x, 100, 1e-3f);
    EXPECT_NEAR(ahead->depth, 10, 1e-4f);
    EXPECT_FALSE(camera->WorldToScreen({0, 2, -20}, size));
}

TEST_F(CameraTest, ImpossiblePerspectivesAreRefused) {
    Engine::Camera* camera = MakeCamera();
    EXPECT_THROW(camera->SetPerspective(0, 0.1f, 10), Engine::ArgumentError);
    EXPECT_THROW(camera->SetPerspective(180, 0.1f, 10), Engine::ArgumentError);
    EXPECT_THROW(camera->SetPerspective(60, 0, 10), Engine::ArgumentError);
    // The near plane has to be closer than the far one, and greater than 0 as in the call before.
    EXPECT_THROW(camera->SetPerspective(60, 5, 1), Engine::ArgumentError);
    // The refused calls left the 90 degrees from MakeCamera in place.
    EXPECT_EQ(camera->FieldOfView(), 90);
}

}  // namespace
