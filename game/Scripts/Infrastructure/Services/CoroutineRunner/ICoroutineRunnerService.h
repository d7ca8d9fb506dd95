/*
 * Lets services start and stop routines without knowing which component hosts them.
 */
#pragma once
#include "engine/routines/Routine.h"
#include "game/Scripts/Infrastructure/Services/IService.h"

#include <functional>

namespace Scripts::Infrastructure::Services::CoroutineRunner {

// The process-wide host on which services start frame-stepped routines.
class ICoroutineRunnerService : public IService {
public:
    virtual Engine::RoutineHandle StartCoroutine(Engine::Routine routine) = 0;
    virtual void StopCoroutine(const Engine::RoutineHandle& handle) = 0;
    // Stopping the returned handle before the delay has passed cancels the action.
    virtual Engine::RoutineHandle RunWithDelay(float delay, std::function<void()> action) = 0;
};

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
