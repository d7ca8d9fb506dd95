/*
 * Does all its setup in the constructor body, so a derived fixture's own constructor already finds
 * `_root` and `_runner` set.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/Installers/CoroutineRunnerInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/SceneLoaderInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/TimeInstaller.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "support/GameFixture.h"

namespace GameTests {

// The routine runner under a kept "Infrastructure" root, with the time service and the
// scene loader installed over it, as the bootstrap state installs them.
class RunnerFixture : public TestSupport::GameFixture {
protected:
    // The base is built first, which is why the body can call World(). `resources` has been moved
    // from by then, so don't read it in the body.
    explicit RunnerFixture(std::filesystem::path resources = VL_RESOURCES_DIR) : GameFixture(std::move(resources)) {
        using namespace Scripts::Infrastructure::Initialization::Installers;
        // Order matters below: the root must exist before its pointer goes to
        // CoroutineRunnerInstaller, and the runner is fetched from the container only after the
        // installers have run.
        InstantiatorInstaller().InstallBindings();
        _root = World().CreateObject("Infrastructure");
        World().KeepAcrossLoads(_root);
        CoroutineRunnerInstaller(_root).InstallBindings();
        SceneLoaderInstaller().InstallBindings();
        TimeInstaller().InstallBindings();
        _runner = Scripts::Infrastructure::Services::DiContainer::Get<
            Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService>();
    }

    // Created through World() and not deleted here; null until the constructor body assigns it.
    Engine::SceneObject* _root = nullptr;
    Scripts::Infrastructure::Services::ServiceHandle<
        Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService>
        _runner;
};

}  // namespace GameTests
