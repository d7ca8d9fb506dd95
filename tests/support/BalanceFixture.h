#pragma once
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/Utilities/LoaderUtility.h"
#include "support/EngineFixture.h"
#include "support/WallClockWait.h"

#include <filesystem>
#include <string>

namespace BalanceTests {

using Scripts::Infrastructure::Services::CoroutineRunner::CoroutineRunnerService;
using Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService;

// A headless engine on a temporary resource folder with the routine runner registered and
// the loader's data folder inside the test's own folder.
class BalanceFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Scripts::ResetProcessState();
        Scripts::Utilities::LoaderUtility::SetDataFolder(TempDir() / "data");
        runner = World().CreateObject("Runner")->AddComponent<CoroutineRunnerService>();
        Scripts::Infrastructure::Services::DiContainer::Register<ICoroutineRunnerService>(runner);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Scripts::ResetProcessState();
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

    CoroutineRunnerService* runner = nullptr;
};

}  // namespace BalanceTests
