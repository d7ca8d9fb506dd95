#pragma once
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace TestSupport {

// A headless engine stepped by hand at 1/60 s, with the log captured, on a fresh
// temporary resource folder (or the game's own resources).
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _tempDir = std::filesystem::temp_directory_path() /
                   (std::string("vl-test-") + info->test_suite_name() + "-" + info->name() + "-" +
                    std::to_string(::getpid()));
        std::filesystem::remove_all(_tempDir);
        std::filesystem::create_directories(_tempDir / "resources");
        runtime = std::make_unique<Engine::Runtime>(ResourcesRoot());
        driver = std::make_unique<Engine::ManualDriver>(runtime->Loop(), FrameSeconds);
    }

    void TearDown() override {
        driver.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(_tempDir, ec);
    }

    // Override to run on another resource folder (the game's: VL_RESOURCES_DIR).
    virtual std::filesystem::path ResourcesRoot() { return _tempDir / "resources"; }

    const std::filesystem::path& TempDir() const { return _tempDir; }

    // Writes a file under the temporary resource folder.
    void WriteResource(const std::string& relativePath, const std::string& text) {
        auto path = _tempDir / "resources" / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void Step(int frames = 1) { driver->Step(frames); }
    void Advance(double seconds) { driver->Advance(seconds); }
    Engine::World& World() { return runtime->GetWorld(); }

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::ManualDriver> driver;

private:
    std::filesystem::path _tempDir;
};

}  // namespace TestSupport
