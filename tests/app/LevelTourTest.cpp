#include "app/LevelTour.h"
#include "app/Startup.h"
#include "engine/camera/ColliderView.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using App::LevelTour;

// The packed level scene, headless, stepped by hand, with the level tour playing in it.
class LevelTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Options options;
        options.headless = true;
        options.fast = true;
        options.resources = VL_RESOURCES_DIR;
        options.prefs = _engine.TempDir() / "prefs.json";
        game = std::make_unique<App::Startup>(options);
        view = &Engine::ColliderView::Start(game->Runtime());
        World().LoadScene("Level");
        _engine.Drive(game->Runtime());
    }
    void TearDown() override {
        tour.reset();
        _engine.Stop();
        game.reset();
    }
    Engine::World& World() { return game->Runtime().GetWorld(); }
    Engine::SceneObject* Figure() { return World().FindRoot("Figure"); }
    // The lowest and highest world height of the figure's bones.
    std::pair<float, float> BoneHeights() {
        float low = 1e9f, high = -1e9f;
        for (const char* bone :
             {"Bones/Hips", "Bones/Hips/Spine/Head", "Bones/Hips/ThighL/ShinL", "Bones/Hips/Spine/UpperArmR"}) {
            const float y = Figure()->Find(bone)->GetTransform().Position().y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return {low, high};
    }
    // Design pixels of the dynamic bodies' orange below the progress slider.
    int OrangePixels() {
        auto picture = Engine::Renderer::Find(game->Runtime())->Capture();
        int count = 0;
        const auto* pixels = static_cast<const Uint8*>(picture->pixels);
        for (int y = 300; y < picture->h; y += 2)
            for (int x = 0; x < picture->w; x += 2) {
                const Uint8* p = pixels + y * picture->pitch + x * 4;
                if (p[0] > 90 && p[0] > 1.4 * p[1] && p[1] > 1.5 * p[2]) ++count;
            }
        return count;
    }

    TestSupport::HeadlessEngine _engine;
    std::unique_ptr<App::Startup> game;
    Engine::ColliderView* view = nullptr;
    std::unique_ptr<LevelTour> tour;
};

TEST_F(LevelTourTest, TheFigureGlidesToTheTargetFallsLimpOntoTheGroundAndGetsItsPoseBack) {
    tour = std::make_unique<LevelTour>(game->Runtime(), LevelTour::Settings{});
    const Engine::Vec3 start = Figure()->GetTransform().Position();
    _engine.Advance(2);
    EXPECT_EQ(tour->CurrentPhase(), LevelTour::Phase::Gliding);
    EXPECT_NEAR(Figure()->GetTransform().Position().z, start.z + 4, 0.1f);
    EXPECT_NEAR(Figure()->GetTransform().Position().y, start.y, 1e-3f);  // gliding, not falling
    EXPECT_TRUE(Figure()->Find("Glider")->ActiveSelf());
    EXPECT_GT(OrangePixels(), 5000);      // the figure is in the picture
    EXPECT_GT(view->OutlinedFaces(), 0);  // the bones' disabled colliders, as outlines

    _engine.Advance(6.5);  // past z = 12 at 6 s, then limp for a while
    EXPECT_EQ(tour->CurrentPhase(), LevelTour::Phase::Limp);
    EXPECT_FALSE(Figure()->Find("Glider")->ActiveSelf());
    const auto [low, high] = BoneHeights();
    EXPECT_LT(high, 0.5f);  // every bone lies on the ground
    EXPECT_GT(low, 0.0f);   // and none went through it
    EXPECT_GT(OrangePixels(), 2000);

    _engine.Advance(2);  // the pose comes back
    EXPECT_EQ(tour->CurrentPhase(), LevelTour::Phase::Resting);
    EXPECT_NEAR(Figure()->Find("Bones/Hips/Spine/Head")->GetTransform().Position().y,
                Figure()->GetTransform().Position().y + 0.73f, 1e-3f);
    EXPECT_FALSE(Figure()->Find("Glider")->ActiveSelf());  // restoring the pose does not bring it back

    _engine.Advance(2);
    EXPECT_EQ(tour->GlidesStarted(), 2);
    EXPECT_LT(Figure()->GetTransform().Position().z, start.z + 2);  // from the start again
}

TEST_F(LevelTourTest, ASceneWithoutAFigureIsRefusedByName) {
    Figure()->Destroy();
    _engine.Step();
    try {
        LevelTour refused(game->Runtime(), {});
        FAIL() << "a scene without a ragdoll was accepted";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "the level scene has no Ragdoll");
    }
}

}  // namespace
