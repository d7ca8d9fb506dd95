#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"

#include "game/Scripts/Infrastructure/Initialization/Installers/BalanceInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

namespace Scripts::Infrastructure::StateMachine::States {

using Initialization::InstallersBase::Installer;
using Services::DiContainer;
using Services::IInstantiatorService;

void BootstrapState::OnEnter() {
    // The instantiator first: every component installer fetches it when constructed.
    Initialization::Installers::InstantiatorInstaller().InstallBindings();

    auto instantiator = DiContainer::Get<IInstantiatorService>();
    Engine::SceneObject* root = instantiator->Create("Infrastructure");
    instantiator->DontDestroyOnLoad(root);

    std::vector<std::unique_ptr<Installer>> core;
    Installer::InstallBindings(core);

    std::vector<std::unique_ptr<Installer>> services;
    services.push_back(std::make_unique<Initialization::Installers::BalanceInstaller>());
    Installer::InstallBindings(services);
}

}  // namespace Scripts::Infrastructure::StateMachine::States
