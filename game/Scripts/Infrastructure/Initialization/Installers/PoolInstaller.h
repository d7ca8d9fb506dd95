#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/IAssetsService.h"
#include "game/Scripts/Infrastructure/Services/Pool/PoolService.h"

#include <vector>

namespace Scripts::Infrastructure::Initialization::Installers {

// Installs the pool service and makes the pools of its list, which is empty: the pools
// of this game are made by their users (the audio service).
class PoolInstaller
    : public InstallersBase::MonoServiceInstaller<Services::Pool::PoolService, Services::Pool::IPoolService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;

protected:
    void Setup(Services::Pool::PoolService* implementation) override {
        // Fails with "Service not registered" unless the assets service came first.
        Services::DiContainer::Get<Services::AssetsManager::IAssetsService>();
        for (const auto& config : _poolConfigs) implementation->CreatePool(config);
    }

private:
    std::vector<Services::Pool::PoolConfig> _poolConfigs;
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
