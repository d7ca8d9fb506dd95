#pragma once
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <map>
#include <memory>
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
        auto state = std::unique_ptr<TState>(new TState(*this));
        TState& ref = *state;
        _states.emplace_back(std::type_index(typeid(TState)), std::move(state));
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
