/*
 * Makes the vibration service, which the base installer registers under IVibrationService.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Vibration/VibrationService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class VibrationInstaller : public InstallersBase::ServiceInstaller<Services::Vibration::VibrationService,
                                                                   Services::Vibration::IVibrationService> {
protected:
    // Has to return the concrete type, since Setup takes it too; the conversion to the interface
    // comes last, at registration.
    std::shared_ptr<Services::Vibration::VibrationService> GetService() override {
        return std::make_shared<Services::Vibration::VibrationService>();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
