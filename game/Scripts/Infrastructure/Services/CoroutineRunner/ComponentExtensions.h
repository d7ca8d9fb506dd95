#pragma once
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Scripts::Infrastructure::Services::CoroutineRunner::ComponentExtensions {

// Routines hosted by `component`: they end early when its object is deactivated or destroyed.

// Runs `action` (if set) after `delay` seconds of scaled game time.
Engine::RoutineHandle RunWithDelay(Engine::Component& component, float delay, std::function<void()> action);
// Runs `action` (if set) once `canRun`, asked once per frame, returns true.
Engine::RoutineHandle RunWhen(Engine::Component& component, std::function<bool()> canRun, std::function<void()> action);
// Stops the routine if the handle is set; an empty handle does nothing.
void TryStopCoroutine(Engine::Component& component, const Engine::RoutineHandle& handle);

// The routines alone, for a caller that starts them itself.
Engine::Routine RunWithDelay(float delay, std::function<void()> action);
Engine::Routine RunWhen(std::function<bool()> canRun, std::function<void()> action);

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner::ComponentExtensions
