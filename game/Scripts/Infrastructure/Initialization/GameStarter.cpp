/*
 * Starts the game's state machine when this component wakes and then destroys its own object; the
 * machine and the started flag are static, so both outlast it.
 */
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"

#include "engine/scene/SceneObject.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"

namespace Scripts::Infrastructure::Initialization {

void GameStarter::Awake() {
    if (!_gameStarted) {
        StartStateMachine();  // a failure leaves the flag down and this object in place
        _gameStarted = true;
    }
    Object().Destroy();
}

void GameStarter::StartStateMachine() {
    auto machine = std::make_unique<StateMachine::Machine::GameStateMachine>();
    auto* raw = machine.get();
    // Stored before the first state is entered, so Machine() already answers while that state
    // runs.
    _machine = std::move(machine);
    raw->Enter<StateMachine::States::BootstrapState>();
}

void GameStarter::ResetForTests() {
    _gameStarted = false;
    _machine.reset();
}

}  // namespace Scripts::Infrastructure::Initialization
