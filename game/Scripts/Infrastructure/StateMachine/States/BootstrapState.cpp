/*
 * Brings the game up in a fixed order: the instantiator, the root object, the core installers, the
 * remaining services, the loading screen and at last the level list. Later steps rely on what
 * earlier ones put into the service container. With clips from resources the list loads at once
 * and the move to LoadLevelState happens inside OnEnter; with the download it happens later, from
 * a callback. Both paths leave through EnterLoadLevelState, with the balance service registered by
 * then.
 */
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"

#include "game/Scripts/Infrastructure/Initialization/Installers/AdsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AnalyticsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/ApplicationCycleInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AssetsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AudioInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/BalanceInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/CoroutineRunnerInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/FPSInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/SceneLoaderInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/TimeInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/VibrationInstaller.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"
#include "game/Scripts/Infrastructure/Services/Balance/OnlineBalanceService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/IGameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <fmt/format.h>

namespace Scripts::Infrastructure::StateMachine::States {

using Initialization::InstallersBase::Installer;
using Services::DiContainer;
using Services::IInstantiatorService;
using Services::Balance::IBalanceService;
using Services::Balance::OfflineBalanceService;
using Services::Balance::OnlineBalanceService;

BootstrapState::BootstrapState(Machine::IGameStateMachine& stateMachine) : SimpleState(stateMachine) {}

BootstrapState::~BootstrapState() = default;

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
    // Bound as a batch before the next list is even built, so the constructors of the service
    // installers already run with these three bound.
    Installer::InstallBindings(core);

    std::vector<std::unique_ptr<Installer>> services;
    services.push_back(std::make_unique<VibrationInstaller>());
    services.push_back(std::make_unique<AssetsInstaller>(root));
    services.push_back(std::make_unique<PoolInstaller>(root));
    services.push_back(std::make_unique<PoolInstantiatorInstaller>());
    services.push_back(std::make_unique<TimeInstaller>());
    services.push_back(std::make_unique<AudioInstaller>(root));
    services.push_back(std::make_unique<BalanceInstaller>());
    services.push_back(std::make_unique<ApplicationCycleInstaller>(root));
    services.push_back(std::make_unique<FPSInstaller>());
    services.push_back(std::make_unique<AnalyticsInstaller>(root));
    services.push_back(std::make_unique<AdsInstaller>(root));
    Installer::InstallBindings(services);

    // UISystem can be asked only after its installer ran in the core batch. The pointer is kept in
    // a member because the download path closes the screen after OnEnter has returned.
    _loadingScreen = UI::System::UISystem::Get<UI::Screens::LoadingScreen>();
    _loadingScreen->Open();

    // A maker's settings that do not read never give way to the built-in ones.
    if (const std::string problem = Config::ConfigDocument::Problem(); !problem.empty())
        throw Engine::InvalidOperationError("cannot read the settings " + problem);
    // The override wins whenever it is set; with nullopt the built-in setting decides. An override
    // of DownloadVideosOnStart therefore downloads even in a build set to GetVideosFromResources.
    const Config::BuildType buildType = _buildTypeOverride.value_or(Config::Settings::BuildType);
    switch (buildType) {
        case Config::BuildType::GetVideosFromResources: {
            auto offline = std::make_shared<OfflineBalanceService>();
            offline->Load();
            // Nothing could ever be played: say where the clips were looked for.
            if (offline->LevelsCount() == 0)
                throw Engine::InvalidOperationError(
                    "no level clips (Level_1.mp4, ...) in " +
                    (Engine::Runtime::Current().GetResources().Root() / OfflineBalanceService::BalancePath).string());
            // Has to come before EnterLoadLevelState: that call runs LoadLevelState::OnEnter at
            // once, which takes IBalanceService from the container and asks it for the level
            // count.
            DiContainer::Register<IBalanceService>(std::shared_ptr<IBalanceService>(offline));
            EnterLoadLevelState();
            break;
        }
        case Config::BuildType::DownloadVideosOnStart:
            // Held in a member because a retry calls Load on this same instance again, after
            // OnEnter has returned. The container shares it, so a list fetched by a late retry is
            // the one LoadLevelState reads.
            _onlineBalance = std::make_shared<OnlineBalanceService>();
            TryGetConfig();  // only starts the download; its callback moves on, on a later frame
            DiContainer::Register<IBalanceService>(std::shared_ptr<IBalanceService>(_onlineBalance));
            break;
        default: throw Engine::InvalidOperationError(fmt::format("unknown build type {}", static_cast<int>(buildType)));
    }
}

// Makes one attempt and leaves the rest to the callbacks: success moves on, failure opens the
// lost-connection screen with this method as its retry action. No attempt count is kept, so two
// failures followed by a success give two error lines, two openings of that screen and one
// transition. The loading screen is not closed in between, as that is left to EnterLoadLevelState.
void BootstrapState::TryGetConfig() {
    auto* lostConnection = UI::System::UISystem::Get<UI::Screens::LostConnectionScreen>();
    _onlineBalance->Load([this] { EnterLoadLevelState(); },
                         [this, lostConnection] {
                             Engine::Log::Error("Error loading config");
                             lostConnection->Open([this] { TryGetConfig(); });
                         });
}

// The transition comes last because it is nested: this state is exited and the level state entered
// before Enter returns. Closing the screen afterwards would leave it up while the level starts.
void BootstrapState::EnterLoadLevelState() {
    _loadingScreen->Close();
    _stateMachine.Enter<LoadLevelState>();
}

}  // namespace Scripts::Infrastructure::StateMachine::States
