#include "support/TempFolder.h"
#include "support/WindowedOnly.h"

#include "engine/loop/Drivers.h"
#include "engine/platform/FullScreen.h"
#include "engine/platform/ScriptedKeys.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace EngineTests {
namespace {

// A real window on a white canvas with a red 300 x 300 button in its middle, and the
// full-screen keys once a test starts them. Runs where a display exists (tools/test.sh gives it a virtual one).
class WindowedFullScreen : public ::testing::Test {
protected:
    void SetUp() override {
        VL_REQUIRE_DISPLAY_OR_SKIP();
        Engine::Preferences::Open(runtime, folder / "prefs.json");
        renderer = &Engine::Renderer::Start(runtime, {});
        VL_REQUIRE_WINDOW_OR_SKIP(*renderer);
        Engine::UIModule::Start(runtime);
        Engine::SceneObject* back = runtime.GetWorld().CreateObject("Back");
        back->AddComponent<Engine::UIRect>();
        back->AddComponent<Engine::Image>();
        Engine::SceneObject* object = runtime.GetWorld().CreateObject("Button");
        object->AddComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        object->AddComponent<Engine::Image>()->SetColor({1, 0, 0, 1});
        object->AddComponent<Engine::Button>()->Clicked.Add([this] { ++clicks; });
        driver.Step(3);
    }

    // Steps frames until the window is (or is not) full screen at that size, for at most
    // ten seconds of the wall clock: the window system answers in its own time, which on a
    // loaded machine with a sanitiser build can take seconds.
    bool StepUntilFullScreen(bool on, Engine::Vec2 size) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            driver.Step();
            if (renderer->FullScreen() == on && renderer->WindowSize() == size) {
                driver.Step(3);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // A press and release of the left mouse button at a window point, as SDL reports them.
    void ClickAt(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(renderer->Window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        driver.Step();
    }
    SDL_Color WindowPixel(SDL_Surface* picture, int x, int y) {
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    TestSupport::TempFolder folder;
    Engine::Runtime runtime{std::filesystem::temp_directory_path()};
    Engine::Renderer* renderer = nullptr;
    Engine::ManualDriver driver{runtime.Loop(), 1.0f / 60.0f};
    int clicks = 0;
};

TEST_F(WindowedFullScreen, F11AndAltEnterFillTheScreenKeepTheLetterboxAndAClickLandsThenTheWindowComesBack) {
    Engine::FullScreen::Start(runtime);
    Engine::ScriptedKeys keys(runtime);
    const Engine::Vec2 windowed = renderer->WindowSize();
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const struct {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
    } toggles[] = {{"F11", SDLK_F11, KMOD_NONE}, {"Alt+Enter", SDLK_RETURN, KMOD_LALT}};
    int expectedClicks = 0;
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.name);
        keys.Press(toggle.key, toggle.modifiers);
        keys.Release(toggle.key, toggle.modifiers);
        ASSERT_TRUE(StepUntilFullScreen(true, {screen.w, screen.h}));
        EXPECT_EQ(runtime.Find<Engine::Preferences>()->GetInt(Engine::FullScreen::PreferenceKey), 1);

        // The canvas as tall as the screen, centred, with bars left and right.
        const float scale = std::min(screen.w / 1080.0f, screen.h / 1920.0f);
        const int left = static_cast<int>((screen.w - 1080 * scale) / 2);
        const int middleY = screen.h / 2;
        auto picture = renderer->CaptureWindow();
        ASSERT_EQ(picture->w, screen.w);
        const SDL_Color bar = WindowPixel(picture.get(), left - 3, middleY);
        const SDL_Color canvas = WindowPixel(picture.get(), left + 3, middleY);
        const SDL_Color button = WindowPixel(picture.get(), screen.w / 2, middleY);
        EXPECT_TRUE(bar.r < 30 && bar.g < 30 && bar.b < 30) << "a black bar left of the canvas";
        EXPECT_TRUE(canvas.r > 220 && canvas.g > 220 && canvas.b > 220) << "the white canvas";
        EXPECT_TRUE(button.r > 220 && button.g < 30) << "the red button in the middle";

        ClickAt(screen.w / 2, middleY);
        EXPECT_EQ(clicks, ++expectedClicks) << "a click on the button lands";
        ClickAt(left + 10, middleY);
        EXPECT_EQ(clicks, expectedClicks) << "beside it, on the canvas, it does not";

        keys.Press(toggle.key, toggle.modifiers);
        keys.Release(toggle.key, toggle.modifiers);
        ASSERT_TRUE(StepUntilFullScreen(false, windowed)) << "back to its size as a window";
        EXPECT_EQ(runtime.Find<Engine::Preferences>()->GetInt(Engine::FullScreen::PreferenceKey), 0);
    }
}

TEST_F(WindowedFullScreen, AStartOpensFullScreenWhenThePreferencesSaySo) {
    runtime.Find<Engine::Preferences>()->SetInt(Engine::FullScreen::PreferenceKey, 1);
    Engine::FullScreen::Start(runtime);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_TRUE(StepUntilFullScreen(true, {screen.w, screen.h}));
}

}  // namespace
}  // namespace EngineTests
