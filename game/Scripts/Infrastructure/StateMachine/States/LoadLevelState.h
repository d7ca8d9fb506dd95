#pragma once
#include "game/Scripts/Data/Live/LiveInt.h"
#include "game/Scripts/Game/LevelData.h"
#include "game/Scripts/Infrastructure/Services/Balance/IBalanceService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "game/Scripts/Infrastructure/StateMachine/StateBase/State.h"

#include <memory>
#include <optional>

namespace Scripts::Infrastructure::StateMachine::States {

// Turns the stored level into that level's video and enters the level state of the
// configured mode (Settings::LevelMode) with both.
// Transient: it leaves from inside its own OnEnter.
class LoadLevelState : public StateBase::SimpleState {
public:
    explicit LoadLevelState(Machine::IGameStateMachine& stateMachine);

    // Wraps a stored level number onto a list of `levelsCount` levels (1-based), levels
    // below 1 included; with no levels it passes the number through.
    static int GetRealLevel(int level, int levelsCount);

protected:
    void OnEnter() override;

private:
    void EnterLevelState(Game::LevelData levelData);

    Scripts::Infrastructure::Services::ServiceHandle<Services::Balance::IBalanceService> _balanceService;
    Data::Live::LiveInt& _currentLevel;
    std::optional<int> _warnedLevel;  // the stored level below 1 already warned about
};

}  // namespace Scripts::Infrastructure::StateMachine::States
