#pragma once
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/ApplicationCycleInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/Services/Times/ITimeService.h"
#include "game/Scripts/ProcessState.h"
#include "support/GameStart.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

// Stops and restores the engine's time scale as the time service does, and counts calls.
class FakeTimeService : public Scripts::Infrastructure::Services::Times::ITimeService {
public:
    void StopTime() override {
        ++stops;
        _stopped = true;
        _previous = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0);
    }
    void ReturnTime() override {
        ++returns;
        _stopped = false;
        Engine::Time::SetTimeScale(_previous);
    }
    void SetTimeScale(float scale) override { Engine::Time::SetTimeScale(scale); }
    void ResetTimeScale() override { Engine::Time::SetTimeScale(1); }
    bool IsTimeStopped() const override { return _stopped; }

    int stops = 0;
    int returns = 0;

private:
    bool _stopped = false;
    float _previous = 1;
};

// A headless engine with the UI on the game's resources, stepped at 1/60 s, with a clean
// registry and the two services popups fetch: a counting time service, and the real
// application cycle service under an "Infrastructure" root.
class UiGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGame(_engine.Start(VL_RESOURCES_DIR));
        Engine::Renderer::Start(Runtime(), {.headless = true});
        Engine::UIModule::Start(Runtime());
        pointer = std::make_unique<Engine::ScriptedPointer>(Runtime());
        time = std::make_shared<FakeTimeService>();
        Scripts::Infrastructure::Services::DiContainer::Register<
            Scripts::Infrastructure::Services::Times::ITimeService>(time);
        Scripts::Infrastructure::Initialization::Installers::InstantiatorInstaller().InstallBindings();
        infrastructure = World().CreateObject("Infrastructure");
        Scripts::Infrastructure::Initialization::Installers::ApplicationCycleInstaller(infrastructure)
            .InstallBindings();
    }
    void TearDown() override {
        Scripts::ResetProcessState();
        pointer.reset();
        _engine.Stop();
    }

    // Pushes the Escape key as the platform sends the device's back button.
    static void PressBackKey() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&event);
    }

    const std::filesystem::path& TempDir() const { return _engine.TempDir(); }
    Engine::Runtime& Runtime() { return _engine.Runtime(); }
    Engine::World& World() { return _engine.World(); }
    void Step(int frames = 1) { _engine.Step(frames); }
    void Advance(double seconds) { _engine.Advance(seconds); }

    std::unique_ptr<Engine::ScriptedPointer> pointer;
    std::shared_ptr<FakeTimeService> time;
    Engine::SceneObject* infrastructure = nullptr;

private:
    HeadlessEngine _engine;
};

}  // namespace TestSupport
