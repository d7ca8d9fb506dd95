/*
 * Checks a camera that follows a target at a fixed offset, and the level data's lookup of that
 * camera. The offset is taken when SetTarget is called, so the tests place both the camera and the
 * target first; later moves of the target show up after a Step. Without a living target the camera
 * stays put.
 */
#include "engine/camera/Camera.h"
#include "game/Scripts/Game/Cameras/GameCamera.h"
#include "game/Scripts/Game/StaticData/LevelStaticData.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

namespace {

using Engine::Vec3;
using Scripts::Game::Cameras::GameCamera;
using Scripts::Game::StaticData::LevelStaticData;
using TestSupport::Near;

class GameCameraTest : public TestSupport::EngineFixture {
protected:
    GameCamera* MakeCamera(Vec3 at) {
        auto* object = World().CreateObject("Camera");
        object->GetTransform().SetPosition(at);
        object->AddComponent<Engine::Camera>();
        return object->AddComponent<GameCamera>();
    }
};

TEST_F(GameCameraTest, FollowsItsTargetAtTheOffsetItHadWithoutTurning) {
    GameCamera* camera = MakeCamera({0, 3, -6});
    EXPECT_EQ(camera->Camera(), camera->Object().GetComponent<Engine::Camera>());
    const Engine::Quat turn = Engine::QuatFromEulerDegrees(15, 180, 0);
    // The turn shows that the offset is kept in world axes and that following leaves the rotation
    // alone.
    camera->GetTransform().SetRotation(turn);
    auto* target = World().CreateObject("Figure");
    target->GetTransform().SetPosition({1, 1, 0});
    // The offset fixed here is (0, 3, -6) - (1, 1, 0) = (-1, 2, -6). With the target later at (2,
    // 1, 10) the camera belongs at (1, 3, 4).
    camera->SetTarget(target->GetTransform());

    target->GetTransform().SetPosition({2, 1, 10});
    Step();
    EXPECT_TRUE(Near(camera->GetTransform().Position(), {1, 3, 4}));
    EXPECT_EQ(camera->GetTransform().Rotation(), turn);
}

TEST_F(GameCameraTest, ACameraWhoseTargetWasDestroyedStaysWhereItIs) {
    GameCamera* camera = MakeCamera({0, 3, -6});
    auto* target = World().CreateObject("Figure");
    camera->SetTarget(target->GetTransform());
    target->GetTransform().SetPosition({0, 0, 5});
    Step();
    // Read after one followed move, so the camera must hold the place it last reached and not go
    // back to where it began.
    const Vec3 last = camera->GetTransform().Position();
    target->Destroy();
    Step(2);
    EXPECT_EQ(camera->GetTransform().Position(), last);
}

TEST_F(GameCameraTest, WithoutATargetTheCameraDoesNotMove) {
    GameCamera* camera = MakeCamera({4, 5, 6});
    Step(3);
    EXPECT_EQ(camera->GetTransform().Position(), (Vec3{4, 5, 6}));
}

TEST_F(GameCameraTest, LevelStaticDataFindsTheCameraAgainOnEveryAccess) {
    auto* data = World().CreateObject("Level")->AddComponent<LevelStaticData>();
    EXPECT_EQ(data->GameCamera(), nullptr);
    GameCamera* first = MakeCamera({0, 0, 0});
    EXPECT_EQ(data->GameCamera(), first);
    first->Object().SetActive(false);
    // The inactive camera still exists but is not found, so a result remembered from the earlier
    // access would be wrong here.
    EXPECT_EQ(data->GameCamera(), nullptr);
    GameCamera* second = MakeCamera({0, 0, 0});
    EXPECT_EQ(data->GameCamera(), second);
    second->Object().Destroy();
    // A frame passes after Destroy before the first camera is switched on again, leaving it as the
    // one to be found.
    Step();
    first->Object().SetActive(true);
    EXPECT_EQ(data->GameCamera(), first);
}

}  // namespace
