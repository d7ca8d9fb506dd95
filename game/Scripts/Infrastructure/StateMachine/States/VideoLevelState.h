#pragma once
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/LevelData.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <memory>

namespace Scripts::UI::Screens {
class LevelScreen;
class LoseScreen;
class WinScreen;
}  // namespace Scripts::UI::Screens

namespace Scripts::Infrastructure::StateMachine::States {

// The hold-to-play mode: each entry starts a game of the level; the level screen's
// restart, the win screen's next and the lose screen's retry button end it and load the
// stored level (advanced by a win).
class VideoLevelState : public StateBase::PayloadedState<Game::LevelData> {
public:
    explicit VideoLevelState(Machine::IGameStateMachine& stateMachine);
    ~VideoLevelState() override;

    Game::Controllers::IGameController* GameController() const { return _gameController.get(); }

protected:
    void OnEnter(Game::LevelData levelData) override;
    void SubscribeEvents() override;
    void UnsubscribeEvents() override;

private:
    void StartGame(const Game::LevelData& levelData);
    void FinishGame();
    void LevelScreen_OnRestartButtonClicked();
    void WinScreen_OnNextButtonClicked();
    void LoseScreen_OnRetryButtonClicked();

    // Replaced at the next entry, after its EndGame has returned.
    std::unique_ptr<Game::Controllers::IGameController> _gameController;
    UI::Screens::LevelScreen* _levelScreen = nullptr;  // windows: live as long as the scene
    UI::Screens::WinScreen* _winScreen = nullptr;
    UI::Screens::LoseScreen* _loseScreen = nullptr;
};

}  // namespace Scripts::Infrastructure::StateMachine::States
