/*
 * Enters the bootstrap state of a complete state machine and checks what that leaves behind: the
 * services registered in the container, and the scene objects of some of them as children of the
 * "Infrastructure" root. The order of those children is part of the check, since it mirrors the
 * order of installation.
 */
#include "engine/platform/EventPump.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/IApplicationCycleService.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/IAssetsService.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolInstantiatorService.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolService.h"
#include "game/Scripts/Infrastructure/Services/SceneLoader/ISceneLoaderService.h"
#include "game/Scripts/Infrastructure/Services/Times/ITimeService.h"
#include "game/Scripts/Infrastructure/Services/Vibration/IVibrationService.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "support/GameFixture.h"

namespace {

using namespace Scripts::Infrastructure::Services;

class BootstrapServicesTest : public TestSupport::GameFixture {
protected:
    // Called for its effect on the runtime before the bootstrap state is entered; the result is
    // not used.
    BootstrapServicesTest() { Engine::EventPump::Of(Runtime()); }
};

TEST_F(BootstrapServicesTest, InstallsTheServicesAndTheirObjectsUnderTheKeptRootInOrder) {
    // Constructed without the Empty tag, so the machine brings its own states and BootstrapState
    // can be entered without being added.
    Scripts::Infrastructure::StateMachine::Machine::GameStateMachine machine;
    machine.Enter<Scripts::Infrastructure::StateMachine::States::BootstrapState>();

    // The checks follow Enter directly, without a frame in between, so the registrations must be
    // finished when it returns.
    EXPECT_TRUE(DiContainer::IsRegistered<CoroutineRunner::ICoroutineRunnerService>());
    EXPECT_TRUE(DiContainer::IsRegistered<SceneLoader::ISceneLoaderService>());
    EXPECT_TRUE(DiContainer::IsRegistered<Vibration::IVibrationService>());
    EXPECT_TRUE(DiContainer::IsRegistered<AssetsManager::IAssetsService>());
    EXPECT_TRUE(DiContainer::IsRegistered<Pool::IPoolService>());
    EXPECT_TRUE(DiContainer::IsRegistered<Pool::IPoolInstantiatorService>());
    EXPECT_TRUE(DiContainer::IsRegistered<Times::ITimeService>());
    EXPECT_TRUE(DiContainer::IsRegistered<Audio::IAudioService>());
    EXPECT_TRUE(DiContainer::IsRegistered<ApplicationCycle::IApplicationCycleService>());

    Engine::SceneObject* root = World().FindRoot("Infrastructure");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> children;
    // Collects the names in child order, which is the order the comparison below depends on.
    for (int i = 0; i < root->ChildCount(); ++i) children.push_back(root->Child(i)->Name());
    // Five of the nine services are expected to have an object here. For the scene loader, the
    // vibration, the pool instantiator and the time service the test asks for none.
    const std::vector<std::string> mine{"CoroutineRunnerService", "AssetsService", "PoolService", "AudioService",
                                        "ApplicationCycleService"};
    std::vector<std::string> ordered;
    // Drops children that are not in the list, so a further object under the root does not break
    // the test. A missing, repeated or misplaced one does: with PoolService ahead of AssetsService
    // the two lists would differ.
    for (const auto& name : children)
        if (std::find(mine.begin(), mine.end(), name) != mine.end()) ordered.push_back(name);
    EXPECT_EQ(ordered, mine);
    // An installer could log a problem and carry on, so the log must be free of errors too; on
    // failure its texts are printed.
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0) << ::testing::PrintToString(Log().Texts());
}

}  // namespace
