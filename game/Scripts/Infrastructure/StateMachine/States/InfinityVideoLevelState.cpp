#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"

#include "game/Scripts/Game/Controllers/InfinityVideoGameController.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"

namespace Scripts::Infrastructure::StateMachine::States {

using Self = InfinityVideoLevelState;

void InfinityVideoLevelState::OnEnter(Game::LevelData levelData) { StartGame(levelData); }

void InfinityVideoLevelState::StartGame(const Game::LevelData& levelData) {
    // The old controller is usually the one whose GameEnded is running right now: it is
    // kept until the next replacement, so that call returns into a live object.
    _endedController = std::move(_gameController);
    _gameController = std::make_shared<Game::Controllers::InfinityVideoGameController>(levelData.VideoData());
    _gameController->StartGame();
}

void InfinityVideoLevelState::SubscribeEvents() {
    _gameController->GameEnded().Add(Engine::Delegate<void()>::Bind<&Self::GameController_OnGameEnded>(this));
}

void InfinityVideoLevelState::UnsubscribeEvents() {
    if (_gameController)
        _gameController->GameEnded().Remove(Engine::Delegate<void()>::Bind<&Self::GameController_OnGameEnded>(this));
}

void InfinityVideoLevelState::GameController_OnGameEnded() { _stateMachine.Enter<LoadLevelState>(); }

}  // namespace Scripts::Infrastructure::StateMachine::States
