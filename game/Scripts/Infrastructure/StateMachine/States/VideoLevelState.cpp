/*
 * Runs one hold-to-play game per entry and turns three screen buttons into the same exit. OnEnter
 * caches the screens and starts the controller, the base class then subscribes, and a click goes
 * through FinishGame to LoadLevelState, which may enter this same state again before the click
 * handler returns.
 */
#include "game/Scripts/Infrastructure/StateMachine/States/VideoLevelState.h"

#include "game/Scripts/Game/Controllers/VideoGameController.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Infrastructure::StateMachine::States {

using Self = VideoLevelState;
using UI::System::UISystem;

VideoLevelState::VideoLevelState(Machine::IGameStateMachine& stateMachine) : PayloadedState(stateMachine) {}

VideoLevelState::~VideoLevelState() = default;

// The screens must be fetched here, since SubscribeEvents runs right after OnEnter and
// dereferences them.
void VideoLevelState::OnEnter(Game::LevelData levelData) {
    _levelScreen = UISystem::Get<UI::Screens::LevelScreen>();
    _winScreen = UISystem::Get<UI::Screens::WinScreen>();
    _loseScreen = UISystem::Get<UI::Screens::LoseScreen>();
    StartGame(levelData);
}

void VideoLevelState::StartGame(const Game::LevelData& levelData) {
    _gameController =
        std::make_unique<Game::Controllers::VideoGameController>(levelData.Level(), levelData.VideoData());
    _gameController->StartGame();
}

void VideoLevelState::SubscribeEvents() {
    _levelScreen->RestartButtonClicked.Add(
        Engine::Delegate<void()>::Bind<&Self::LevelScreen_OnRestartButtonClicked>(this));
    _winScreen->NextButtonClicked.Add(Engine::Delegate<void()>::Bind<&Self::WinScreen_OnNextButtonClicked>(this));
    _loseScreen->RetryButtonClicked.Add(Engine::Delegate<void()>::Bind<&Self::LoseScreen_OnRetryButtonClicked>(this));
}

// Runs on exit, before the next entry subscribes again; handlers left in place would pile up, and
// one click could then finish the game twice.
void VideoLevelState::UnsubscribeEvents() {
    _levelScreen->RestartButtonClicked.Remove(
        Engine::Delegate<void()>::Bind<&Self::LevelScreen_OnRestartButtonClicked>(this));
    _winScreen->NextButtonClicked.Remove(Engine::Delegate<void()>::Bind<&Self::WinScreen_OnNextButtonClicked>(this));
    _loseScreen->RetryButtonClicked.Remove(
        Engine::Delegate<void()>::Bind<&Self::LoseScreen_OnRetryButtonClicked>(this));
}

void VideoLevelState::LevelScreen_OnRestartButtonClicked() { FinishGame(); }
void VideoLevelState::WinScreen_OnNextButtonClicked() { FinishGame(); }
void VideoLevelState::LoseScreen_OnRetryButtonClicked() { FinishGame(); }

// EndGame must return first: in this mode LoadLevelState comes straight back here, and StartGame
// destroys the old controller inside the Enter call. Nothing may use that controller afterwards.
void VideoLevelState::FinishGame() {
    _gameController->EndGame();
    _stateMachine.Enter<LoadLevelState>();
}

}  // namespace Scripts::Infrastructure::StateMachine::States
