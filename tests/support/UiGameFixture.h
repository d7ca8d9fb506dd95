#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/Template.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/ApplicationCycleInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/Services/Times/ITimeService.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace GameTests {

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
        Engine::Log::SetConsoleEnabled(false);
        Scripts::ResetProcessState();
        runtime = std::make_unique<Engine::Runtime>(VL_RESOURCES_DIR);
        Scripts::RegisterGameComponents();
        Scripts::LoadProjectSettingsFrom(runtime->GetResources());
        Engine::Renderer::Start(*runtime, {.headless = true});
        Engine::UIModule::Start(*runtime);
        driver = std::make_unique<Engine::ManualDriver>(runtime->Loop(), 1.0f / 60.0f);
        pointer = std::make_unique<Engine::ScriptedPointer>(*runtime);
        time = std::make_shared<FakeTimeService>();
        Scripts::Infrastructure::Services::DiContainer::Register<Scripts::Infrastructure::Services::Times::ITimeService>(time);
        Scripts::Infrastructure::Initialization::Installers::InstantiatorInstaller().InstallBindings();
        infrastructure = runtime->GetWorld().CreateObject("Infrastructure");
        Scripts::Infrastructure::Initialization::Installers::ApplicationCycleInstaller(infrastructure).InstallBindings();
    }
    void TearDown() override {
        Scripts::ResetProcessState();
        pointer.reset();
        driver.reset();
        runtime.reset();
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

    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::ManualDriver> driver;
    std::unique_ptr<Engine::ScriptedPointer> pointer;
    std::shared_ptr<FakeTimeService> time;
    Engine::SceneObject* infrastructure = nullptr;
    Engine::LogCapture log;
};

}  // namespace GameTests
