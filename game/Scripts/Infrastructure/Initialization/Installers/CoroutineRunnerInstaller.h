/*
 * Copies the coroutine runner's template into the scene and registers the component as
 * ICoroutineRunnerService; the scene keeps the object, and the container is given only its
 * pointer.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class CoroutineRunnerInstaller
    : public InstallersBase::MonoServiceInstaller<Services::CoroutineRunner::CoroutineRunnerService,
                                                  Services::CoroutineRunner::ICoroutineRunnerService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
