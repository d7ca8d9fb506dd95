#include "support/WindowedOnly.h"
#include "engine/loop/Drivers.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace EngineTests {
namespace {

// A real window with the UI on it. Runs where a display exists (tools/test.sh gives it a
// virtual one).
class WindowedRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        VL_REQUIRE_DISPLAY_OR_SKIP();
        renderer = &Engine::Renderer::Start(runtime, {});
        VL_REQUIRE_WINDOW_OR_SKIP(*renderer);
        Engine::UIModule::Start(runtime);
    }

    Engine::Runtime runtime{std::filesystem::temp_directory_path()};
    Engine::Renderer* renderer = nullptr;
    Engine::ManualDriver driver{runtime.Loop(), 1.0f / 60.0f};
};

TEST_F(WindowedRenderer, MapsPointerInputThroughTheLetterboxOfARealWindow) {
    Engine::Renderer& renderer = *this->renderer;

    // A wide window: the canvas, scaled to half, has bars left and right.
    SDL_SetWindowSize(renderer.Window(), 1000, 960);
    driver.Step(3);
    const Engine::Vec2 size = renderer.WindowSize();
    ASSERT_EQ(size.x, 1000);
    const Engine::Vec2 centre = renderer.WindowToDesign({500, 480});
    EXPECT_NEAR(centre.x, 540, 0.5f);
    EXPECT_NEAR(centre.y, 960, 0.5f);

    Engine::SceneObject* object = runtime.GetWorld().CreateObject("Button");
    object->AddComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    object->AddComponent<Engine::Image>();
    auto* button = object->AddComponent<Engine::Button>();
    int clicks = 0;
    button->Clicked.Add([&] { ++clicks; });
    Engine::ScriptedPointer pointer(runtime);
    pointer.Click({540, 960});
    driver.Step();
    EXPECT_EQ(clicks, 1);
    pointer.Click({100, 960});  // on the canvas, beside the button
    driver.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowedRenderer, PresentsOnlyPicturesThatChanged) {
    Engine::Renderer& renderer = *this->renderer;
    Engine::SceneObject* object = runtime.GetWorld().CreateObject("Panel");
    object->AddComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* image = object->AddComponent<Engine::Image>();

    // Until the window system has shown the window and stopped asking for pictures. Its
    // events arrive on the wall clock, so quiet means 200 ms of frames without one.
    long long before = -1;
    for (int quiet = 0, frames = 0; quiet < 20 && frames < 300; ++frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        driver.Step();
        quiet = renderer.PicturesPresented() == before ? quiet + 1 : 0;
        before = renderer.PicturesPresented();
    }
    ASSERT_GE(before, 1);
    driver.Step(30);
    EXPECT_EQ(renderer.PicturesPresented(), before) << "a still picture is not drawn again";

    image->SetColor({1, 0, 0, 1});
    driver.Step();
    EXPECT_EQ(renderer.PicturesPresented(), before + 1);
    driver.Step(5);
    EXPECT_EQ(renderer.PicturesPresented(), before + 1);

    SDL_SetWindowSize(renderer.Window(), 500, 700);
    driver.Step(5);
    EXPECT_GT(renderer.PicturesPresented(), before + 1) << "a resized window is drawn again";
}

}  // namespace
}  // namespace EngineTests
