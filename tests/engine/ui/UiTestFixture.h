/*
 * Gives each UI test its own engine, renderer and scripted pointer, and helpers that build
 * rectangles and images and read back pixels. Set-up creates the runtime first and everything that
 * refers to it afterwards; tear-down lets go in the reverse order. Objects made by the helpers
 * belong to the runtime's world, so the raw pointers they return are good only while the object
 * and the runtime live.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace EngineTests {

// A headless engine with the renderer and the UI, stepped at 1/60 s, on an empty
// resource folder of its own.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        // The folder carries the test's name and is emptied first, so leftovers of an aborted run
        // cannot leak in. A parameterised test's name contains a slash, which is why the whole
        // chain of directories is created.
        folder = std::filesystem::temp_directory_path() /
                 ("vl-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        runtime = std::make_unique<Engine::Runtime>(folder);
        Engine::RegisterUIComponents();
        renderer = &Engine::Renderer::Start(*runtime, {.headless = true});
        Engine::UIModule::Start(*runtime);
        driver = std::make_unique<Engine::ManualDriver>(runtime->Loop(), 1.0f / 60.0f);
        pointer = std::make_unique<Engine::ScriptedPointer>(*runtime);
    }
    void TearDown() override {
        // The pointer and the driver were built on the runtime, so they go before it. The folder
        // is deleted last, once the runtime that was given it is gone.
        pointer.reset();
        driver.reset();
        runtime.reset();
        std::filesystem::remove_all(folder);
    }

    // A UI object covering `anchorMin`..`anchorMax` of its parent (the canvas when null).
    Engine::SceneObject* MakeRect(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchorMin = {0, 0},
                                  Engine::Vec2 anchorMax = {1, 1}) {
        Engine::SceneObject* object = runtime->GetWorld().CreateObject(name, parent);
        object->AddComponent<Engine::UIRect>()->SetAnchors(anchorMin, anchorMax);
        return object;
    }
    Engine::Image* MakeImage(const std::string& name, Engine::SceneObject* parent, Engine::Color color,
                             Engine::Vec2 anchorMin = {0, 0}, Engine::Vec2 anchorMax = {1, 1}) {
        auto* image = MakeRect(name, parent, anchorMin, anchorMax)->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }

    // The pixel of the current picture at design pixel (x, y), y down.
    SDL_Color PixelAt(int x, int y) {
        auto picture = renderer->Capture();
        // Rows are pitch bytes apart, which may be more than four times the width. The point must
        // lie inside the picture, as nothing checks it here; (10, 2) starts 2 * pitch + 40 bytes
        // in.
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::Runtime> runtime;
    // Not owned: it points at the renderer started on the runtime and must not be used after the
    // runtime is reset.
    Engine::Renderer* renderer = nullptr;
    std::unique_ptr<Engine::ManualDriver> driver;
    std::unique_ptr<Engine::ScriptedPointer> pointer;
    Engine::LogCapture log;
};

}  // namespace EngineTests
