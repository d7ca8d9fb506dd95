#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"

#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/VideoLevelState.h"

namespace Scripts::Infrastructure::StateMachine::States {

LoadLevelState::LoadLevelState(Machine::IGameStateMachine& stateMachine)
    : SimpleState(stateMachine), _currentLevel(Data::Progress::CurrentLevel()) {}

int LoadLevelState::GetRealLevel(int level, int levelsCount) {
    if (levelsCount == 0) return level;
    // Widened so that the lowest int does not overflow; the remainder truncates toward zero.
    return static_cast<int>((static_cast<long long>(level) - 1) % levelsCount + 1);
}

void LoadLevelState::OnEnter() {
    // Fetched on every entry: the bootstrap state registers the level list twice.
    _balanceService = Services::DiContainer::Get<Services::Balance::IBalanceService>();
    const int level = _currentLevel.Value();
    const int real = GetRealLevel(level, _balanceService->LevelsCount());
    auto video = _balanceService->GetLevelBalance(real);
    EnterLevelState(Game::LevelData(level, std::move(video)));
}

void LoadLevelState::EnterLevelState(Game::LevelData levelData) {
    switch (Config::Settings::LevelMode()) {
        case Config::LevelMode::Endless:
            _stateMachine.Enter<InfinityVideoLevelState, Game::LevelData>(std::move(levelData));
            break;
        case Config::LevelMode::HoldToPlay:
            _stateMachine.Enter<VideoLevelState, Game::LevelData>(std::move(levelData));
            break;
        case Config::LevelMode::StartScreen:
            _stateMachine.Enter<InfinityLevelState, Game::LevelData>(std::move(levelData));
            break;
    }
}

}  // namespace Scripts::Infrastructure::StateMachine::States
