#pragma once
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"

namespace TestSupport {

// Stands in for loading a level: counts its entries and loads nothing, so that start-up
// stops before the first level.
class CountingLoadLevel : public Scripts::Infrastructure::StateMachine::States::LoadLevelState {
public:
    explicit CountingLoadLevel(Scripts::Infrastructure::StateMachine::Machine::IGameStateMachine& machine)
        : LoadLevelState(machine) {}
    int entries = 0;

protected:
    void OnEnter() override { ++entries; }
};

}  // namespace TestSupport
