#pragma once
#include "engine/prefs/Preferences.h"
#include "game/Scripts/ProcessState.h"
#include "support/GameStart.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TestSupport {

// A headless engine on the packed resources (or another folder), stepped by hand at 1/60 s, with the log
// captured, the preferences in a temporary folder and every process-wide slot empty.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = HeadlessEngine::FrameSeconds;

    explicit GameFixture(std::filesystem::path resources = VL_RESOURCES_DIR) : _resources(std::move(resources)) {
        StartGame();
    }
    ~GameFixture() override {
        Scripts::ResetProcessState();
        _engine.Stop();
    }

    // Ends this engine and starts another on the same preferences file, as a new
    // process would, with the statics forgotten.
    void Restart() {
        Scripts::ResetProcessState();
        StartGame();
    }
    // Ends the engine before the test does.
    void EndEngine() { _engine.Stop(); }

    std::filesystem::path PrefsFile() const { return TempDir() / "prefs.json"; }
    const std::filesystem::path& TempDir() const { return _engine.TempDir(); }
    Engine::Preferences& Store() { return *Runtime().Find<Engine::Preferences>(); }
    Engine::Runtime& Runtime() { return _engine.Runtime(); }
    Engine::World& World() { return _engine.World(); }
    Engine::Clock& Clock() { return _engine.Clock(); }
    Engine::LogCapture& Log() { return _engine.Log(); }
    void Step(int frames = 1) { _engine.Step(frames); }

private:
    void StartGame() {
        PrepareGame(_engine.Start(_resources));
        Engine::Preferences::Open(Runtime(), PrefsFile());
    }

    HeadlessEngine _engine;
    std::filesystem::path _resources;
};

}  // namespace TestSupport
