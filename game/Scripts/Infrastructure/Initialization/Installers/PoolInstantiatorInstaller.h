/*
 * Makes the pool instantiator service and leaves its registration under IPoolInstantiatorService
 * to the base installer.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Pool/PoolInstantiatorService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class PoolInstantiatorInstaller : public InstallersBase::ServiceInstaller<Services::Pool::PoolInstantiatorService,
                                                                          Services::Pool::IPoolInstantiatorService> {
protected:
    // InstallBindings calls this once per run and passes the pointer on as the interface type; the
    // installer keeps no copy.
    std::shared_ptr<Services::Pool::PoolInstantiatorService> GetService() override {
        return std::make_shared<Services::Pool::PoolInstantiatorService>();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
