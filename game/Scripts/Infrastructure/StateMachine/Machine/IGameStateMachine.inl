#pragma once
#include "engine/core/Errors.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <type_traits>
#include <utility>

namespace Scripts::Infrastructure::StateMachine::Machine {

namespace Detail {
template <typename TState>
TState& As(StateBase::State& state) {
    auto* typed = dynamic_cast<TState*>(&state);
    if (!typed) throw Engine::InvalidCastError("Specified cast is not valid.");
    return *typed;
}
}  // namespace Detail

template <typename TState>
void IGameStateMachine::Enter() {
    static_assert(std::is_base_of_v<StateBase::SimpleState, TState>);
    Detail::As<TState>(ChangeState(typeid(TState))).Enter();
}

template <typename TState, typename TPayload>
void IGameStateMachine::Enter(TPayload payload) {
    static_assert(std::is_base_of_v<StateBase::PayloadedState<TPayload>, TState>);
    Detail::As<TState>(ChangeState(typeid(TState))).Enter(std::move(payload));
}

}  // namespace Scripts::Infrastructure::StateMachine::Machine
