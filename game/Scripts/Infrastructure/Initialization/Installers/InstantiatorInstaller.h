/*
 * Creates and registers the plain instantiator service; this must happen before any
 * MonoServiceInstaller is even constructed, because that constructor fetches IInstantiatorService.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/InstantiatorService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class InstantiatorInstaller
    : public InstallersBase::ServiceInstaller<Services::InstantiatorService, Services::IInstantiatorService> {
protected:
    std::shared_ptr<Services::InstantiatorService> GetService() override {
        return std::make_shared<Services::InstantiatorService>();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
