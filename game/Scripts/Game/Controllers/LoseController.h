#pragma once
#include "game/Scripts/Game/Controllers/StatusController.h"

namespace Scripts::UI::Screens {
class LoseScreen;
}

namespace Scripts::Game::Controllers {

// Loses a hold-to-play level: the lose sound plays and the lose screen opens, whose retry
// button loads the level again. The game has no way to lose yet, so nothing makes one.
class LoseController : public StatusController {
public:
    // Fails when a screen or the audio service is missing.
    LoseController();

    void Lose();

private:
    UI::Screens::LoseScreen* _loseScreen;  // a window: lives as long as the scene
};

}  // namespace Scripts::Game::Controllers
