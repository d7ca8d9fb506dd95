#pragma once
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Services::CoroutineRunner {

// Starts routines on the runner and remembers them, so that its owner can stop all it
// started at once.
class CoroutineContext {
public:
    // Takes the runner from the registry.
    CoroutineContext();

    Engine::RoutineHandle StartCoroutine(Engine::Routine routine);
    Engine::RoutineHandle RunWithDelay(float delay, std::function<void()> action);
    void StopCoroutine(const Engine::RoutineHandle& handle);
    // Stops every routine started here, in start order. Calling it again stops nothing new.
    void StopAllCoroutines();

private:
    Engine::RoutineHandle Remember(Engine::RoutineHandle handle);

    Scripts::Infrastructure::Services::ServiceHandle<ICoroutineRunnerService> _coroutineRunner;
    std::vector<Engine::RoutineHandle> _runningCoroutines;  // start order
};

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
