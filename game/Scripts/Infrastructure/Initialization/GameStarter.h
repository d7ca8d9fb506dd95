#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"

#include <memory>

namespace Scripts::Infrastructure::Initialization {

// Placed in the first scene: starts the state machine once per process, then removes
// its own object. A later copy (the first scene loaded again) starts nothing.
class GameStarter : public Engine::Component {
public:
    // Through Scripts::ResetProcessState: forget the machine and the started flag.
    static void ResetForTests();
    static StateMachine::Machine::GameStateMachine* Machine() { return _machine.get(); }

protected:
    void Awake() override;

private:
    void StartStateMachine();

    inline static bool _gameStarted = false;
    // The machine lives for the whole run; nothing but its states refers to it.
    inline static std::unique_ptr<StateMachine::Machine::GameStateMachine> _machine;
};

}  // namespace Scripts::Infrastructure::Initialization
