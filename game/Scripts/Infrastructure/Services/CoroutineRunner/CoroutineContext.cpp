/*
 * Forwards routine starts to the shared runner and keeps the returned handles, so one owner's
 * routines can be stopped without touching those of others.
 */
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineContext.h"

#include "game/Scripts/Infrastructure/Services/DiContainer.h"

#include <algorithm>

namespace Scripts::Infrastructure::Services::CoroutineRunner {

// The lookup happens here, so the runner has to be registered before a context is constructed.
CoroutineContext::CoroutineContext() : _coroutineRunner(DiContainer::Get<ICoroutineRunnerService>()) {}

Engine::RoutineHandle CoroutineContext::StartCoroutine(Engine::Routine routine) {
    return Remember(_coroutineRunner->StartCoroutine(std::move(routine)));
}

Engine::RoutineHandle CoroutineContext::RunWithDelay(float delay, std::function<void()> action) {
    return Remember(_coroutineRunner->RunWithDelay(delay, std::move(action)));
}

// The handle stays in the list; stopping it again from StopAllCoroutines does nothing.
void CoroutineContext::StopCoroutine(const Engine::RoutineHandle& handle) { _coroutineRunner->StopCoroutine(handle); }

void CoroutineContext::StopAllCoroutines() {
    for (const auto& handle : _runningCoroutines) _coroutineRunner->StopCoroutine(handle);
}

Engine::RoutineHandle CoroutineContext::Remember(Engine::RoutineHandle handle) {
    // Stopping an ended routine does nothing, so ended ones can go: the list stays small.
    std::erase_if(_runningCoroutines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // Added after the pruning, so the newest handle is listed even if its routine has already
    // ended; the next start removes it.
    _runningCoroutines.push_back(handle);
    return handle;
}

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
