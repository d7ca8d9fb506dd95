#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"

#include "engine/core/Log.h"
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
    // Widened so that the lowest int does not overflow. Levels of 1 and up keep the
    // truncating remainder; below 1 (a damaged or hand-edited store) the remainder is
    // floored, so that every stored level lands in the list.
    const long long remainder = (static_cast<long long>(level) - 1) % levelsCount;
    return static_cast<int>((remainder < 0 ? remainder + levelsCount : remainder) + 1);
}

void LoadLevelState::OnEnter() {
    // Fetched on every entry: the bootstrap state registers the level list twice.
    _balanceService = Services::DiContainer::Get<Services::Balance::IBalanceService>();
    const int level = _currentLevel.Value();
    const int real = GetRealLevel(level, _balanceService->LevelsCount());
    if (level < 1 && _warnedLevel != level) {
        Engine::Log::Warning("stored level {} is below 1; playing level {}", level, real);
        _warnedLevel = level;
    }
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
