#pragma once
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include <memory>

namespace Scripts::Infrastructure::Services::Audio {
class IAudioService;
}
namespace Scripts::UI::Screens {
class InputScreen;
class LevelScreen;
}  // namespace Scripts::UI::Screens

namespace Scripts::Game::Controllers {

// Base of the controllers that end a hold-to-play level with a result (win or lose).
class StatusController {
public:
    virtual ~StatusController() = default;

protected:
    // Fails when a screen or the audio service is missing.
    StatusController();

    // The level is decided: touches no longer reach the video and the restart button goes.
    void DisableInputAndRetryButton();

    UI::Screens::InputScreen* _inputScreen;  // a window: lives as long as the scene
    UI::Screens::LevelScreen* _levelScreen;  // a window: lives as long as the scene
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Audio::IAudioService> _audio;
};

}  // namespace Scripts::Game::Controllers
