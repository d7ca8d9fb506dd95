/*
 * Copies the application cycle service's template into the scene and registers the component as
 * IApplicationCycleService; Setup keeps its empty default, so nothing runs between the copy and
 * the registration.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/ApplicationCycleService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class ApplicationCycleInstaller
    : public InstallersBase::MonoServiceInstaller<Services::ApplicationCycle::ApplicationCycleService,
                                                  Services::ApplicationCycle::IApplicationCycleService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
