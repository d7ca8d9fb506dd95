#pragma once
#include "engine/core/Delegate.h"
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/LevelData.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"

#include <memory>

namespace Scripts::Infrastructure::StateMachine::States {

// The shape of the endless modes' level states: each entry starts a game of the level's
// video with a new TController (made from the video); when the controller raises
// GameEnded, the level is loaded again.
template <typename TController>
class EndlessLevelState : public StateBase::PayloadedState<Game::LevelData> {
public:
    Game::Controllers::IGameController* GameController() const { return _gameController.get(); }

protected:
    explicit EndlessLevelState(Machine::IGameStateMachine& stateMachine) : PayloadedState(stateMachine) {}

    void OnEnter(Game::LevelData levelData) override { StartGame(levelData); }
    void SubscribeEvents() override { _gameController->GameEnded().Add(OnGameEnded()); }
    void UnsubscribeEvents() override {
        if (_gameController) _gameController->GameEnded().Remove(OnGameEnded());
    }

private:
    void StartGame(const Game::LevelData& levelData) {
        // The old controller is usually the one whose GameEnded is running right now: it is
        // kept until the next replacement, so that call returns into a live object.
        _endedController = std::move(_gameController);
        _gameController = std::make_unique<TController>(levelData.VideoData());
        _gameController->StartGame();
    }
    Engine::Delegate<void()> OnGameEnded() {
        return Engine::Delegate<void()>::template Bind<&EndlessLevelState::GameController_OnGameEnded>(this);
    }
    void GameController_OnGameEnded() { _stateMachine.template Enter<LoadLevelState>(); }

    // Replaced at the next entry.
    std::unique_ptr<Game::Controllers::IGameController> _gameController;
    std::unique_ptr<Game::Controllers::IGameController> _endedController;
};

}  // namespace Scripts::Infrastructure::StateMachine::States
