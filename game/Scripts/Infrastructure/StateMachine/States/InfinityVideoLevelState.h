#pragma once
#include "game/Scripts/Game/Controllers/InfinityVideoGameController.h"
#include "game/Scripts/Infrastructure/StateMachine/States/EndlessLevelState.h"

namespace Scripts::Infrastructure::StateMachine::States {

// The endless video mode: each entry starts a game of the level's video; when it ends,
// the level is loaded again.
class InfinityVideoLevelState : public EndlessLevelState<Game::Controllers::InfinityVideoGameController> {
public:
    explicit InfinityVideoLevelState(Machine::IGameStateMachine& stateMachine) : EndlessLevelState(stateMachine) {}
};

}  // namespace Scripts::Infrastructure::StateMachine::States
