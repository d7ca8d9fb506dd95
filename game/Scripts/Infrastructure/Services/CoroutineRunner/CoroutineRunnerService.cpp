/*
 * Implements the runner on the component's own routine support, so routines started here are
 * hosted by the object that carries this component.
 */
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"

#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ComponentExtensions.h"

namespace Scripts::Infrastructure::Services::CoroutineRunner {

Engine::RoutineHandle CoroutineRunnerService::StartCoroutine(Engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void CoroutineRunnerService::StopCoroutine(const Engine::RoutineHandle& handle) { StopRoutine(handle); }

Engine::RoutineHandle CoroutineRunnerService::RunWithDelay(float delay, std::function<void()> action) {
    // The host is this component, not the caller's, so the caller must stop the handle to cancel
    // the action.
    return ComponentExtensions::RunWithDelay(*this, delay, std::move(action));
}

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
