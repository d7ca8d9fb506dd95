#pragma once
#include <utility>

namespace Scripts::Infrastructure::StateMachine::Machine {
class IGameStateMachine;
}

namespace Scripts::Infrastructure::StateMachine::StateBase {

// Base of all states. One instance of each lives as long as the machine.
class State {
public:
    virtual ~State() = default;

    void Exit() {
        UnsubscribeEvents();
        OnExit();
    }

protected:
    explicit State(Machine::IGameStateMachine& stateMachine) : _stateMachine(stateMachine) {}

    virtual void SubscribeEvents() {}
    virtual void UnsubscribeEvents() {}
    virtual void OnExit() {}

    Machine::IGameStateMachine& _stateMachine;  // not owned
};

// A state entered without data.
class SimpleState : public State {
public:
    void Enter() {
        OnEnter();
        SubscribeEvents();
    }

protected:
    using State::State;
    virtual void OnEnter() = 0;
};

// A state entered with one value.
template <typename TPayload>
class PayloadedState : public State {
public:
    void Enter(TPayload payload) {
        OnEnter(std::move(payload));
        SubscribeEvents();
    }

protected:
    using State::State;
    virtual void OnEnter(TPayload payload) = 0;
};

}  // namespace Scripts::Infrastructure::StateMachine::StateBase
