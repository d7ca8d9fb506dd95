/*
 * Copies the assets service's template into the scene and registers the component as
 * IAssetsService; it has to run before PoolInstaller, whose setup fetches that interface.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/AssetsService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class AssetsInstaller : public InstallersBase::MonoServiceInstaller<Services::AssetsManager::AssetsService,
                                                                    Services::AssetsManager::IAssetsService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
