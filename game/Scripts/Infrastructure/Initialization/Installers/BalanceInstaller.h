/*
 * Creates the balance service for offline play and lets it load its data; the base installer then
 * registers it under IBalanceService.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

// The packed-clip level list, loaded before it is registered.
class BalanceInstaller : public InstallersBase::ServiceInstaller<Services::Balance::OfflineBalanceService,
                                                                 Services::Balance::IBalanceService> {
protected:
    std::shared_ptr<Services::Balance::OfflineBalanceService> GetService() override {
        return std::make_shared<Services::Balance::OfflineBalanceService>();
    }
    void Setup(std::shared_ptr<Services::Balance::OfflineBalanceService> implementation) override {
        // Runs between creation and registration, so if Load throws, InstallBindings ends here and
        // IBalanceService is left unregistered.
        implementation->Load();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
