/*
 * Carries out a loss in a fixed order: sound first, then input and restart button off, and only
 * then the lose screen, so the level is already closed to touches when it appears.
 */
#include "game/Scripts/Game/Controllers/LoseController.h"

#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

LoseController::LoseController() : _loseScreen(UI::System::UISystem::Get<UI::Screens::LoseScreen>()) {}

void LoseController::Lose() {
    _audio->PlayOnce(Infrastructure::Services::Audio::SoundEffectType::Lose);
    DisableInputAndRetryButton();
    _loseScreen->Open();
}

}  // namespace Scripts::Game::Controllers
