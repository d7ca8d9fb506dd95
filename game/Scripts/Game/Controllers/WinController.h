#pragma once
#include "game/Scripts/Game/Controllers/StatusController.h"

namespace Scripts::Data::Live {
class LiveInt;
}
namespace Scripts::UI::Screens {
class WinScreen;
}

namespace Scripts::Game::Controllers {

// Wins a hold-to-play level: the coins and the stored level go up, the win sound plays
// and the win screen opens.
class WinController : public StatusController {
public:
    // Fails when a screen or the audio service is missing.
    WinController();

    void Win();

private:
    UI::Screens::WinScreen* _winScreen;  // a window: lives as long as the scene
    Data::Live::LiveInt& _currentLevel;  // Progress.CurrentLevel
    Data::Live::LiveInt& _coins;         // Progress.Coins
};

}  // namespace Scripts::Game::Controllers
