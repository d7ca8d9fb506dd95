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

#include <cstdlib>
#include <filesystem>

namespace EngineTests {
namespace {

// Runs only where a display exists (for example under xvfb-run); headless runs skip it.
TEST(WindowedRenderer, MapsPointerInputThroughTheLetterboxOfARealWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    Engine::Runtime runtime(std::filesystem::temp_directory_path());
    Engine::Renderer& renderer = Engine::Renderer::Start(runtime, {});
    if (!renderer.Windowed()) GTEST_SKIP() << "no window could be opened";
    Engine::UIModule::Start(runtime);
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);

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

}  // namespace
}  // namespace EngineTests
