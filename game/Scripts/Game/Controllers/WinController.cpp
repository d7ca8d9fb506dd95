#include "game/Scripts/Game/Controllers/WinController.h"

#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

WinController::WinController()
    : _winScreen(UI::System::UISystem::Get<UI::Screens::WinScreen>()),
      _currentLevel(Data::Progress::CurrentLevel()),
      _coins(Data::Progress::Coins()) {}

void WinController::Win() {
    // Each assignment is stored and announced at once, so the coin counter shows the new
    // value before the win screen opens.
    _coins.SetValue(_coins.Value() + Config::Settings::CoinsAdd);
    _currentLevel.SetValue(_currentLevel.Value() + 1);
    _audio->PlayOnce(Infrastructure::Services::Audio::SoundEffectType::Win);
    DisableInputAndRetryButton();
    _winScreen->Open();
}

}  // namespace Scripts::Game::Controllers
