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
#include <string>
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

SDL_Color PixelAt(SDL_Surface* picture, Engine::Vec2 at) {
    const auto* p = static_cast<const Uint8*>(picture->pixels) + static_cast<int>(at.y) * picture->pitch +
                    static_cast<int>(at.x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string Name(SDL_Color c) {
    if (c.r > 200 && c.g > 200 && c.b > 200) return "white";
    if (c.r > 200 && c.g < 50 && c.b < 50) return "red";
    if (c.r < 50 && c.g < 50 && c.b < 50) return "black";
    return "other";
}

TEST_F(WindowedRenderer, DrawsTheCanvasInTheLetterboxWherePointerInputIsMapped) {
    Engine::Renderer& renderer = *this->renderer;
    // A white canvas with a red square off its centre: 300 x 300 at (120, 330) on the canvas.
    Engine::SceneObject* back = runtime.GetWorld().CreateObject("Back");
    back->AddComponent<Engine::UIRect>();
    back->AddComponent<Engine::Image>();
    Engine::SceneObject* square = runtime.GetWorld().CreateObject("Square");
    square->AddComponent<Engine::UIRect>()->Place({0.25f, 0.75f}, {0, 0}, {300, 300});
    square->AddComponent<Engine::Image>()->SetColor({1, 0, 0, 1});

    // Bars left and right, then above and below, at a scale that does not land on whole pixels.
    for (const Engine::Vec2& window : {Engine::Vec2{1000, 960}, Engine::Vec2{400, 1000}}) {
        SCOPED_TRACE(::testing::Message() << window.x << " x " << window.y);
        SDL_SetWindowSize(renderer.Window(), static_cast<int>(window.x), static_cast<int>(window.y));
        driver.Step(3);
        ASSERT_EQ(renderer.WindowSize().x, window.x);
        ASSERT_EQ(renderer.WindowSize().y, window.y);
        auto picture = renderer.CaptureWindow();
        ASSERT_EQ(picture->w, static_cast<int>(window.x));
        ASSERT_EQ(picture->h, static_cast<int>(window.y));

        // Two window pixels inside and outside each edge, placed by the pointer's mapping.
        const auto at = [&](Engine::Vec2 design, Engine::Vec2 nudge) {
            const Engine::Vec2 point = renderer.DesignToWindow(design);
            return Name(PixelAt(picture.get(), {point.x + nudge.x, point.y + nudge.y}));
        };
        const Engine::RectF box = renderer.WindowLetterbox().box;
        if (box.x >= 2) {
            EXPECT_EQ(at({0, 960}, {-2, 0}), "black") << "left bar";
            EXPECT_EQ(at({1080, 960}, {2, 0}), "black") << "right bar";
        }
        if (box.y >= 2) {
            EXPECT_EQ(at({540, 0}, {0, -2}), "black") << "top bar";
            EXPECT_EQ(at({540, 1920}, {0, 2}), "black") << "bottom bar";
        }
        EXPECT_EQ(at({0, 960}, {2, 0}), "white");
        EXPECT_EQ(at({1080, 960}, {-2, 0}), "white");
        EXPECT_EQ(at({540, 0}, {0, 2}), "white");
        EXPECT_EQ(at({540, 1920}, {0, -2}), "white");

        EXPECT_EQ(at({270, 480}, {0, 0}), "red");
        EXPECT_EQ(at({120, 480}, {2, 0}), "red");
        EXPECT_EQ(at({120, 480}, {-2, 0}), "white");
        EXPECT_EQ(at({420, 480}, {-2, 0}), "red");
        EXPECT_EQ(at({420, 480}, {2, 0}), "white");
        EXPECT_EQ(at({270, 330}, {0, 2}), "red");
        EXPECT_EQ(at({270, 330}, {0, -2}), "white");
        EXPECT_EQ(at({270, 630}, {0, -2}), "red");
        EXPECT_EQ(at({270, 630}, {0, 2}), "white");
    }

    // What is captured at design size is still the whole canvas, whatever the window.
    auto canvas = renderer.Capture();
    ASSERT_EQ(canvas->w, 1080);
    ASSERT_EQ(canvas->h, 1920);
    EXPECT_EQ(Name(PixelAt(canvas.get(), {121, 331})), "red");
    EXPECT_EQ(Name(PixelAt(canvas.get(), {119, 331})), "white");
    EXPECT_EQ(Name(PixelAt(canvas.get(), {0, 0})), "white");
    EXPECT_EQ(Name(PixelAt(canvas.get(), {1079, 1919})), "white");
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
