#pragma once
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

namespace Scripts::UI::Screens {
class LoadingScreen;
}

namespace Scripts::Infrastructure::StateMachine::States {

// The first state: installs every service under the persistent "Infrastructure" root.
class BootstrapState : public StateBase::SimpleState {
public:
    explicit BootstrapState(Machine::IGameStateMachine& stateMachine) : SimpleState(stateMachine) {}

protected:
    void OnEnter() override;

private:
    UI::Screens::LoadingScreen* _loadingScreen = nullptr;  // a window: lives for the whole run
};

}  // namespace Scripts::Infrastructure::StateMachine::States
