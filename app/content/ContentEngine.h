#pragma once
#include "app/Startup.h"
#include "engine/routines/Routine.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace Scripts::Infrastructure::Services::CoroutineRunner {
class CoroutineRunnerService;
}

namespace App::Content {

// The engine and the game as the content commands need them, through the shared
// start-up: headless, without a display, a scene or the player's preferences, with the
// game's routine runner registered. Frames follow the wall clock and wait for network
// activity in between instead of spinning. Process-wide state is fresh when it begins
// and reset when it ends, so settings for the loader are made after it has started.
class ContentEngine {
public:
    explicit ContentEngine(const std::filesystem::path& resources);

    Engine::Runtime& Runtime() { return _startup.Runtime(); }

    // Starts a routine on the game's routine runner; its first step runs at once.
    void Start(Engine::Routine routine);

    // Runs frames until `done` holds, waiting at most `waitSeconds` between two frames
    // for a transfer to move.
    void RunUntil(const std::function<bool()>& done, double waitSeconds);

private:
    Startup _startup;
    Scripts::Infrastructure::Services::CoroutineRunner::CoroutineRunnerService* _runner = nullptr;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace App::Content
