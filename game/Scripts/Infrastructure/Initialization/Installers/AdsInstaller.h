/*
 * Copies the ads service's template into the scene, runs its setup and registers the component as
 * IAdsService, in that order.
 */
#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

// Needs the analytics service registered first.
class AdsInstaller
    : public InstallersBase::MonoServiceInstaller<Services::Ads::AdsService, Services::Ads::IAdsService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;

protected:
    // If this throws, InstallBindings ends before registration and IAdsService stays unregistered.
    void Setup(Services::Ads::AdsService* implementation) override { implementation->Setup(); }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
