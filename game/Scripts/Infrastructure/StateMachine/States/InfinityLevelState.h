#pragma once
#include "game/Scripts/Game/Controllers/InfinityGameController.h"
#include "game/Scripts/Infrastructure/StateMachine/States/EndlessLevelState.h"

namespace Scripts::Infrastructure::StateMachine::States {

// The start-screen mode: each entry starts a game at the start screen; when it ends (the
// video's end or back), the level is loaded again.
class InfinityLevelState : public EndlessLevelState<Game::Controllers::InfinityGameController> {
public:
    explicit InfinityLevelState(Machine::IGameStateMachine& stateMachine) : EndlessLevelState(stateMachine) {}
};

}  // namespace Scripts::Infrastructure::StateMachine::States
