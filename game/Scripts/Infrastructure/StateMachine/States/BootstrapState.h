#pragma once
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

namespace Scripts::Infrastructure::StateMachine::States {

// The first state: installs every service under the persistent "Infrastructure" root.
class BootstrapState : public StateBase::SimpleState {
public:
    explicit BootstrapState(Machine::IGameStateMachine& stateMachine) : SimpleState(stateMachine) {}

protected:
    void OnEnter() override;
};

}  // namespace Scripts::Infrastructure::StateMachine::States
