/*
 * Runs the reset hooks of the game's process-wide state one after another, from the started game
 * down to the toolkit and the engine it stands on.
 */
#include "game/Scripts/ProcessState.h"

#include "engine/runtime/ProcessState.h"
#include "game/Quenby/ToolKit/ProcessState.h"
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <optional>

namespace Scripts {

void ResetProcessState() {
    // The machine's states hold services: the machine goes before the registry.
    Infrastructure::Initialization::GameStarter::ResetForTests();
    Infrastructure::Services::DiContainer::ResetForTests();
    // An empty optional withdraws any build type forced on the bootstrap state earlier.
    Infrastructure::StateMachine::States::BootstrapState::OverrideBuildType(std::nullopt);
    Data::Progress::ResetForTests();
    Data::Prefs::ResetForTests();
    Config::Settings::ResetForTests();
    Config::ConfigDocument::ResetForTests();
    Utilities::LoaderUtility::ResetForTests();
    // The lower layers go last, so the game's own resets still run on a toolkit and an engine that
    // have not been reset.
    Quenby::ToolKit::ResetProcessState();
    Engine::ResetProcessState();
}

}  // namespace Scripts
