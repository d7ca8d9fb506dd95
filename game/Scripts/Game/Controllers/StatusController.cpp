/*
 * Gathers what a win and a loss share: the input screen, the level screen and the audio service,
 * fetched once at construction, and the step that shuts the level's controls.
 */
#include "game/Scripts/Game/Controllers/StatusController.h"

#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

using UI::System::UISystem;

StatusController::StatusController()
    : _inputScreen(UISystem::Get<UI::Screens::InputScreen>()),
      _levelScreen(UISystem::Get<UI::Screens::LevelScreen>()),
      _audio(Infrastructure::Services::DiContainer::Get<Infrastructure::Services::Audio::IAudioService>()) {}

void StatusController::DisableInputAndRetryButton() {
    // This only closes the screen; the handlers of InputController come off separately, in its own
    // Cleanup.
    _inputScreen->Close();
    _levelScreen->DisableRestartButton();
}

}  // namespace Scripts::Game::Controllers
