/*
 * Makes the scene loader service, which the base installer registers under ISceneLoaderService.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/SceneLoader/SceneLoaderService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

class SceneLoaderInstaller : public InstallersBase::ServiceInstaller<Services::SceneLoader::SceneLoaderService,
                                                                     Services::SceneLoader::ISceneLoaderService> {
protected:
    // Setup is not overridden here, so the base's empty one runs and the service is registered
    // just as its constructor left it.
    std::shared_ptr<Services::SceneLoader::SceneLoaderService> GetService() override {
        return std::make_shared<Services::SceneLoader::SceneLoaderService>();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
