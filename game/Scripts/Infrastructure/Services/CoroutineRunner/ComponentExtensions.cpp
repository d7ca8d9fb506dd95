/*
 * Builds small wait-then-act routines and starts them on a component. The overloads that take a
 * component make their routine with the overloads that don't, then hand it to StartRoutine, whose
 * handle can later go to TryStopCoroutine.
 */
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ComponentExtensions.h"

namespace Scripts::Infrastructure::Services::CoroutineRunner::ComponentExtensions {

Engine::RoutineHandle RunWithDelay(Engine::Component& component, float delay, std::function<void()> action) {
    // Two arguments pick the overload that makes the routine, so this is no recursion.
    return component.StartRoutine(RunWithDelay(delay, std::move(action)));
}

Engine::RoutineHandle RunWhen(Engine::Component& component, std::function<bool()> canRun,
                              std::function<void()> action) {
    return component.StartRoutine(RunWhen(std::move(canRun), std::move(action)));
}

void TryStopCoroutine(Engine::Component& component, const Engine::RoutineHandle& handle) {
    if (handle) component.StopRoutine(handle);
}

// The parameters are taken by value because the coroutine frame keeps them across the wait; a
// reference could dangle once the caller has returned.
Engine::Routine RunWithDelay(float delay, std::function<void()> action) {
    co_await Engine::WaitSeconds{delay};
    if (action) action();
}

Engine::Routine RunWhen(std::function<bool()> canRun, std::function<void()> action) {
    Engine::WaitUntil wait(std::move(canRun));
    co_await wait;
    if (action) action();
}

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner::ComponentExtensions
