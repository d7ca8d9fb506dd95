#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace TestSupport {

// What every test fixture with an engine has: a temporary folder of its own, the log
// captured, and an engine without a window stepped by hand at 1/60 s. The engine is either
// its own (Start) or one that the program's start-up made (Drive). The folder is made first
// and removed last, since the engine may write into it until it ends.
class HeadlessEngine {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    HeadlessEngine() { Engine::Log::SetConsoleEnabled(false); }
    ~HeadlessEngine() {
        Stop();
        Engine::Log::SetConsoleEnabled(true);
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // Starts an engine of its own on `resources`, ending the one before.
    Engine::Runtime& Start(const std::filesystem::path& resources) {
        Stop();
        _owned = std::make_unique<Engine::Runtime>(resources);
        Drive(*_owned);
        return *_owned;
    }
    // Steps `runtime`, which its owner ends only after Stop().
    void Drive(Engine::Runtime& runtime) {
        _runtime = &runtime;
        _driver.emplace(runtime.Loop(), FrameSeconds);
    }
    // Lets go of the engine, ending it if it is this helper's own.
    void Stop() {
        _driver.reset();
        _runtime = nullptr;
        _owned.reset();
    }

    Engine::Runtime& Runtime() { return *_runtime; }
    Engine::World& World() { return _runtime->GetWorld(); }
    Engine::Clock& Clock() { return _runtime->GetClock(); }
    void Step(int frames = 1) { _driver->Step(frames); }
    // Steps until `seconds` of unscaled time have passed or quit was requested.
    void Advance(double seconds) { _driver->Advance(seconds); }

    const std::filesystem::path& TempDir() const { return _temp.Path(); }
    Engine::LogCapture& Log() { return _log; }
    const Engine::LogCapture& Log() const { return _log; }

private:
    TempFolder _temp;
    Engine::LogCapture _log;
    std::unique_ptr<Engine::Runtime> _owned;
    Engine::Runtime* _runtime = nullptr;
    std::optional<Engine::ManualDriver> _driver;
};

}  // namespace TestSupport
