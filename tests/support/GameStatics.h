#pragma once
#include "engine/net/Reachability.h"
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <optional>

namespace TestSupport {

// Puts every process-wide slot the game keeps back as a fresh process has it, so that
// no test sees what another left behind.
inline void ResetGameStatics() {
    Scripts::Infrastructure::Initialization::GameStarter::ResetForTests();
    Scripts::Infrastructure::Services::DiContainer::ResetForTests();
    Scripts::Infrastructure::StateMachine::States::BootstrapState::OverrideBuildTypeForTests(std::nullopt);
    Scripts::Data::Progress::ResetForTests();
    Scripts::Data::Prefs::ResetForTests();
    Scripts::Config::Settings::ResetForTests();
    Scripts::Config::ConfigDocument::ResetForTests();
    Scripts::Utilities::LoaderUtility::ResetForTests();
    Engine::Reachability::SetForced(std::nullopt);
}

}  // namespace TestSupport
