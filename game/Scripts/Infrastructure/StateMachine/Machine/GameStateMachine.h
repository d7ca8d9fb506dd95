#pragma once
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Scripts::Infrastructure::StateMachine::Machine {

// The game's states, one instance each, keyed by type.
class GameStateMachine : public IGameStateMachine {
public:
    GameStateMachine();
    ~GameStateMachine() override;

    StateBase::State* ActiveState() const { return _activeState; }

    // Tests build machines with their own states.
    struct Empty {};
    explicit GameStateMachine(Empty) {}
    template <typename TState>
    TState& AddState() {
        return AddStateAs<TState, TState>();
    }
    // A state found under the key of its base TKey: a test's recording stand-in.
    template <typename TKey, typename TState>
    TState& AddStateAs() {
        static_assert(std::is_base_of_v<TKey, TState>);
        auto state = std::unique_ptr<TState>(new TState(*this));
        TState& ref = *state;
        _states.emplace_back(std::type_index(typeid(TKey)), std::move(state));
        return ref;
    }

protected:
    StateBase::State& ChangeState(std::type_index type) override;

private:
    StateBase::State& GetState(std::type_index type);

    std::vector<std::pair<std::type_index, std::unique_ptr<StateBase::State>>> _states;  // in registration order
    StateBase::State* _activeState = nullptr;
};

}  // namespace Scripts::Infrastructure::StateMachine::Machine
