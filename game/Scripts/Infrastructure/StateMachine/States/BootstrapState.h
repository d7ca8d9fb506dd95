#pragma once
#include "game/Scripts/Config/BuildType.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <memory>
#include <optional>

namespace Scripts::UI::Screens {
class LoadingScreen;
}

namespace Scripts::Infrastructure::Services::Balance {
class OnlineBalanceService;
}

namespace Scripts::Infrastructure::StateMachine::States {

// The first state: installs every service under the persistent "Infrastructure" root,
// shows the loading screen, gets the level list from the source the build selects and
// moves on to loading the level. An online list that cannot be fetched is offered again
// through the lost-connection screen's retry, as often as the player asks.
class BootstrapState : public StateBase::SimpleState {
public:
    explicit BootstrapState(Machine::IGameStateMachine& stateMachine);
    ~BootstrapState() override;

    // Replaces the compiled-in build type (the program's --build-type, and tests, which
    // never depend on how their build folder was configured); nullopt: the compiled one.
    static void OverrideBuildType(std::optional<Config::BuildType> buildType) { _buildTypeOverride = buildType; }

protected:
    void OnEnter() override;

private:
    void TryGetConfig();
    void EnterLoadLevelState();

    UI::Screens::LoadingScreen* _loadingScreen = nullptr;  // a window: lives for the whole run
    std::shared_ptr<Services::Balance::OnlineBalanceService> _onlineBalance;
    inline static std::optional<Config::BuildType> _buildTypeOverride;
};

}  // namespace Scripts::Infrastructure::StateMachine::States
