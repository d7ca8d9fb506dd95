/*
 * Builds the game's states and switches between them by type. A switch exits the active state,
 * finds the next one and hands it back for the caller to enter.
 */
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/VideoLevelState.h"

namespace Scripts::Infrastructure::StateMachine::Machine {

GameStateMachine::GameStateMachine() {
    // Constructs the states without entering one, so their constructors run before BootstrapState
    // has installed the services.
    AddState<States::BootstrapState>();
    AddState<States::LoadLevelState>();
    AddState<States::InfinityVideoLevelState>();
    AddState<States::InfinityLevelState>();
    AddState<States::VideoLevelState>();
}

GameStateMachine::~GameStateMachine() = default;

StateBase::State& GameStateMachine::ChangeState(std::type_index type) {
    // Null at the first change, when there is no state to exit.
    if (_activeState) _activeState->Exit();
    StateBase::State& state = GetState(type);
    _activeState = &state;
    return state;
}

StateBase::State& GameStateMachine::GetState(std::type_index type) {
    // Scans in registration order, so the first of two entries with the same key wins.
    for (auto& [key, state] : _states)
        if (key == type) return *state;
    throw Engine::KeyNotFoundError("The given key '" + Engine::TypeName(type) + "' was not present in the dictionary.");
}

}  // namespace Scripts::Infrastructure::StateMachine::Machine
