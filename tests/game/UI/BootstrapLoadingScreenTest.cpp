/*
 * Enters the bootstrap state on an otherwise bare state machine and checks the UI tree that
 * results. The state is added and entered by hand, then the screens are looked up through
 * UISystem.
 */
#include "engine/platform/EventPump.h"
#include "engine/scene/SceneObject.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "support/GameFixture.h"

namespace {

using Scripts::UI::System::UISystem;

class BootstrapLoadingScreenTest : public GameTests::GameFixture {
protected:
    // The constructor runs before SetUp, so the runtime's event pump has been requested before any
    // later set-up or test code.
    BootstrapLoadingScreenTest() { Engine::EventPump::Of(*_runtime); }
};

TEST_F(BootstrapLoadingScreenTest, TheBootstrapStateBuildsTheUiRootAndOpensTheLoadingScreen) {
    Scripts::Infrastructure::StateMachine::Machine::GameStateMachine machine(
        Scripts::Infrastructure::StateMachine::Machine::GameStateMachine::Empty{});
    machine.AddState<Scripts::Infrastructure::StateMachine::States::BootstrapState>();
    machine.Enter<Scripts::Infrastructure::StateMachine::States::BootstrapState>();

    auto* loading = UISystem::Get<Scripts::UI::Screens::LoadingScreen>();
    EXPECT_TRUE(loading->Object().ActiveSelf());
    EXPECT_EQ(loading->Object().Path(), "Infrastructure/UISystem/UIRoot/Windows/LoadingScreen");
    // The lost-connection screen must already be built yet inactive, since the lookup result is
    // dereferenced at once.
    EXPECT_FALSE(UISystem::Get<Scripts::UI::Screens::LostConnectionScreen>()->Object().ActiveSelf());
    ASSERT_NE(World().FindRoot("Infrastructure")->Find("UISystem"), nullptr);
}

}  // namespace
