#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"

#include "game/Scripts/Infrastructure/Initialization/Installers/AdsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AnalyticsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/ApplicationCycleInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AssetsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/BalanceInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/CoroutineRunnerInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/SceneLoaderInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/TimeInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/VibrationInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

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

    using namespace Initialization::Installers;
    std::vector<std::unique_ptr<Installer>> core;
    core.push_back(std::make_unique<CoroutineRunnerInstaller>(root));
    core.push_back(std::make_unique<SceneLoaderInstaller>());
    core.push_back(std::make_unique<UISystemInstaller>(root));
    Installer::InstallBindings(core);

    std::vector<std::unique_ptr<Installer>> services;
    services.push_back(std::make_unique<VibrationInstaller>());
    services.push_back(std::make_unique<AssetsInstaller>(root));
    services.push_back(std::make_unique<PoolInstaller>(root));
    services.push_back(std::make_unique<PoolInstantiatorInstaller>());
    services.push_back(std::make_unique<TimeInstaller>());
    // AudioInstaller(root)
    services.push_back(std::make_unique<BalanceInstaller>());
    services.push_back(std::make_unique<ApplicationCycleInstaller>(root));
    // FPSInstaller
    services.push_back(std::make_unique<AnalyticsInstaller>(root));
    services.push_back(std::make_unique<AdsInstaller>(root));
    Installer::InstallBindings(services);

    _loadingScreen = UI::System::UISystem::Get<UI::Screens::LoadingScreen>();
    _loadingScreen->Open();
}

}  // namespace Scripts::Infrastructure::StateMachine::States
