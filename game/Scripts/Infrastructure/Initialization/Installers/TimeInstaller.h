/*
 * Makes the time service, which the base installer registers under ITimeService.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Times/TimeService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class TimeInstaller
    : public InstallersBase::ServiceInstaller<Services::Times::TimeService, Services::Times::ITimeService> {
protected:
    // Each call makes a new object, so running the installer twice would register a second clock.
    std::shared_ptr<Services::Times::TimeService> GetService() override {
        return std::make_shared<Services::Times::TimeService>();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
