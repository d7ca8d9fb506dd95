#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace EngineTests {

// A headless engine with the renderer and the UI, stepped at 1/60 s, on an empty
// resource folder of its own (`folder`).
class UiTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder = ResourcesRoot();
        Engine::RegisterUIComponents();
        renderer = &Engine::Renderer::Start(Runtime(), {.headless = true});
        Engine::UIModule::Start(Runtime());
        pointer = std::make_unique<Engine::ScriptedPointer>(Runtime());
    }
    void TearDown() override {
        pointer.reset();
        EngineFixture::TearDown();
    }

    // A UI object covering `anchorMin`..`anchorMax` of its parent (the canvas when null).
    Engine::SceneObject* MakeRect(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchorMin = {0, 0},
                                  Engine::Vec2 anchorMax = {1, 1}) {
        Engine::SceneObject* object = Runtime().GetWorld().CreateObject(name, parent);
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
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path folder;
    Engine::Renderer* renderer = nullptr;
    std::unique_ptr<Engine::ScriptedPointer> pointer;
};

}  // namespace EngineTests
