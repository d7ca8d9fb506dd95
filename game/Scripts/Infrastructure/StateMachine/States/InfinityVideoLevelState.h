#pragma once
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/LevelData.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <memory>

namespace Scripts::Infrastructure::StateMachine::States {

// The endless video mode: each entry starts a game of the level's video; when it ends,
// the level is loaded again.
class InfinityVideoLevelState : public StateBase::PayloadedState<Game::LevelData> {
public:
    explicit InfinityVideoLevelState(Machine::IGameStateMachine& stateMachine) : PayloadedState(stateMachine) {}

    Game::Controllers::IGameController* GameController() const { return _gameController.get(); }

protected:
    void OnEnter(Game::LevelData levelData) override;
    void SubscribeEvents() override;
    void UnsubscribeEvents() override;

private:
    void StartGame(const Game::LevelData& levelData);
    void GameController_OnGameEnded();

    // Replaced at the next entry. Shared: a controller whose interstitial loop still runs
    // lives until the loop ends.
    std::shared_ptr<Game::Controllers::IGameController> _gameController;
    std::shared_ptr<Game::Controllers::IGameController> _endedController;
};

}  // namespace Scripts::Infrastructure::StateMachine::States
