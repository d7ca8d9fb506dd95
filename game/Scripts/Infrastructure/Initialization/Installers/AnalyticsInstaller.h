/*
 * Copies the analytics service's template into the scene, sets the component up and registers it
 * as IAnalyticsService; it has to run before AdsInstaller, whose setup fetches that interface.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Analytics/AnalyticsService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class AnalyticsInstaller : public InstallersBase::MonoServiceInstaller<Services::Analytics::AnalyticsService,
                                                                       Services::Analytics::IAnalyticsService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;

protected:
    // Runs before registration, so the setup itself cannot fetch IAnalyticsService from the
    // container.
    void Setup(Services::Analytics::AnalyticsService* implementation) override { implementation->Setup(); }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
