#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace TestSupport {

// A headless engine stepped by hand at 1/60 s, with the log captured, on a fresh
// temporary resource folder (or the game's own resources). The temporary folder goes
// with the fixture, whatever the test is called.
class EngineFixture : public ::testing::Test {
private:
    TempFolder _temp;  // first made, last gone: the engine may write into it until it ends

protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(_temp / "resources");
        runtime = std::make_unique<Engine::Runtime>(ResourcesRoot());
        driver = std::make_unique<Engine::ManualDriver>(runtime->Loop(), FrameSeconds);
    }

    void TearDown() override {
        driver.reset();
        runtime.reset();
    }

    // Override to run on another resource folder (the game's: VL_RESOURCES_DIR).
    virtual std::filesystem::path ResourcesRoot() { return _temp / "resources"; }

    const std::filesystem::path& TempDir() const { return _temp.Path(); }

    // Writes a file under the temporary resource folder.
    void WriteResource(const std::string& relativePath, const std::string& text) {
        auto path = _temp / "resources" / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void Step(int frames = 1) { driver->Step(frames); }
    void Advance(double seconds) { driver->Advance(seconds); }
    Engine::World& World() { return runtime->GetWorld(); }

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::ManualDriver> driver;
};

}  // namespace TestSupport
