#pragma once
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

// A headless engine stepped by hand at 1/60 s, with the log captured, on a fresh
// temporary resource folder (or the game's own resources).
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = HeadlessEngine::FrameSeconds;

    void SetUp() override {
        std::filesystem::create_directories(TempDir() / "resources");
        _engine.Start(ResourcesRoot());
    }
    void TearDown() override { _engine.Stop(); }

    // Override to run on another resource folder (the game's: VL_RESOURCES_DIR).
    virtual std::filesystem::path ResourcesRoot() { return TempDir() / "resources"; }

    const std::filesystem::path& TempDir() const { return _engine.TempDir(); }

    // Writes a file under the temporary resource folder.
    void WriteResource(const std::string& relativePath, const std::string& text) {
        auto path = TempDir() / "resources" / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Ends the engine and starts another on the same resources, as a new process would.
    void RestartEngine() { _engine.Start(ResourcesRoot()); }
    // Ends the engine before the test does.
    void EndEngine() { _engine.Stop(); }

    void Step(int frames = 1) { _engine.Step(frames); }
    void Advance(double seconds) { _engine.Advance(seconds); }
    Engine::Runtime& Runtime() { return _engine.Runtime(); }
    Engine::World& World() { return _engine.World(); }
    Engine::LogCapture& Log() { return _engine.Log(); }
    const Engine::LogCapture& Log() const { return _engine.Log(); }

private:
    HeadlessEngine _engine;
};

}  // namespace TestSupport
