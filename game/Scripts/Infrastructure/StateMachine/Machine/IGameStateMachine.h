#pragma once
#include <typeindex>

namespace Scripts::Infrastructure::StateMachine::StateBase {
class State;
}

namespace Scripts::Infrastructure::StateMachine::Machine {

// The only view of the machine that states hold. Every transition is a synchronous,
// nested call: the old state is exited, then the new one entered, before this returns.
class IGameStateMachine {
public:
    virtual ~IGameStateMachine() = default;

    template <typename TState>
    void Enter();
    template <typename TState, typename TPayload>
    void Enter(TPayload payload);

protected:
    // Exits the active state, then looks up the state of that type and makes it active.
    virtual StateBase::State& ChangeState(std::type_index type) = 0;
};

}  // namespace Scripts::Infrastructure::StateMachine::Machine

#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.inl"
