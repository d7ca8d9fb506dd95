#pragma once
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Utilities/LoaderUtility.h"
#include "support/EngineFixture.h"
#include "support/WallClockWait.h"

#include <filesystem>
#include <string>

namespace BalanceTests {

using Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService;

// Hosts the routines that services start, as the game's runner does.
class TestRoutineRunner : public Engine::Component, public ICoroutineRunnerService {
public:
    Engine::RoutineHandle StartCoroutine(Engine::Routine routine) override { return StartRoutine(std::move(routine)); }
    void StopCoroutine(const Engine::RoutineHandle& handle) override { StopRoutine(handle); }
    Engine::RoutineHandle RunWithDelay(float delay, std::function<void()> action) override {
        return StartRoutine(Delayed(delay, std::move(action)));
    }

private:
    static Engine::Routine Delayed(float delay, std::function<void()> action) {
        co_await Engine::WaitSeconds{delay};
        action();
    }
};

// A headless engine on a temporary resource folder with a routine runner registered and
// the loader's data folder inside the test's own folder.
class BalanceFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetStatics();
        Scripts::Utilities::LoaderUtility::SetDataFolder(TempDir() / "data");
        runner = World().CreateObject("Runner")->AddComponent<TestRoutineRunner>();
        Scripts::Infrastructure::Services::DiContainer::Register<ICoroutineRunnerService>(
            static_cast<ICoroutineRunnerService*>(runner));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetStatics();
    }

    static void ResetStatics() {
        Scripts::Infrastructure::Services::DiContainer::ResetForTests();
        Scripts::Config::Settings::ResetForTests();
        Scripts::Config::ConfigDocument::ResetForTests();
        Scripts::Utilities::LoaderUtility::ResetForTests();
    }

    void WriteConfig(const std::string& json) {
        WriteResource("config.json", json);
        Scripts::Config::ConfigDocument::ResetForTests();
    }

    // Copies a test clip (tests/data) into the resource folder, e.g. to "Balance/Level_1".
    void PackClip(const std::string& testClip, const std::string& resourcePath) {
        const auto target = ResourcesRoot() / (resourcePath + ".mp4");
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::string(VL_TEST_DATA_DIR) + "/" + testClip + ".mp4", target);
    }

    // Steps frames while background work (HTTP) runs; false after `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 5) {
        return TestSupport::WaitFor(
            [&] {
                Step();
                return condition();
            },
            seconds);
    }

    TestRoutineRunner* runner = nullptr;
};

}  // namespace BalanceTests
