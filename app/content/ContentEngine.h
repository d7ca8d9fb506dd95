#pragma once
#include "engine/routines/Routine.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace Engine {
class Runtime;
}
namespace Scripts::Infrastructure::Services::CoroutineRunner {
class CoroutineRunnerService;
}

namespace App::Content {

// A headless engine on a resource folder with the game's routine runner, for the
// content commands: no window, no scene, no sound. Frames follow the wall clock and
// wait for network activity in between instead of spinning.
class ContentEngine {
public:
    explicit ContentEngine(const std::filesystem::path& resources);
    ~ContentEngine();
    ContentEngine(const ContentEngine&) = delete;
    ContentEngine& operator=(const ContentEngine&) = delete;

    Engine::Runtime& Runtime() { return *_runtime; }

    // Starts a routine on the game's routine runner; its first step runs at once.
    void Start(Engine::Routine routine);

    // Runs frames until `done` holds, waiting at most `waitSeconds` between two frames
    // for a transfer to move.
    void RunUntil(const std::function<bool()>& done, double waitSeconds);

private:
    std::unique_ptr<Engine::Runtime> _runtime;
    Scripts::Infrastructure::Services::CoroutineRunner::CoroutineRunnerService* _runner = nullptr;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace App::Content
