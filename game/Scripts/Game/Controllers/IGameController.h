#pragma once
#include "engine/core/Event.h"

namespace Scripts::Game::Controllers {

// Runs one game of a level mode. GameStarted comes once its video is ready; GameEnded is
// the last thing EndGame does.
class IGameController {
public:
    virtual ~IGameController() = default;

    virtual Engine::Event<>& GameStarted() = 0;
    virtual Engine::Event<>& GameEnded() = 0;
    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
};

}  // namespace Scripts::Game::Controllers
