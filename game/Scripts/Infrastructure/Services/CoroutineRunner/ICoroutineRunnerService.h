#pragma once
#include "engine/routines/Routine.h"

#include <functional>

namespace Scripts::Infrastructure::Services::CoroutineRunner {

// The process-wide host of routines: what runs here survives scene changes and ends
// only when it finishes or is stopped.
class ICoroutineRunnerService {
public:
    virtual ~ICoroutineRunnerService() = default;

    virtual Engine::RoutineHandle StartCoroutine(Engine::Routine routine) = 0;
    // An empty or ended handle does nothing.
    virtual void StopCoroutine(const Engine::RoutineHandle& handle) = 0;
    // Runs `action` (if set) after `delay` seconds of scaled game time.
    virtual Engine::RoutineHandle RunWithDelay(float delay, std::function<void()> action) = 0;
};

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
