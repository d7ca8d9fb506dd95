/*
 * Joins a scene component to the runner interface, so that services can start routines without
 * having a component of their own.
 */
#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"

namespace Scripts::Infrastructure::Services::CoroutineRunner {

// Its object has to stay active: deactivating or destroying it ends the hosted routines early.
class CoroutineRunnerService : public Engine::Component, public ICoroutineRunnerService {
public:
    Engine::RoutineHandle StartCoroutine(Engine::Routine routine) override;
    void StopCoroutine(const Engine::RoutineHandle& handle) override;
    Engine::RoutineHandle RunWithDelay(float delay, std::function<void()> action) override;
};

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner
