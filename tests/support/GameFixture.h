#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "support/GameStart.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace GameTests {

// A headless engine on the packed resources (or another folder), stepped by hand at 1/60 s, with the log
// captured, the preferences in a temporary folder and every process-wide slot empty.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    explicit GameFixture(std::filesystem::path resources = VL_RESOURCES_DIR)
        : _resources(std::move(resources)), _runtime(std::make_unique<Engine::Runtime>(_resources)) {
        Engine::Log::SetConsoleEnabled(false);
        TestSupport::PrepareGame(*_runtime);
        Engine::Preferences::Open(*_runtime, PrefsFile());
    }
    ~GameFixture() override {
        Scripts::ResetProcessState();
        _runtime.reset();
        Engine::Log::SetConsoleEnabled(true);
    }

    std::filesystem::path PrefsFile() const { return _temp / "prefs.json"; }
    Engine::Preferences& Store() { return *_runtime->Find<Engine::Preferences>(); }
    Engine::World& World() { return _runtime->GetWorld(); }
    Engine::Clock& Clock() { return _runtime->GetClock(); }
    void Step(int frames = 1) { _driver->Step(frames); }

    // Ends this engine and starts another on the same preferences file, as a new
    // process would, with the statics forgotten.
    void Restart() {
        Scripts::ResetProcessState();
        _runtime.reset();
        _runtime = std::make_unique<Engine::Runtime>(_resources);
        _driver.emplace(_runtime->Loop(), FrameSeconds);
        Scripts::LoadProjectSettingsFrom(_runtime->GetResources());
        Engine::Preferences::Open(*_runtime, PrefsFile());
    }

    TestSupport::TempFolder _temp;
    Engine::LogCapture _log;
    std::filesystem::path _resources;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::optional<Engine::ManualDriver> _driver{std::in_place, _runtime->Loop(), FrameSeconds};
};

}  // namespace GameTests
